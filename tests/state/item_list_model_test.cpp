/*
 * Checks ItemListModel, the list model that feeds item cards. setRows updates rows in place when
 * the same keys come in the same order, signalling dataChanged only for the rows whose values
 * differ. It resets the model when the order or set of keys changes, and countChanged fires only
 * when the size changes. setItems wraps plain items as rows without progress. The display roles
 * derive titles, monograms, years and rating texts from each item's name and rating.
 */
#include "state/item_list_model.h"

#include "common/printers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zelto::testing {
namespace {

// Builds a movie row named "Film <id>", with optional progress and the other row fields left
// empty.
ItemListModel::Row row(qint64 id, std::optional<double> progress = std::nullopt)
{
    return {Item{Kind::movie, id, QStringLiteral("Film %1").arg(id)}, std::nullopt, progress, std::nullopt, {}};
}

TEST(ItemListModel, NewValuesOfTheSameTitlesKeepTheRows)
{
    ItemListModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &ItemListModel::countChanged);
    model.setRows({row(1), row(2)});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(counts.size(), 1);

    // Only the second row's progress differs, so there is one dataChanged for row 1 and no reset.
    model.setRows({row(1), row(2, 0.5)});
    EXPECT_EQ(resets.size(), 1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 1);
    EXPECT_DOUBLE_EQ(model.data(model.index(1), ItemListModel::ProgressRole).toDouble(), 0.5);

    // Identical rows emit neither a reset nor a change.
    model.setRows({row(1), row(2, 0.5)});
    EXPECT_EQ(resets.size() + changes.size(), 2);

    // Swapping the order resets the model, but the count stays 2, so countChanged does not fire
    // again.
    model.setRows({row(2), row(1)});
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(model.data(model.index(0), ItemListModel::ItemKeyRole), "movie:2");
    // A row without progress reports -1.
    EXPECT_DOUBLE_EQ(model.data(model.index(0), ItemListModel::ProgressRole).toDouble(), -1);
}

TEST(ItemListModel, ItemsBecomeRowsWithoutProgress)
{
    ItemListModel model;
    model.setItems({Item{Kind::series, 7, "Dizi"}, Item{Kind::live, 3, "Kanal"}});
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.rowAt(1).item.name, "Kanal");
    EXPECT_EQ(model.data(model.index(0), ItemListModel::KindRole).toInt(), int(Kind::series));
    EXPECT_EQ(model.data(model.index(0), ItemListModel::PositionKeyRole), "series:7");
    // A row without a minutes-left value reports -1.
    EXPECT_EQ(model.data(model.index(0), ItemListModel::MinutesLeftRole).toInt(), -1);
}

TEST(ItemListModel, MakesTheTextsOfEachCard)
{
    struct Case {
        const char *name;
        const char *rating;
        const char *title;
        const char *monogram;
        const char *ratingText;
        const char *year;
    };
    // A leading bracketed tag and a trailing year in parentheses are taken out of the title, and
    // the year moves to its own role. The monogram is the first whole character: both flag code
    // points together, or "e" with its combining accent. The rating text uses a decimal comma, and
    // "0" and "11" give no rating text.
    const Case cases[] = {
        {"[TR] Şahin (2019)", "7.5", "Şahin", "Ş", "7,5", "2019"},
        {"Dune", "", "Dune", "D", "", ""},
        {"", "", "", "", "", ""},
        {"\U0001F1F9\U0001F1F7 Film", "0", "\U0001F1F9\U0001F1F7 Film", "\U0001F1F9\U0001F1F7", "", ""},
        {"e\u0301te\u0301", "11", "e\u0301te\u0301", "e\u0301", "", ""},
    };
    QList<Item> items;
    for (const Case &c : cases) {
        Item item;
        item.name = QString::fromUtf8(c.name);
        item.rating = QString::fromUtf8(c.rating);
        items.append(item);
    }
    ItemListModel model;
    model.setItems(items);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        const QModelIndex at = model.index(i);
        EXPECT_EQ(model.data(at, ItemListModel::TitleRole).toString(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(model.data(at, ItemListModel::MonogramRole).toString(), QString::fromUtf8(c.monogram)) << c.name;
        EXPECT_EQ(model.data(at, ItemListModel::RatingTextRole).toString(), QString::fromUtf8(c.ratingText)) << c.name;
        EXPECT_EQ(model.data(at, ItemListModel::YearRole).toString(), QString::fromUtf8(c.year)) << c.name;
        EXPECT_EQ(model.data(at, ItemListModel::BadgeRole).toString(), "");
    }
}

TEST(ItemListModel, RolesAreNamedForViews)
{
    ItemListModel model;
    const QHash<int, QByteArray> names = model.roleNames();
    // Every name a view binds to must be among roleNames().
    for (const QByteArray name :
         {"kind", "itemId", "name", "icon", "rating", "itemKey", "episodeId", "positionKey", "progress", "minutesLeft",
          "shot", "title", "monogram", "year", "ratingText", "badge"})
        EXPECT_TRUE(names.values().contains(name)) << name.constData();
}

} // namespace
} // namespace zelto::testing
