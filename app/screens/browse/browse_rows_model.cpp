/*
 * Keeps one entry per category row, holding its own poster model, its first titles and whether
 * their load has started or finished. setRows rebuilds all entries in one reset and fills those
 * given titles, while startLoad and setItems let the screen load each other row once. fillPosters
 * rebuilds a row's posters through the progress function, and refreshProgress reruns it for the
 * loaded rows. On home the heading adds the kind, and a language change signals the headings
 * again.
 */
#include "screens/browse/browse_rows_model.h"

#include "settings/translations.h"

namespace zelto {

BrowseRowsModel::BrowseRowsModel(QObject *parent)
    : ListModel({{TitleRole, "title"},
                 {HeadingRole, "heading"},
                 {KindRole, "kind"},
                 {LoadedRole, "loaded"},
                 {PostersRole, "posters"}},
                parent)
{
    // Only the home headings hold translated text, so relabel signals them alone.
    connect(L::instance(), &L::langChanged, this, &BrowseRowsModel::relabel);
}

BrowseRowsModel::~BrowseRowsModel() = default;

int BrowseRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BrowseRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Entry &entry = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return entry.row.category.title;
    case HeadingRole:
        if (!m_home)
            return entry.row.category.title;
        // On home a movie row titled Drama reads "Drama · " followed by the translation of film.
        return entry.row.category.title + QStringLiteral(" · ") +
               L::t(entry.row.kind == Kind::movie ? QStringLiteral("film") : QStringLiteral("show"));
    case KindRole:
        return int(entry.row.kind);
    case LoadedRole:
        return entry.loaded;
    case PostersRole:
        return QVariant::fromValue(entry.posters);
    default:
        return {};
    }
}

void BrowseRowsModel::setRows(const QList<Row> &rows, const QList<QList<Item>> &loadedFirst)
{
    QList<ItemListModel *> old;
    for (const Entry &entry : std::as_const(m_rows))
        old.append(entry.posters);
    resetRows([&] {
        m_rows.clear();
        for (const Row &row : rows) {
            // Each entry gets a fresh poster model owned by this model.
            Entry entry{row, new ItemListModel(this), {}, false, false};
            // loadedFirst matches rows by position: with 5 rows and 2 lists, rows 0 and 1 start
            // loaded with at most 30 titles, and rows 2 to 4 wait for startLoad.
            if (m_rows.size() < loadedFirst.size()) {
                entry.items = loadedFirst.at(m_rows.size()).mid(0, postersShown);
                entry.started = entry.loaded = true;
                fillPosters(entry);
            }
            m_rows.append(entry);
        }
    });
    // The old rows' delegates are gone with the reset; their posters go once they let go.
    for (ItemListModel *posters : old)
        posters->deleteLater();
}

bool BrowseRowsModel::startLoad(int row)
{
    // Out-of-range rows and rows already started give false, so each row's load starts once.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).started)
        return false;
    m_rows[row].started = true;
    return true;
}

void BrowseRowsModel::setItems(int row, const QList<Item> &items)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Entry &entry = m_rows[row];
    // started is set here too, so a row given titles without startLoad is never loaded again.
    entry.started = true;
    entry.loaded = true;
    entry.items = items.mid(0, postersShown);
    fillPosters(entry);
    // Only LoadedRole is signalled; the posters change inside the row's own model.
    emit dataChanged(index(row), index(row), {LoadedRole});
}

void BrowseRowsModel::refreshProgress()
{
    // Rows not loaded yet have no posters to refresh.
    for (const Entry &entry : std::as_const(m_rows))
        if (entry.loaded)
            fillPosters(entry);
}

void BrowseRowsModel::fillPosters(const Entry &entry) const
{
    QList<ItemListModel::Row> posters;
    posters.reserve(entry.items.size());
    for (const Item &item : entry.items)
        posters.append({item, std::nullopt, m_progressOf ? m_progressOf(item) : std::nullopt, std::nullopt, {}, {}});
    entry.posters->setRows(posters);
}

void BrowseRowsModel::relabel()
{
    if (m_home && !m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {HeadingRole});
}

} // namespace zelto
