/*
 * Drives a banner's page. A repeating timer turns it while it is seen, arrow steps wrap around the
 * entries and move the focus to the new page's watch button, and swipes only take up the page.
 * Every page change goes through show(), which emits pageChanged and scrollRequested before the
 * subclass's onPageShown hook. Whether the banner is seen is worked out again when shown, the
 * pager's view state or its navigator's depth changes, and only a change of it starts or stops the
 * timer.
 */
#include "screens/banner/banner_state.h"

#include "support/clock.h"
#include "ui/navigator/navigator.h"
#include "ui/tv/next_frame.h"
#include "ui/tv/tv_focus.h"

#include <algorithm>

namespace zelto {

BannerState::BannerState(int turnEveryMs, QObject *parent)
    : QObject(parent), m_rotation(makeTimer()), m_turnEveryMs(turnEveryMs)
{
    m_rotation->setObjectName(QStringLiteral("bannerRotation"));
    m_rotation->setSingleShot(false);
    connect(m_rotation.get(), &Timer::timeout, this, &BannerState::turn);
    connect(&m_inView, &ItemInView::inViewChanged, this, &BannerState::refreshSeen);
}

BannerState::~BannerState()
{
    // The timer is declared first, so it would otherwise be destroyed after every other member;
    // resetting it here destroys it before them.
    m_rotation.reset();
}

void BannerState::setInteracting(bool interacting)
{
    if (interacting == m_interacting)
        return;
    m_interacting = interacting;
    emit interactingChanged();
}

void BannerState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    refreshSeen();
}

void BannerState::setPager(QQuickItem *pager)
{
    if (pager == m_pager)
        return;
    m_pager = pager;
    m_inView.setItem(pager);
    // The old navigator's watch is dropped before a new one is made, and with no pager or no
    // navigator none is kept.
    disconnect(m_navigatorWatch);
    if (const Navigator *navigator = pager ? Navigator::of(pager) : nullptr)
        m_navigatorWatch = connect(navigator, &Navigator::depthChanged, this, &BannerState::refreshSeen);
    emit pagerChanged();
    refreshSeen();
}

void BannerState::swipedTo(int page)
{
    // A swipe outside the entries, or to the page already shown, is ignored; the page is taken up
    // with no scroll time.
    if (page >= 0 && page < count() && page != m_page)
        show(page, 0, false);
}

bool BannerState::computeSeen() const
{
    if (!m_shown || !m_inView.inView())
        return false;
    const Navigator *navigator = m_pager ? Navigator::of(m_pager) : nullptr;
    // With no navigator the pager counts as uncovered; with one, only depth 0 lets it be seen.
    return !navigator || navigator->depth() == 0;
}

void BannerState::refreshSeen()
{
    const bool seen = computeSeen();
    if (seen == m_seen)
        return;
    m_seen = seen;
    // The rotation runs only while the banner can be seen.
    if (seen)
        m_rotation->start(m_turnEveryMs);
    else
        m_rotation->stop();
    emit seenChanged();
    onSeenChanged();
}

void BannerState::show(int page, int durationMs, bool step)
{
    m_page = page;
    emit pageChanged();
    emit scrollRequested(page, durationMs, step);
    onPageShown();
}

void BannerState::step(int delta)
{
    // Adding count() before the modulo keeps a backward step in range: with 4 pages, page 0 and
    // delta -1 give (0 - 1 + 4) % 4 = 3.
    show((m_page + delta + count()) % count(), stepMs, true);
    // The new page's button is where it will be shown once the frame that starts the step is drawn.
    afterNextFrame(m_pager ? m_pager->window() : nullptr, this, [this] { focusWatch(); });
}

bool BannerState::clampPage()
{
    // With no entries the upper bound is 0, so the page becomes 0; with 3 entries and page 5 it
    // becomes 2.
    const int clamped = std::clamp(m_page, 0, std::max(0, count() - 1));
    if (clamped == m_page)
        return false;
    show(clamped, 0, false);
    return true;
}

void BannerState::turn()
{
    // A tick while the viewer interacts, or with fewer than two pages, does nothing and leaves the
    // timer running.
    if (count() >= 2 && m_seen && !m_interacting)
        show((m_page + 1) % count(), turnMs, false);
}

void BannerState::focusWatch()
{
    QQuickItem *page = nullptr;
    // Asks the pager's itemAtIndex for the current page's delegate; page stays null when there is
    // no pager or the call returns nothing.
    if (m_pager)
        QMetaObject::invokeMethod(m_pager, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, m_page));
    if (auto *watch = page ? page->property("watchButton").value<QQuickItem *>() : nullptr)
        TvFocus::focus(watch);
}

} // namespace zelto
