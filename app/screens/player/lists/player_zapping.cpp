/*
 * Keeps the player's channel list and moves through it: zap steps with wraparound, pick jumps to
 * an index, pickCat replaces the whole list with a category's channels. Every move updates the
 * current channel and title at once, but only the zap timer, after zapAfterMs, turns the last
 * target into a URL and emits tune. The channel and category side lists are flags that showList
 * sets so that one is open at a time, and closeList clears both.
 */
#include "screens/player/lists/player_zapping.h"

#include "screens/player/player_life.h"
#include "settings/translations.h"
#include "sources/catalog.h"
#include "sources/catalog_names.h"
#include "support/clock.h"

#include <QPointer>

namespace zelto {

PlayerZapping::PlayerZapping(PlayerLife &life, const PlayerScreen &screen, QObject *parent)
    : QObject(parent), m_life(life), m_hasList(screen.hasList()), m_urlOf(screen.urlOf), m_title(screen.title),
      m_channels(screen.channels.value_or(QList<Item>{})), m_zapTimer(life.timer(this, [this] { zapTimeout(); }))
{
    // An index outside the given channels leaves no current channel set from the screen.
    if (screen.index >= 0 && screen.index < m_channels.size()) {
        m_channelIndex = screen.index;
        m_currentId = m_channels.at(m_channelIndex).id;
    }
}

PlayerZapping::~PlayerZapping() = default;

void PlayerZapping::zap(int step)
{
    if (m_channels.isEmpty() || !m_urlOf)
        return;
    const int count = int(m_channels.size());
    // With no current channel, stepping back starts from the last channel and forward from the
    // first.
    if (m_channelIndex < 0)
        return zapTo(step < 1 ? count - 1 : 0);
    // Adds count after the remainder so a negative step wraps: from 0 with step -1 and 5 channels,
    // (-1 % 5 + 5) % 5 gives 4.
    zapTo(((m_channelIndex + step) % count + count) % count);
}

// Only the channel the viewer stops at opens.
void PlayerZapping::zapTo(int index)
{
    if (index < 0 || index >= m_channels.size())
        return;
    const Item &channel = m_channels.at(index);
    m_channelIndex = index;
    m_currentId = channel.id;
    m_title = CatalogNames::chName(channel.name);
    // Each move overwrites the target that zapTimeout reads, so earlier targets of a quick run are
    // never tuned.
    m_zapTarget = channel;
    emit channelChanged();
    emit zapped();
    m_zapTimer->start(zapAfterMs);
}

void PlayerZapping::zapTimeout()
{
    if (m_zapTarget && m_urlOf)
        emit tune(m_urlOf(*std::exchange(m_zapTarget, std::nullopt)));
}

void PlayerZapping::showList(bool channels)
{
    // Opening one list closes the other.
    m_channelListOpen = channels;
    m_categoryListOpen = !channels;
    emit listShown();
    emit openChanged();
}

void PlayerZapping::closeList()
{
    // Emits nothing when no list is open.
    if (!listOpen())
        return;
    m_channelListOpen = false;
    m_categoryListOpen = false;
    emit openChanged();
}

// Picking the playing channel again retries it while the error panel shows.
void PlayerZapping::pick(int index, bool retry)
{
    closeList();
    // The list closes even when the index is out of range or the pick changes nothing.
    if (index >= 0 && index < m_channels.size() && (m_channels.at(index).id != m_currentId || retry))
        zapTo(index);
}

QCoro::Task<void> PlayerZapping::pickCat(std::shared_ptr<Catalog> catalog, std::optional<Category> category)
{
    if (!catalog)
        co_return;
    const QPointer<PlayerZapping> self(this);
    QList<Item> channels;
    try {
        if (category)
            channels = co_await catalog->items(Kind::live, category->id);
        else
            channels = co_await catalog->allLive();
    } catch (...) {
        co_return; // the lists stay as they are
    }
    // Drops the result if the zapping was destroyed, the player closed during the load, or the
    // category has no channels, so an empty category never replaces a working list.
    if (!self || m_life.closed() || channels.isEmpty())
        co_return;
    m_channels = channels;
    // The all-channels title is the translated text the category list compares against to mark its
    // first row.
    m_listTitle = category ? category->title : L::t(QStringLiteral("all_channels"));
    const auto playing =
        std::find_if(m_channels.cbegin(), m_channels.cend(), [&](const Item &item) { return item.id == m_currentId; });
    // If the playing channel is not in the new list there is no current channel, and the next zap
    // starts from an end.
    m_channelIndex = playing == m_channels.cend() ? -1 : int(playing - m_channels.cbegin());
    emit channelsChanged();
    emit channelChanged();
    // Shows the new list as the channel list, which also closes the category list.
    showList(true);
}

} // namespace zelto
