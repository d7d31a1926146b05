#pragma once

#include "sources/details.h"
#include "support/list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace zelto {

// The episodes of the season a series' detail screen shows, one card per row with the
// viewer's progress and seen mark. Rows that keep their episodes keep the cards (and the focus
// on them) when only the marks change.
class EpisodeListModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by the screen logic that shows it")

public:
    enum Role {
        EpisodeIdRole = Qt::UserRole + 1,
        NumberRole, // "5. Episode"
        TitleRole,  // without the show's season and episode marker
        DurationRole,
        PlotRole,
        ImageRole,
        SeenRole,     // seen and not in progress
        ProgressRole, // 0 to 1, -1 when nothing is watched
    };

    struct Row {
        Episode episode;
        bool seen = false;
        std::optional<double> progress;
        bool operator==(const Row &) const = default;
    };

    explicit EpisodeListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const Row &rowAt(int row) const { return m_rows.at(row); }
    void setRows(const QList<Row> &rows);

private:
    bool sameEpisodes(const QList<Row> &rows) const;
    void relabel();

    QList<Row> m_rows;
};

} // namespace zelto
