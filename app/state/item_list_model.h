#pragma once

#include "sources/item.h"
#include "support/list_model.h"

#include <QList>
#include <optional>

namespace zelto {

// A row of titles or channels as a view shows them: one card per row, read through roles, with
// the texts a card shows made from the item's name and rating as the view asks for them (the
// cleaned title, its monogram, the year in the name, the rating badge; "" when there is none).
// Setting rows that differ only in their values keeps the rows (and the focus on them); other
// changes reset the model. The base is named in full: QML's type registration finds it only so.
class ItemListModel : public zelto::ListModel
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // Kind as its index: 0 live, 1 movie, 2 series
        ItemIdRole,
        NameRole,
        IconRole,
        RatingRole,
        ExtRole,
        PlotRole,
        CategoryRole,
        ItemKeyRole,     // "<kind name>:<id>"
        EpisodeIdRole,   // "" when the row names no episode
        PositionKeyRole, // "ep:<episode id>" for an episode, else the item key
        ProgressRole,    // 0 to 1, -1 when nothing is watched
        MinutesLeftRole, // -1 when unknown
        ShotRole,        // a channel's screenshot address, "" when none
        TitleRole,
        MonogramRole,
        YearRole,
        RatingTextRole,
        BadgeRole,      // the card's own text in place of the year, "" when none
        UpperTitleRole, // the cleaned title in capitals, as banners show it
    };

    struct Row {
        Item item;
        std::optional<QString> episodeId;
        std::optional<double> progress;
        std::optional<qint64> minutesLeft;
        QString shot;
        QString badge;

        QString positionKey() const;
        bool operator==(const Row &) const = default;
    };

    explicit ItemListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    bool loading() const { return m_loading; }
    // The row of a card, for the logic that opens or plays its title.
    const Row &rowAt(int row) const { return m_rows.at(row); }

    void setRows(const QList<Row> &rows);
    void setItems(const QList<Item> &items);
    void setLoading(bool loading);

signals:
    void loadingChanged();

private:
    bool sameTitles(const QList<Row> &rows) const;

    QList<Row> m_rows;
    bool m_loading = false;
};

} // namespace zelto
