/*
 * Shows a season's episodes to QML under the role names given to ListModel. setRows compares the
 * new rows with the current ones: a changed episode list resets the model, while changed marks
 * only signal the rows concerned, so delegates and focus stay. The number label is built at read
 * time from the current language, and a language change re-signals just that role.
 */
#include "screens/detail/episode_list_model.h"

#include "screens/detail/detail_texts.h"
#include "settings/translations.h"

namespace zelto {

EpisodeListModel::EpisodeListModel(QObject *parent)
    : ListModel({{EpisodeIdRole, "episodeId"},
                 {NumberRole, "number"},
                 {TitleRole, "title"},
                 {DurationRole, "duration"},
                 {PlotRole, "plot"},
                 {ImageRole, "image"},
                 {SeenRole, "seen"},
                 {ProgressRole, "progress"}},
                parent)
{
    // The number role reads L::t on each call, so only a notification is needed for the new
    // language.
    connect(L::instance(), &L::langChanged, this, &EpisodeListModel::relabel);
}

int EpisodeListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EpisodeListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty value instead of failing in at().
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case EpisodeIdRole:
        return row.episode.id;
    case NumberRole:
        return QString::number(row.episode.num) + QStringLiteral(". ") + L::t(QStringLiteral("episode"));
    case TitleRole:
        return episodeTitle(row.episode.title);
    case DurationRole:
        return row.episode.duration;
    case PlotRole:
        return row.episode.plot;
    case ImageRole:
        return row.episode.image;
    case SeenRole:
        // An episode in progress shows its progress, not the seen mark.
        return row.seen && !row.progress;
    case ProgressRole:
        // -1 stands for no progress, since QML gets no empty optional.
        return row.progress.value_or(-1.0);
    default:
        return {};
    }
}

// Only the episodes are compared, not the seen and progress marks.
bool EpisodeListModel::sameEpisodes(const QList<Row> &rows) const
{
    if (rows.size() != m_rows.size())
        return false;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).episode != m_rows.at(i).episode)
            return false;
    return true;
}

void EpisodeListModel::setRows(const QList<Row> &rows)
{
    // Identical rows signal nothing.
    if (rows == m_rows)
        return;
    // A different count or any different episode replaces all rows through a reset.
    if (!sameEpisodes(rows)) {
        resetRows([&] { m_rows = rows; });
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        // Same episodes: only rows whose marks changed are signalled, for all roles.
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

void EpisodeListModel::relabel()
{
    // An empty model signals nothing, since index(-1) would give no valid range.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {NumberRole});
}

} // namespace zelto
