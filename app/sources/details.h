#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zelto {

// One episode of a series.
struct Episode {
    QString id; // the provider's episode id, or the playlist's own id
    QString title;
    QString ext;
    QString image;    // address or empty
    QString duration; // unchanged from the provider
    QString plot;
    int num = 0; // 0 when the provider gives none

    bool operator==(const Episode &) const = default;
};

// Details of a movie or a series; movies have no episodes.
struct Details {
    QString plot;
    QString genre;
    QString year;
    QString duration;
    QString cast;
    QString director;
    QString backdrop;                       // image address or empty
    QString trailer;                        // the provider's trailer id, unchanged
    QMap<QString, QList<Episode>> episodes; // season key -> episodes in ascending num

    // Season keys by their value as a whole number ("x" counts as 0): "1", "2", "10".
    QStringList seasons() const;

    bool operator==(const Details &) const = default;
};

} // namespace zelto
