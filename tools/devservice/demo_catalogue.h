#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace zelto::demo {

// A picture or clip of the demo: its name below the media folder, the colour it is drawn in
// and the text drawn into it.
struct MediaLook {
    QString slug;
    QColor colour;
    QString label;
};

struct DemoCategory {
    QString id;
    QString title;
};

struct DemoChannel {
    qint64 id;
    QString name;
    QString categoryId;
    QString guideId; // the XMLTV channel id
    QStringList shows;
    MediaLook look;
};

// What a movie and a series both have.
struct DemoTitle {
    qint64 id;
    QString name;
    QString categoryId;
    QString year; // the release date
    QString rating;
    QString genre;
    QString plot;
    MediaLook look; // of the movie, of a series' poster
};

struct DemoMovie : DemoTitle {
    QString cast;
    QString director;
};

struct DemoEpisode {
    qint64 id;
    int season;
    int number;
    QString title;
    QString plot;
    MediaLook look;
};

struct DemoSeries : DemoTitle {
    QList<DemoEpisode> episodes;
};

// One programme of a channel's guide.
struct DemoProgramme {
    QString title;
    QString description;
    qint64 startMs;
    qint64 stopMs;
};

// What the demo's three lines offer, the same on each: live channels, movies and series with
// their episodes. Ids are unique across kinds, so a stream address names one title.
class DemoCatalogue
{
public:
    static const DemoCatalogue &content();

    QList<DemoCategory> liveCategories;
    QList<DemoCategory> movieCategories;
    QList<DemoCategory> seriesCategories;
    QList<DemoChannel> channels;
    QList<DemoMovie> movies;
    QList<DemoSeries> series;

    // Seconds of every live loop, movie and episode clip.
    static constexpr int liveLoopSeconds = 16; // whole AAC frames at 48 kHz
    static constexpr int liveSegmentSeconds = 2;
    static constexpr int movieSeconds = 120;
    static constexpr int episodeSeconds = 90;

    // The channel's programmes, each of half an hour from the full or half hour, that overlap
    // [fromMs, toMs).
    static constexpr qint64 programmeMs = 30 * 60 * 1000;
    static QList<DemoProgramme> programmes(const DemoChannel &channel, qint64 fromMs, qint64 toMs);

    // Image slugs of the catalogue's pictures.
    static QString logoSlug(const DemoChannel &channel) { return channel.look.slug + QStringLiteral("-logo"); }
    static QString shotSlug(const DemoChannel &channel) { return channel.look.slug + QStringLiteral("-shot"); }
    static QString posterSlug(const QString &mediaSlug) { return mediaSlug + QStringLiteral("-poster"); }
    static QString backdropSlug(const QString &mediaSlug) { return mediaSlug + QStringLiteral("-backdrop"); }
    static QString avatarSlug(const QString &key) { return QStringLiteral("avatar-") + key; }

    // Profile pictures: key and colour.
    struct Avatar {
        QString key;
        QColor colour;
    };
    QList<Avatar> avatars;
};

} // namespace zelto::demo
