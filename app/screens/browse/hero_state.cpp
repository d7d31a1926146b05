#include "screens/browse/hero_state.h"

#include "engine/app_lifecycle.h"
#include "playback/mpv/mpv_player.h"
#include "screens/detail/open_detail.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "sources/catalog_names.h"
#include "state/app_state.h"
#include "state/item_list_model.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"

#include <QQuickWindow>
#include <algorithm>

namespace zelto {

HeroState::HeroState(QObject *parent)
    : QObject(parent), m_rotation(makeTimer()), m_clipTick(makeTimer()), m_sound(Settings::previewSound())
{
    m_rotation->setSingleShot(false);
    connect(m_rotation.get(), &Timer::timeout, this, &HeroState::turn);
    m_rotation->start(turnEveryMs);
    m_clipTick->setSingleShot(false);
    connect(m_clipTick.get(), &Timer::timeout, this, [this] {
        refreshSeen();
        syncClip();
    });
    m_clipTick->start(clipTickMs);
    followLifecycle(AppScope::read());
    connect(L::instance(), &L::langChanged, this, &HeroState::labelsChanged);
    connect(&m_inView, &ItemInView::inViewChanged, this, &HeroState::refreshSeen);
}

HeroState::~HeroState()
{
    m_rotation.reset();
    m_clipTick.reset();
}

void HeroState::followLifecycle(AppState *state)
{
    AppLifecycle *lifecycle = state ? state->lifecycle() : nullptr;
    if (!lifecycle)
        return;
    const auto away = [this] {
        m_resumed = false;
        refreshSeen();
    };
    connect(lifecycle, &AppLifecycle::resumed, this, [this] {
        m_resumed = true;
        refreshSeen();
    });
    connect(lifecycle, &AppLifecycle::paused, this, away);
    connect(lifecycle, &AppLifecycle::hidden, this, away);
}

void HeroState::setEntries(ItemListModel *entries)
{
    if (entries == m_entries)
        return;
    for (const auto &watch : std::as_const(m_entryWatch))
        disconnect(watch);
    m_entryWatch.clear();
    m_entries = entries;
    if (m_entries) {
        m_entryWatch = {connect(m_entries, &ListModel::countChanged, this, &HeroState::clampPage),
                        connect(m_entries, &QAbstractItemModel::modelReset, this, &HeroState::clampPage)};
    }
    emit entriesChanged();
    clampPage();
}

int HeroState::count() const
{
    return m_entries ? m_entries->count() : 0;
}

void HeroState::setInteracting(bool interacting)
{
    if (interacting == m_interacting)
        return;
    m_interacting = interacting;
    emit interactingChanged();
}

void HeroState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    refreshSeen();
}

void HeroState::setPager(QQuickItem *pager)
{
    if (pager == m_pager)
        return;
    m_pager = pager;
    m_inView.setItem(pager);
    emit pagerChanged();
}

QString HeroState::movieLabel() const
{
    return upperIn(L::t(QStringLiteral("film")), L::lang());
}

QString HeroState::showLabel() const
{
    return upperIn(L::t(QStringLiteral("show")), L::lang());
}

void HeroState::start()
{
    m_started = true;
    refreshSeen();
}

bool HeroState::key(int key, bool autoRepeat, const QString &focused)
{
    if (autoRepeat || count() < 2)
        return false;
    const bool forward = key == Qt::Key_Right &&
                         (focused == QLatin1String("sound") || (focused == QLatin1String("details") && !m_clipShown));
    const bool back = key == Qt::Key_Left && focused == QLatin1String("watch") && m_page >= 1;
    if (!forward && !back)
        return false;
    // The focus waits in the banner while the buttons of the old page stop taking it.
    if (QQuickItem *focused = m_pager && m_pager->window() ? m_pager->window()->activeFocusItem() : nullptr)
        focused->setFocus(false);
    show((m_page + (forward ? 1 : -1) + count()) % count(), stepMs, true);
    focusWatchAfterFrame();
    return true;
}

void HeroState::swipedTo(int page)
{
    if (page >= 0 && page < count() && page != m_page)
        show(page, 0, false);
}

void HeroState::open(int page, QQuickItem *from)
{
    if (page < 0 || page >= count())
        return;
    fireAndForget(openHero(from, m_entries->rowAt(page).item));
}

void HeroState::toggleSound()
{
    m_sound = !m_sound;
    emit soundChanged();
    if (m_player)
        m_player->setSound(m_sound);
}

bool HeroState::computeSeen() const
{
    if (!m_started || !m_shown || !m_resumed || !m_inView.inView())
        return false;
    const Navigator *navigator = m_pager ? Navigator::of(m_pager) : nullptr;
    return !navigator || navigator->depth() == 0;
}

void HeroState::refreshSeen()
{
    const bool seen = computeSeen();
    if (seen == m_seen)
        return;
    m_seen = seen;
    emit seenChanged();
    syncClip();
}

void HeroState::syncClip()
{
    if (!seen() || !Settings::previews()) {
        stopClip();
        return;
    }
    if (m_clipIndex == m_page || m_page >= count())
        return;
    stopClip();
    m_clipIndex = m_page;
    emit clipChanged();
    const Item entry = m_entries->rowAt(m_page).item;
    if (entry.kind != Kind::live)
        fireAndForget(startClip(m_page, entry));
}

QCoro::Task<void> HeroState::startClip(int page, Item entry)
{
    AppState *state = AppScope::read();
    if (!state)
        co_return;
    QPointer<HeroState> self(this);
    const std::optional<QString> clip = co_await state->clipFor(entry);
    if (!self || !clip || m_clipIndex != page || !seen())
        co_return;
    makePlayer();
    m_player->play(*clip, m_sound);
}

void HeroState::makePlayer()
{
    if (m_player)
        return;
    m_player = PreviewPlayer::create(Settings::hwdec());
    connect(m_player.get(), &PreviewPlayer::pictureStarted, this, &HeroState::onPicture);
    emit previewPlayerChanged();
}

void HeroState::onPicture()
{
    if (m_clipIndex != m_page || m_clipShown)
        return;
    fireAndForget(Settings::hwWatch());
    m_clipShown = true;
    emit clipChanged();
}

void HeroState::stopClip()
{
    if (m_clipIndex < 0 && !m_clipShown)
        return;
    m_clipIndex = -1;
    if (m_player)
        m_player->stop();
    m_clipShown = false;
    emit clipChanged();
}

void HeroState::turn()
{
    refreshSeen();
    if (count() >= 2 && m_seen && !m_interacting)
        show((m_page + 1) % count(), turnMs, false);
}

void HeroState::show(int page, int durationMs, bool step)
{
    m_page = page;
    emit pageChanged();
    emit scrollRequested(page, durationMs, step);
    syncClip();
}

void HeroState::clampPage()
{
    const int clamped = std::clamp(m_page, 0, std::max(0, count() - 1));
    if (clamped != m_page)
        show(clamped, 0, false);
}

void HeroState::focusWatchAfterFrame()
{
    QQuickWindow *window = m_pager ? m_pager->window() : nullptr;
    if (!window)
        return;
    // The new page's button is where it will be shown once the frame that starts the step is drawn.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(window, &QQuickWindow::afterAnimating, this, [this, once] {
        disconnect(*once);
        QQuickItem *page = nullptr;
        if (m_pager)
            QMetaObject::invokeMethod(m_pager, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, m_page));
        if (auto *watch = page ? page->property("watchButton").value<QQuickItem *>() : nullptr)
            watch->forceActiveFocus(Qt::TabFocusReason);
    });
    window->update();
}

} // namespace zelto
