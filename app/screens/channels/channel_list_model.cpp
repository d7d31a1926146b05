/*
 * Serves a list of live channels to QML views through named roles, showing either every channel or
 * the subset a query picks through a ChannelNameIndex. m_rows maps each row to a position in
 * m_channels, so data, channelAt and listed all read through it, and filter rebuilds it whenever
 * the channels, the index or the query change. Live dot, shot and star are read from the followed
 * AppState at each read and re-announced when it signals. Now/next guide data is fetched once per
 * channel id into m_guide and announced for all rows when it arrives.
 */
#include "screens/channels/channel_list_model.h"

#include "screens/channels/channel_sheet_state.h"
#include "screens/channels/guide_cache.h"
#include "screens/channels/play_channel.h"
#include "sources/catalog_names.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"

#include <numeric>

namespace zelto {

namespace {

// Two lists count as the same channels when they match in length and, pair by pair, in kind and
// id; names, icons and other fields may differ.
bool sameChannels(const QList<Item> &a, const QList<Item> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Item &x, const Item &y) { return x.kind == y.kind && x.id == y.id; });
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

} // namespace

ChannelListModel::ChannelListModel(QObject *parent)
    : ListModel({{NameRole, "name"},
                 {UpperNameRole, "upperName"},
                 {MonogramRole, "monogram"},
                 {IconRole, "icon"},
                 {ItemIdRole, "itemId"},
                 {LiveRole, "live"},
                 {ShotRole, "shot"},
                 {FavouriteRole, "favourite"},
                 {HasNowRole, "hasNow"},
                 {NowTitleRole, "nowTitle"},
                 {NowProgressRole, "nowProgress"},
                 {HasNextRole, "hasNext"},
                 {NextStartRole, "nextStart"},
                 {NextTitleRole, "nextTitle"}},
                parent)
{}

int ChannelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChannelListModel::data(const QModelIndex &index, int role) const
{
    // A row outside m_rows, such as one read through an index left over from before a filter,
    // yields an empty value.
    if (!index.isValid() || !validRow(index.row()))
        return {};
    const Item &channel = channelAt(index.row());
    switch (role) {
    case NameRole:
        return CatalogNames::chName(channel.name);
    case UpperNameRole:
        return upper(CatalogNames::chName(channel.name));
    case MonogramRole:
        return monogramOf(CatalogNames::chName(channel.name));
    case IconRole:
        return channel.icon;
    case ItemIdRole:
        return channel.id;
    case LiveRole:
        // Live means the state has a non-empty shot for the channel; without a followed state
        // every channel reads as not live.
        return m_state && !m_state->shotOf(channel).isEmpty();
    case ShotRole:
        return m_state ? m_state->shotOf(channel) : QString();
    case FavouriteRole:
        return m_state && m_state->isFav(channel);
    default:
        return guideData(channel, role);
    }
}

QVariant ChannelListModel::guideData(const Item &channel, int role) const
{
    // A channel never asked for and one whose request is still running both read as having no
    // guide: value() gives an empty optional for a missing key, and loadGuide stores nullopt while
    // waiting.
    const std::optional<NowNext> guide = m_guide.value(channel.id);
    const bool hasNow = guide && guide->now;
    const bool hasNext = guide && guide->next;
    switch (role) {
    case HasNowRole:
        return hasNow;
    case NowTitleRole:
        return hasNow ? guide->now->title : QString();
    case NowProgressRole:
        // Progress is worked out when the role is read, so it only moves when a view reads the row
        // again, for example after a dataChanged.
        return hasNow ? guide->progressAt(now()) : 0.0;
    case HasNextRole:
        return hasNext;
    case NextStartRole:
        return hasNext ? hm(guide->next->start) : QString();
    case NextTitleRole:
        return hasNext ? guide->next->title : QString();
    default:
        return {};
    }
}

QList<Item> ChannelListModel::listed() const
{
    // matching gives increasing, distinct positions, so a row list as long as the channels can
    // only be 0..n-1, and the channels are returned as they stand.
    if (m_rows.size() == m_channels.size())
        return m_channels;
    QList<Item> channels;
    channels.reserve(m_rows.size());
    for (int position : m_rows)
        channels.append(m_channels.at(position));
    return channels;
}

void ChannelListModel::setChannels(const QList<Item> &channels)
{
    // Same ids in the same order keep the rows and the index valid, so only the contents are
    // swapped and every row is re-read, instead of rebuilding the rows.
    if (sameChannels(channels, m_channels)) {
        m_channels = channels;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(count() - 1));
        return;
    }
    m_channels = channels;
    // The old index was folded from the old names and would point at wrong positions; until
    // setNameIndex gives a new one, filter lists every channel.
    m_index.reset();
    filter();
}

void ChannelListModel::setNameIndex(std::shared_ptr<const ChannelNameIndex> index)
{
    // A mismatched size means the index was built before setChannels replaced the list: an index
    // of 120 names arriving after 80 channels were set is ignored and the current index kept.
    if (index && index->size() != m_channels.size())
        return; // made for channels that were replaced meanwhile
    m_index = std::move(index);
    // Without a query the rows already list every channel, so only a query in force needs
    // filtering again.
    if (!m_query.isEmpty())
        filter();
}

void ChannelListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Without an index the query is only stored; setNameIndex applies it later.
    if (m_index)
        filter();
}

void ChannelListModel::filter()
{
    resetRows([this] {
        if (m_index && !m_query.isEmpty()) {
            m_rows = m_index->matching(m_query);
        } else {
            m_rows.resize(m_channels.size());
            // Identity mapping, row i shows channel i: three channels give rows {0, 1, 2}.
            std::iota(m_rows.begin(), m_rows.end(), 0);
        }
    });
}

void ChannelListModel::follow(AppState *state)
{
    if (m_state == state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &ChannelListModel::stateChanged);
    // Runs even when the new state is null, so the dots and stars are read again and go off.
    stateChanged();
}

void ChannelListModel::stateChanged()
{
    // Only the three state-driven roles are announced, so views need not re-read names, icons or
    // guide data.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {LiveRole, ShotRole, FavouriteRole});
}

void ChannelListModel::play(int row, QQuickItem *from)
{
    // listed() hands over the rows as shown, so zapping follows the filtered order, and row is the
    // channel's index within it.
    if (validRow(row))
        fireAndForget(playChannel(pageOf(from), listed(), row));
}

void ChannelListModel::openSheet(int row, QQuickItem *from)
{
    if (validRow(row))
        fireAndForget(showChannelSheet(from, channelAt(row), listed()));
}

void ChannelListModel::toggleFavourite(int row)
{
    if (validRow(row) && m_state)
        m_state->toggleFav(channelAt(row));
}

void ChannelListModel::loadGuide(int row)
{
    if (!validRow(row))
        return;
    const Item channel = channelAt(row);
    // The nullopt placeholder marks a request as under way, so a view reading the row repeatedly
    // asks for each channel id at most once per model.
    if (m_guide.contains(channel.id))
        return;
    m_guide.insert(channel.id, std::nullopt);
    const QPointer<ChannelListModel> self(this);
    // self and channel are lambda parameters, not captures, so the coroutine frame holds its own
    // copies; captures would live in the lambda object, which is gone once this statement ends.
    fireAndForget([](QPointer<ChannelListModel> self, Item channel) -> QCoro::Task<void> {
        const NowNext guide = co_await GuideCache::nowNext(channel);
        // The model may be destroyed while the guide is awaited; the QPointer tells whether it is
        // still there.
        if (self)
            self->guideArrived(channel.id, guide);
    }(self, channel));
}

void ChannelListModel::guideArrived(qint64 channelId, const NowNext &guide)
{
    m_guide.insert(channelId, guide);
    // One channel's guide re-announces the guide roles of every row, since the rows are not
    // searched for that channel id.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1),
                         {HasNowRole, NowTitleRole, NowProgressRole, HasNextRole, NextStartRole, NextTitleRole});
}

} // namespace zelto
