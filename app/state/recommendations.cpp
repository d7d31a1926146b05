/*
 * Turns a watch history into weighted categories and picks titles from them. tasteOf weighs each
 * movie or series entry by its position, sums the weights per category and keeps the best
 * categoryCount categories, and it records every watched title key. picksOf then takes the best
 * rated, unwatched titles that have a picture from each category list.
 */
#include "state/recommendations.h"

#include "sources/catalog_names.h"
#include "support/json_read.h"

#include <QJsonObject>
#include <algorithm>

namespace zelto {

Kind Recommendations::Category::kind() const
{
    // "vod" gives movie, and any other word gives series.
    return word == QLatin1String("vod") ? Kind::movie : Kind::series;
}

Recommendations::Taste Recommendations::tasteOf(const QJsonArray &history)
{
    Taste taste;
    QList<Category> scored; // in the order first seen
    int position = 0;
    for (const QJsonValue &value : history) {
        const QJsonObject entry = value.toObject();
        const QString word = json::text(entry.value(QLatin1String("k")));
        if (word != QLatin1String("vod") && word != QLatin1String("series"))
            continue;
        const QString id = json::text(entry.value(QLatin1String("cid")));
        taste.watched.insert(word + u':' + json::text(entry.value(QLatin1String("id"))));
        // The position counts only movie and series entries, even those without a category: 0
        // weighs 1, 6 weighs 0.5, and 12 weighs 1/3.
        const double weight = 1.0 / (position++ / 6.0 + 1.0);
        if (id.isEmpty())
            continue;
        const auto known =
            std::find_if(scored.begin(), scored.end(), [&](const Category &c) { return c.word == word && c.id == id; });
        if (known != scored.end())
            known->score += weight;
        else
            scored.append(Category{word, id, weight});
    }
    // The sort is stable, so categories with equal scores keep their first-seen order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Category &a, const Category &b) { return a.score > b.score; });
    taste.categories = scored.mid(0, categoryCount);
    return taste;
}

QList<Item> Recommendations::picksOf(const QList<Candidates> &lists, const QSet<QString> &watched)
{
    QList<Item> picks;
    for (const Candidates &list : lists) {
        QList<std::pair<double, const Item *>> rated;
        for (const Item &item : list.items)
            if (!item.icon.isEmpty() && !watched.contains(list.word + u':' + QString::number(item.id)))
                rated.append({ratingValue(item.rating), &item});
        std::stable_sort(rated.begin(), rated.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (qsizetype i = 0; i < rated.size() && i < perCategory; ++i)
            picks.append(*rated.at(i).second);
    }
    // Three full lists give 30 titles, and the cut to 24 removes the end of the last one.
    return picks.mid(0, total);
}

} // namespace zelto
