/*
 * Plays the preview clip of the banner's current page. The entries model supplies the pages, and
 * the base class turns them and decides whether the banner is seen. A repeating tick and the
 * lifecycle signals keep that seen state current and feed it into syncClip. syncClip stops any old
 * clip, records the page as the clip index and asks the state for the page's clip asynchronously.
 * The player is made on the first play and then kept. A clip counts as shown only once the player
 * reports a picture while its page is still current, and every late answer is checked against the
 * clip index so a page turned meanwhile drops it.
 */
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
#include "ui/root/app_scope.h"

#include <QQuickWindow>

namespace zelto {

// Sound starts from the stored setting; toggleSound later changes only this banner's copy. On each
// tick, seen is recomputed before syncClip, so the clip follows what holds at that moment, such as
// a page pushed over the banner.
HeroState::HeroState(QObject *parent)
    : BannerState(turnEveryMs, parent), m_clipTick(makeTimer()), m_sound(Settings::previewSound())
{
    m_clipTick->setSingleShot(false);
    connect(m_clipTick.get(), &Timer::timeout, this, [this] {
        refreshSeen();
        syncClip();
    });
    m_clipTick->start(clipTickMs);
    followLifecycle(AppScope::read());
    connect(L::instance(), &L::langChanged, this, &HeroState::labelsChanged);
}

// The timer is released ahead of the player, which member destruction would otherwise release
// first.
HeroState::~HeroState()
{
    m_clipTick.reset();
}

// Without a lifecycle the banner stays resumed, since m_resumed starts true. Paused and hidden
// both clear it and resumed sets it, each recomputing seen at once instead of waiting for the next
// tick.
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

// The old model's connections are cut first, so a replaced model no longer clamps this banner. The
// new model's count changes and resets clamp the page so it stays in range as entries come and go.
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
    // Auto-repeat and a single page never step. Right steps only from sound, or from details while
    // no clip picture shows; left steps only from watch and past the first page. For example, Left
    // on watch at page 0 returns false and the key is not consumed.
    if (autoRepeat || count() < 2)
        return false;
    const bool forward = key == Qt::Key_Right &&
                         (focused == QLatin1String("sound") || (focused == QLatin1String("details") && !m_clipShown));
    const bool back = key == Qt::Key_Left && focused == QLatin1String("watch") && page() >= 1;
    if (!forward && !back)
        return false;
    // The focus waits in the banner while the buttons of the old page stop taking it.
    if (QQuickItem *focused = pager() && pager()->window() ? pager()->window()->activeFocusItem() : nullptr)
        focused->setFocus(false);
    step(forward ? 1 : -1);
    return true;
}

void HeroState::open(int page, QQuickItem *from)
{
    // An out-of-range page, such as an index kept after the model shrank, opens nothing.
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
    return m_started && m_resumed && BannerState::computeSeen();
}

void HeroState::syncClip()
{
    // With previews off or the banner unseen, any clip stops. The page that already holds the clip
    // index keeps its clip, and a page past the count changes nothing.
    if (!seen() || !Settings::previews()) {
        stopClip();
        return;
    }
    if (m_clipIndex == page() || page() >= count())
        return;
    stopClip();
    m_clipIndex = page();
    emit clipChanged();
    const Item entry = m_entries->rowAt(page()).item;
    // A live entry gets a clip index but no clip, so its page never shows a picture.
    if (entry.kind != Kind::live)
        fireAndForget(startClip(page(), entry));
}

// clipFor may finish after the page turned or the banner left view, so the object guard, the clip
// index and seen are all checked again before playing. An empty answer plays nothing.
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
    // The player takes the hardware decoding setting at the moment of its creation;
    // previewPlayerChanged lets the view attach to it.
    m_player = PreviewPlayer::create(Settings::hwdec());
    connect(m_player.get(), &PreviewPlayer::pictureStarted, this, &HeroState::onPicture);
    emit previewPlayerChanged();
}

void HeroState::onPicture()
{
    // A picture for a page that is no longer current, or a second picture for the same clip, is
    // ignored.
    if (m_clipIndex != page() || m_clipShown)
        return;
    fireAndForget(Settings::hwWatch());
    m_clipShown = true;
    emit clipChanged();
}

void HeroState::stopClip()
{
    // Nothing is playing, so no stop command and no signal are sent. Otherwise the index and shown
    // flag are reset so the next syncClip starts afresh.
    if (m_clipIndex < 0 && !m_clipShown)
        return;
    m_clipIndex = -1;
    if (m_player)
        m_player->stop();
    m_clipShown = false;
    emit clipChanged();
}

} // namespace zelto
