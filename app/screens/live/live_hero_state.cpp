/*
 * Picks the banner's channels from the popular list and turns play and sheet requests into calls
 * on the channel helpers, always within the full popular list. Paging and turning come from
 * BannerState; this class gives it the page count and loads the guide of the page shown.
 */
#include "screens/live/live_hero_state.h"

#include "screens/channels/channel_list_model.h"
#include "screens/channels/channel_sheet_state.h"
#include "screens/channels/play_channel.h"
#include "state/app_state.h"
#include "support/async.h"

#include <algorithm>

namespace zelto {

namespace {

// Channels with a shot are preferred only when two or more have one. For example, ten popular
// channels of which one has a shot give the first six of all ten; three with shots give those
// three.
QList<Item> pagesOf(const QList<Item> &top, const AppState *state)
{
    QList<Item> withShots;
    for (const Item &channel : top)
        if (state && !state->shotOf(channel).isEmpty())
            withShots.append(channel);
    const QList<Item> &chosen = withShots.size() >= 2 ? withShots : top;
    return chosen.first(std::min<qsizetype>(chosen.size(), LiveHeroState::maxPages));
}

} // namespace

LiveHeroState::LiveHeroState(QObject *parent) : BannerState(turnEveryMs, parent), m_channels(new ChannelListModel(this))
{}

int LiveHeroState::count() const
{
    return m_channels->count();
}

void LiveHeroState::setTop(const QList<Item> &top, AppState *state)
{
    m_all = top;
    m_channels->follow(state);
    m_channels->setChannels(pagesOf(top, state));
    if (!clampPage() && count() > 0)
        m_channels->loadGuide(page());
}

bool LiveHeroState::key(int key, bool autoRepeat, bool onWatch)
{
    // Repeats, keys pressed elsewhere and banners of a single page are left alone; false lets the
    // key go on to the view.
    if (autoRepeat || !onWatch || count() < 2)
        return false;
    if (key == Qt::Key_Right)
        step(1);
    else if (key == Qt::Key_Left && page() > 0)
        step(-1);
    else
        return false; // on the first page the left arrow moves on, to the rail
    return true;
}

void LiveHeroState::play(int page, QQuickItem *from)
{
    if (page < 0 || page >= count())
        return;
    // Plays within m_all, so the player's list is the whole popular list, at the index of this
    // page's channel there.
    fireAndForget(playChannel(pageOf(from), m_all, int(m_all.indexOf(m_channels->channelAt(page)))));
}

void LiveHeroState::openSheet(int page, QQuickItem *from)
{
    if (page >= 0 && page < count())
        fireAndForget(showChannelSheet(from, m_channels->channelAt(page), m_all));
}

void LiveHeroState::onPageShown()
{
    // The page can lie past the end after the channels shrink.
    if (page() < count())
        m_channels->loadGuide(page());
}

} // namespace zelto
