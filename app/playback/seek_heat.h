#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class Engine;

// The viewing heat of one movie or episode while it plays: the service's heat line and
// thumbnails, which hundredths of the title this viewer watched (reported every minute), and
// frames grabbed on this device as seek previews, uploaded where the service has none.
class SeekHeat : public QObject
{
    Q_OBJECT

public:
    static constexpr int bins = 100;
    static constexpr int grabAfterMs = 1400;
    static constexpr int maxUploads = 30;
    static constexpr int pictureWidth = 192;
    static constexpr qint64 shortestCountedMs = 60'000;

    // What the seek bar shows at a place: a frame grabbed here, else a thumbnail's address.
    struct Preview {
        QImage picture;
        QString address;
    };

    // For a resume key "movie:<id>" or "ep:<id>" of a title streamed from a host over any of the
    // player's stream protocols; none otherwise (a file's or a camera's pictures are never sent,
    // and a portal's "mag://" address names no host) and without a state.
    static std::unique_ptr<SeekHeat> of(const QString &key, const QString &address, AppState *app, bool television);
    // The hundredth of the title a position lies in.
    static int binOf(qint64 positionMs, qint64 durationMs);

    ~SeekHeat() override;

    // Never fails; loaded() follows a load that brought an answer.
    QCoro::Task<void> load();
    // On every notification of the playing engine.
    void tick(Engine *engine);
    // Reports the bins entered since the last report.
    void flush();
    Preview previewAt(double fraction) const;
    // Values of the heat curve in title order; empty until a load brought more than 10.
    const QList<double> &heatLine() const { return m_heatLine; }

signals:
    void loaded();
    void pictureAdded();

private:
    struct Picture {
        QByteArray png;
        QImage image;
    };

    SeekHeat(QString kind, qint64 id, QString host, AppState *app, bool television);
    QJsonObject body() const;
    bool read(const QJsonObject &answer);
    QCoro::Task<void> grabLater(QPointer<Engine> engine, int bin);
    QCoro::Task<void> grab(QPointer<Engine> engine, int bin);
    void upload(int bin, const QByteArray &png);

    QString m_kind;
    qint64 m_id;
    QString m_host;
    QPointer<AppState> m_app;
    bool m_television;
    QList<double> m_heatLine;
    QSet<int> m_serverBins;
    QString m_base;
    QHash<int, Picture> m_pictures;
    QHash<int, int> m_seen;
    QHash<int, int> m_sent;
    QSet<int> m_asked;
    bool m_first = true;
    bool m_grabbing = false;
    int m_lastBin = -1;
    int m_uploads = 0;
    qint64 m_duration = 0;
};

} // namespace zelto
