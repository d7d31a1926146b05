#pragma once

#include "sources/item.h"

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>

namespace zelto {

// Titles for a profile from the categories it watches most: the watch history scores its
// categories (recent ones weigh more), and the best rated unwatched titles of the best three
// categories are picked.
class Recommendations
{
public:
    static constexpr int categoryCount = 3;
    static constexpr int perCategory = 10;
    static constexpr int total = 24;

    // A category of the history: the list word of its titles ("vod" or "series") and its id.
    struct Category {
        QString word;
        QString id;
        double score = 0;

        Kind kind() const;
    };
    // What the history says: its best categories, best first, and the "<word>:<id>" of every
    // movie and series in it.
    struct Taste {
        QList<Category> categories;
        QSet<QString> watched;
    };
    static Taste tasteOf(const QJsonArray &history);

    // The titles of one category as the source lists them.
    struct Candidates {
        QString word;
        QList<Item> items;
    };
    // From each list in turn, up to perCategory titles with a picture that are not watched, best
    // rated first (equal ratings keep their order); at most total in all.
    static QList<Item> picksOf(const QList<Candidates> &lists, const QSet<QString> &watched);
};

} // namespace zelto
