#include "screens/live/live_hero_state.h"

#include "screens/channels/channel_list_model.h"
#include "screens/channels/channel_sheet_state.h"
#include "screens/channels/play_channel.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/navigator/navigator.h"
#include "ui/tv/next_frame.h"
#include "ui/tv/tv_focus.h"

#include <algorithm>

namespace zelto {

namespace {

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

LiveHeroState::LiveHeroState(QObject *parent)
    : QObject(parent), m_channels(new ChannelListModel(this)), m_timer(makeTimer())
{
    m_timer->setSingleShot(false);
    connect(m_timer.get(), &Timer::timeout, this, &LiveHeroState::turn);
    m_timer->start(turnEveryMs);
}

LiveHeroState::~LiveHeroState() = default;

int LiveHeroState::count() const
{
    return m_channels->count();
}

void LiveHeroState::setInteracting(bool interacting)
{
    if (interacting == m_interacting)
        return;
    m_interacting = interacting;
    emit interactingChanged();
}

void LiveHeroState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void LiveHeroState::setPager(QQuickItem *pager)
{
    if (pager == m_pager)
        return;
    m_pager = pager;
    m_inView.setItem(pager);
    emit pagerChanged();
}

void LiveHeroState::setTop(const QList<Item> &top, AppState *state)
{
    m_all = top;
    m_channels->follow(state);
    m_channels->setChannels(pagesOf(top, state));
    const int clamped = std::clamp(m_page, 0, std::max(0, count() - 1));
    if (clamped != m_page)
        show(clamped, 0, false);
    else if (count() > 0)
        m_channels->loadGuide(m_page);
}

bool LiveHeroState::key(int key, bool autoRepeat, bool onWatch)
{
    if (autoRepeat || !onWatch || count() < 2)
        return false;
    if (key == Qt::Key_Right) {
        show((m_page + 1) % count(), stepMs, true);
    } else if (key == Qt::Key_Left && m_page > 0) {
        show(m_page - 1, stepMs, true);
    } else {
        return false; // on the first page the left arrow moves on, to the rail
    }
    focusWatchAfterFrame();
    return true;
}

void LiveHeroState::swipedTo(int page)
{
    if (page >= 0 && page < count() && page != m_page)
        show(page, 0, false);
}

void LiveHeroState::play(int page, QQuickItem *from)
{
    if (page < 0 || page >= count())
        return;
    fireAndForget(playChannel(pageOf(from), m_all, int(m_all.indexOf(m_channels->channelAt(page)))));
}

void LiveHeroState::openSheet(int page, QQuickItem *from)
{
    if (page >= 0 && page < count())
        fireAndForget(showChannelSheet(from, m_channels->channelAt(page), m_all));
}

bool LiveHeroState::seen() const
{
    if (!m_shown || !m_inView.inView())
        return false;
    const Navigator *navigator = m_pager ? Navigator::of(m_pager) : nullptr;
    return !navigator || navigator->depth() == 0;
}

void LiveHeroState::turn()
{
    if (seen() && !m_interacting && count() >= 2)
        show((m_page + 1) % count(), turnMs, false);
}

void LiveHeroState::show(int page, int durationMs, bool step)
{
    m_page = page;
    emit pageChanged();
    emit scrollRequested(page, durationMs, step);
    if (page < count())
        m_channels->loadGuide(page);
}

void LiveHeroState::focusWatchAfterFrame()
{
    // The new page's button is where it will be shown once the frame that starts the step is drawn.
    afterNextFrame(m_pager ? m_pager->window() : nullptr, this, [this] { focusWatch(); });
}

void LiveHeroState::focusWatch()
{
    QQuickItem *page = nullptr;
    if (m_pager)
        QMetaObject::invokeMethod(m_pager, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, m_page));
    if (auto *watch = page ? page->property("watchButton").value<QQuickItem *>() : nullptr)
        TvFocus::focus(watch);
}

} // namespace zelto
