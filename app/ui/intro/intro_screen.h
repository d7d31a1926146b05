#pragma once

#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class MpvPlayer;
class Timer;
class VideoItem;

// The intro clip's page: the clip fitted on black with a player of its own (no hardware
// decoding, local files only), in full screen. It ends once: when the clip has played to its
// end, 2.5 s after a player error while the clip is still at its start, at once when the clip
// cannot be opened, after 12 s whatever happens, or when skipped (a key, a tap or the skip
// button) from 1.2 s on. Its timers and its player go with the page.
class IntroScreen : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The clip; the bundled one unless given.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY canSkipChanged)

public:
    static constexpr int capMs = 12000;
    static constexpr int skipAfterMs = 1200;
    static constexpr int errorGraceMs = 2500;

    explicit IntroScreen(QQuickItem *parent = nullptr);
    ~IntroScreen() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    bool canSkip() const { return m_canSkip; }
    bool ended() const { return m_ended; }
    MpvPlayer *player() const { return m_player.get(); }

    // The skip button; nothing before the page may be skipped.
    Q_INVOKABLE void skip();

signals:
    void sourceChanged();
    void canSkipChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void start();
    void subscribe();
    QCoro::Task<void> open();
    void onPosition(const QByteArray &name, const QVariant &value);
    void onFileEnded(bool failed);
    void endIfStillAtTheStart();
    void end();

    QString m_source;
    std::unique_ptr<MpvPlayer> m_player;
    VideoItem *m_video;
    std::unique_ptr<Timer> m_cap;
    std::unique_ptr<Timer> m_skip;
    QList<QMetaObject::Connection> m_subscriptions;
    quint64 m_positionObservation = 0;
    double m_position = 0;
    bool m_advanced = false;
    bool m_canSkip = false;
    bool m_ended = false;
};

} // namespace zelto
