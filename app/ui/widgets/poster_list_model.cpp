/*
 * Holds the poster rows a screen sets and answers each view role from them. The texts are derived
 * from the item's name and rating on every data call, icon and badge pass through, and progress
 * falls back to -1.
 */
#include "ui/widgets/poster_list_model.h"

#include "sources/catalog_names.h"

#include <QTextBoundaryFinder>

namespace zelto {

PosterListModel::PosterListModel(QObject *parent)
    : ListModel({"title", "monogram", "year", "rating", "icon", "progress", "badge"}, parent)
{}

void PosterListModel::setRows(QList<PosterRow> rows)
{
    resetRows([&] { m_rows = std::move(rows); });
}

int PosterListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PosterListModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes are rejected before m_rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PosterRow &row = m_rows[index.row()];
    switch (role) {
    case titleRole:
        return cleanName(row.item.name);
    case monogramRole:
        return monogramOf(cleanName(row.item.name));
    case yearRole:
        return yearOf(row.item.name).value_or(QString());
    case ratingRole:
        return ratingText(row.item.rating).value_or(QString());
    case iconRole:
        return row.item.icon;
    case progressRole:
        return row.progress.value_or(-1.0);
    case badgeRole:
        return row.badge;
    default:
        return {};
    }
}

QString PosterListModel::monogramOf(const QString &title)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? title.left(end) : QString();
}

} // namespace zelto
