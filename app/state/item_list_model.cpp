/*
 * Implements the card list model: the role names QML reads, the value of each role for a row, and
 * row updates that change only the rows that differ when the titles stay the same, resetting the
 * model otherwise.
 */
#include "state/item_list_model.h"

#include "sources/catalog_names.h"

namespace zelto {

// Each role is paired with the name a QML delegate uses, such as model.itemKey.
ItemListModel::ItemListModel(QObject *parent)
    : ListModel({{KindRole, "kind"},
                 {ItemIdRole, "itemId"},
                 {NameRole, "name"},
                 {IconRole, "icon"},
                 {RatingRole, "rating"},
                 {ExtRole, "ext"},
                 {PlotRole, "plot"},
                 {CategoryRole, "category"},
                 {ItemKeyRole, "itemKey"},
                 {EpisodeIdRole, "episodeId"},
                 {PositionKeyRole, "positionKey"},
                 {ProgressRole, "progress"},
                 {MinutesLeftRole, "minutesLeft"},
                 {ShotRole, "shot"},
                 {TitleRole, "title"},
                 {MonogramRole, "monogram"},
                 {YearRole, "year"},
                 {RatingTextRole, "ratingText"},
                 {BadgeRole, "badge"},
                 {UpperTitleRole, "upperTitle"}},
                parent)
{}

QString ItemListModel::Row::positionKey() const
{
    // An episode id "991" gives "ep:991"; a row without an episode uses the item key.
    return episodeId ? QStringLiteral("ep:") + *episodeId : item.key();
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or a row past the end gives an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return int(row.item.kind);
    case ItemIdRole:
        return row.item.id;
    case NameRole:
        return row.item.name;
    case IconRole:
        return row.item.icon;
    case RatingRole:
        return row.item.rating;
    case ExtRole:
        return row.item.ext;
    case PlotRole:
        return row.item.plot;
    case CategoryRole:
        return row.item.category;
    case ItemKeyRole:
        return row.item.key();
    case EpisodeIdRole:
        return row.episodeId.value_or(QString());
    case PositionKeyRole:
        return row.positionKey();
    case ProgressRole:
        // A missing progress becomes -1.0 and missing minutes become -1, so QML can test for them
        // without optionals.
        return row.progress.value_or(-1.0);
    case MinutesLeftRole:
        return row.minutesLeft.value_or(-1);
    case ShotRole:
        return row.shot;
    case TitleRole:
        return cleanName(row.item.name);
    case MonogramRole:
        return monogramOf(cleanName(row.item.name));
    case YearRole:
        return yearOf(row.item.name).value_or(QString());
    case RatingTextRole:
        return ratingText(row.item.rating).value_or(QString());
    case BadgeRole:
        return row.badge;
    case UpperTitleRole:
        return upper(cleanName(row.item.name));
    default:
        return {};
    }
}

// True only for the same count and, position by position, the same item key and the same episode
// id.
bool ItemListModel::sameTitles(const QList<Row> &rows) const
{
    if (rows.size() != m_rows.size())
        return false;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).item.key() != m_rows.at(i).item.key() || rows.at(i).episodeId != m_rows.at(i).episodeId)
            return false;
    return true;
}

// Equal lists emit nothing. With the same titles, each changed row is replaced with a dataChanged
// for that row alone: if three titles stay and only the second row's progress changes, one
// dataChanged goes out for row 1, and views keep their focus. Any other change resets the model.
void ItemListModel::setRows(const QList<Row> &rows)
{
    if (rows == m_rows)
        return;
    if (sameTitles(rows)) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i) == m_rows.at(i))
                continue;
            m_rows[i] = rows.at(i);
            emit dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    resetRows([&] { m_rows = rows; });
}

void ItemListModel::setItems(const QList<Item> &items)
{
    QList<Row> rows;
    rows.reserve(items.size());
    // Rows from bare items have no episode, progress or minutes left, and an empty screenshot and
    // badge.
    for (const Item &item : items)
        rows.append(Row{item, std::nullopt, std::nullopt, std::nullopt, {}});
    setRows(rows);
}

void ItemListModel::setLoading(bool loading)
{
    // loadingChanged is emitted only on a real change.
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

} // namespace zelto
