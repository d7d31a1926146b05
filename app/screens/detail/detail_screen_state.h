#pragma once

#include "screens/detail/episode_list_model.h"
#include "screens/player/player_screen.h"
#include "sources/details.h"
#include "sources/item.h"
#include "ui/root/app_state_reader.h"

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// The logic of the detail screen of one movie or series: its details from the content source,
// the facts and labels it shows, the viewer's position, progress, favourite and seen marks
// from the application state, and playback through the player gate after the viewer's data
// is brought up to date (at most once every 10 s). A series shows one season at a time.
class DetailScreenState : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that opens a title")
    Q_PROPERTY(bool movie READ movie CONSTANT)
    // "FILM" or "SHOW" in the current language.
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString ratingText READ ratingText CONSTANT)
    Q_PROPERTY(QStringList facts READ facts NOTIFY changed)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(bool playEnabled READ playEnabled NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString minutesLeftText READ minutesLeftText NOTIFY changed)
    Q_PROPERTY(bool favourite READ favourite NOTIFY changed)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY changed)
    Q_PROPERTY(QString plot READ plot NOTIFY changed)
    Q_PROPERTY(QString credits READ credits NOTIFY changed)
    Q_PROPERTY(bool hasEpisodes READ hasEpisodes NOTIFY changed)
    Q_PROPERTY(QStringList seasonLabels READ seasonLabels NOTIFY changed)
    Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY changed)
    Q_PROPERTY(zelto::EpisodeListModel *episodes READ episodes CONSTANT)

public:
    static constexpr qint64 freshEveryMs = 10000;
    static constexpr int noticeMs = 1000;
    static constexpr int errorNoticeMs = 4000;

    DetailScreenState(Item item, std::optional<QString> episodeId, QObject *parent = nullptr);
    ~DetailScreenState() override;

    bool movie() const { return m_item.kind == Kind::movie; }
    QString kindLabel() const;
    QString title() const;
    QString ratingText() const;
    QStringList facts() const;
    QString backdrop() const;
    bool loaded() const { return m_details.has_value(); }
    bool failed() const { return m_failed; }
    bool refreshing() const { return m_refreshing; }
    QString playLabel() const;
    bool playEnabled() const { return (loaded() || movie()) && !m_refreshing; }
    double progress() const;
    QString minutesLeftText() const;
    bool favourite() const;
    bool hasTrailer() const;
    QString plot() const;
    QString credits() const;
    bool hasEpisodes() const { return !movie() && m_details && !m_details->seasons().isEmpty(); }
    QStringList seasonLabels() const;
    int seasonIndex() const;
    EpisodeListModel *episodes() { return &m_episodes; }

    // The screen is shown on page: the details load, and after its first frame the viewer's
    // data is brought up to date.
    Q_INVOKABLE void start(QQuickItem *page);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void play();
    Q_INVOKABLE void playEpisodeAt(int row);
    Q_INVOKABLE void chooseSeason(int index);
    Q_INVOKABLE void toggleFavourite();
    Q_INVOKABLE void openTrailer() const;

    // The id of the episode the screen starts from: the one it was opened with, else the one
    // watched last; none for a movie.
    std::optional<QString> currentEpisodeId() const;
    // The record the player is opened with for the movie, or for an episode of the series.
    PlayerScreen movieRecord() const;
    PlayerScreen episodeRecord(const Episode &episode);

signals:
    void changed();

protected:
    void stateChanged() override;

private:
    struct Entry {
        QString season;
        Episode episode;
    };

    QCoro::Task<void> load();
    QCoro::Task<bool> fresh();
    QCoro::Task<void> playTask();
    QCoro::Task<void> playMovie();
    QCoro::Task<void> playEpisode(Episode episode);
    QCoro::Task<void> openPlayer(PlayerScreen record);
    QList<Entry> flatEpisodes() const;
    std::optional<Episode> currentEpisode() const;
    std::optional<QString> resumeKey() const;
    std::optional<qint64> position() const;
    void refreshEpisodes();
    void notice(const QString &key, int durationMs) const;

    Item m_item;
    std::optional<QString> m_episodeId;
    std::optional<Details> m_details;
    std::optional<QString> m_season;
    bool m_failed = false;
    bool m_refreshing = false;
    std::optional<qint64> m_lastFresh;
    QPointer<QQuickItem> m_page;
    EpisodeListModel m_episodes;
};

} // namespace zelto
