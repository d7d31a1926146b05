#pragma once

#include "sources/item.h"
#include "ui/models/list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace zelto {

// One poster of a row of movies or series: the item and what the card shows over it.
struct PosterRow {
    Item item;
    std::optional<double> progress; // 0 to 1
    QString badge;                  // empty for none
};

// The posters of a row or grid for PosterCard delegates. A card's texts are made from its
// item's name and rating as the view asks for them: the cleaned title, its first character (one
// grapheme cluster) as the monogram, the year in the name and the rating badge text, each ""
// when there is none; progress is -1 without one.
class PosterListModel : public ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("posters are filled by the screen logic that shows them")

public:
    enum Role { titleRole = Qt::UserRole, monogramRole, yearRole, ratingRole, iconRole, progressRole, badgeRole };

    explicit PosterListModel(QObject *parent = nullptr);

    void setRows(QList<PosterRow> rows);
    const QList<PosterRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    static QString monogramOf(const QString &title);

private:
    QList<PosterRow> m_rows;
};

} // namespace zelto
