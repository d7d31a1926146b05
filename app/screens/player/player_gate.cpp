#include "screens/player/player_gate.h"

#include "screens/player/player_screen_state.h"
#include "screens/player/screen_busy_dialog.h"
#include "screens/player/stream_slot.h"
#include "service/records/screen_busy.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/completion_signal.h"
#include "ui/intro/intro.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"
#include "ui/widgets/notices.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace zelto {

namespace {

const QUrl playerPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/player/PlayerScreen.qml"));

struct Gate {
    // Openings under way, the pages of their players included.
    int openings = 0;
    // The one of them whose player has not closed yet, which refuses others; 0 for none.
    int refusing = 0;
    int lastOpening = 0;
    std::shared_ptr<CompletionSignal> closing;
    QList<std::function<void()>> whenIdle;
    PlayerGate::IntroClip intro = PlayerGate::appIntro();
};

Gate &gate()
{
    static Gate process;
    return process;
}

void later(std::function<void()> action)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
}

QCoro::Task<void> waitForClosingPlayer()
{
    const std::shared_ptr<CompletionSignal> closing = gate().closing;
    if (!closing)
        co_return;
    try {
        co_await withTimeout(closing->wait(), PlayerGate::closingWaitMs);
    } catch (const TimeoutError &) {
        // A release that hangs must not keep the next player from opening.
    }
}

} // namespace

// Busy from the start of an opening to the end of its player's page, cleared on every way
// out. Other openings are refused only until its player closes: one started while the page
// is still going away waits for that player instead.
class PlayerGate::BusyGuard
{
public:
    BusyGuard() : m_opening(++gate().lastOpening)
    {
        ++gate().openings;
        gate().refusing = m_opening;
    }
    ~BusyGuard()
    {
        if (gate().refusing == m_opening)
            gate().refusing = 0;
        if (--gate().openings > 0)
            return;
        for (auto &action : std::exchange(gate().whenIdle, {}))
            later(std::move(action));
    }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    const int m_opening;
};

// The slot the gate claimed, until the player it opens takes it: an attempt that ends without
// one gives it back, and the next opening waits for that as it waits for a closing player, so
// that the release cannot overtake the next claim.
class PlayerGate::SlotHold
{
public:
    explicit SlotHold(AppState *app) : slot(std::make_unique<StreamSlot>(app)) {}
    ~SlotHold()
    {
        if (!slot)
            return;
        auto released = std::make_shared<CompletionSignal>();
        PlayerGate::setClosing(released);
        fireAndForget(firesWhenReleased(slot->release(), released));
    }
    SlotHold(const SlotHold &) = delete;
    SlotHold &operator=(const SlotHold &) = delete;

    std::unique_ptr<StreamSlot> slot;

private:
    static QCoro::Task<void> firesWhenReleased(SharedTask<void> release, std::shared_ptr<CompletionSignal> released)
    {
        co_await StreamSlot::awaitRelease(std::move(release));
        released->fire();
    }
};

bool PlayerGate::busy()
{
    return gate().openings > 0;
}

void PlayerGate::setClosing(std::shared_ptr<CompletionSignal> closing)
{
    gate().closing = std::move(closing);
    gate().refusing = 0;
}

void PlayerGate::whenIdle(std::function<void()> action)
{
    if (busy())
        gate().whenIdle.append(std::move(action));
    else
        later(std::move(action));
}

PlayerGate::IntroClip PlayerGate::appIntro()
{
    return {&Intro::due, &Intro::play};
}

void PlayerGate::setIntro(IntroClip intro)
{
    gate().intro = std::move(intro);
}

QCoro::Task<void> PlayerGate::open(QObject *context, Builder builder)
{
    if (gate().refusing != 0) {
        if (Notices *notices = Notices::of(context))
            notices->show(L::t(QStringLiteral("opening")), openingNoticeMs);
        co_return;
    }
    const BusyGuard guard;
    const QPointer<QObject> screen(context);
    co_await waitForClosingPlayer();
    if (!screen)
        co_return;
    PlayerScreen record = builder();
    const bool claimed = co_await claimSlot(screen, record.title);
    if (!claimed)
        co_return;
    SlotHold slot(AppScope::read());
    if (!screen)
        co_return;
    const IntroClip intro = gate().intro;
    if (intro.due(record.live)) {
        co_await intro.play(screen, record.live);
        if (!screen)
            co_return;
    }
    co_await show(screen, std::move(record), slot);
}

// True when the player may open: the slot is held, the viewer took one over, or the claim
// failed for another reason (that does not stop playback). A forced claim that fails for
// another reason passes its failure on.
QCoro::Task<bool> PlayerGate::claimSlot(QPointer<QObject> context, QString title)
{
    AppState *app = AppScope::read();
    if (!app)
        co_return true;
    std::optional<ScreenBusy> refused;
    try {
        co_await app->claimScreen(title);
    } catch (const ScreenBusy &busy) {
        refused = busy;
    } catch (...) {
        co_return true;
    }
    if (!refused)
        co_return true;
    if (!context)
        co_return false;
    const std::optional<bool> watchHere = co_await screenBusyDialog(context, *refused);
    app = AppScope::read();
    if (!watchHere.value_or(false) || !context || !app)
        co_return false;
    try {
        co_await app->claimScreen(title, true);
    } catch (const ScreenBusy &) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> PlayerGate::show(QPointer<QObject> context, PlayerScreen screen, SlotHold &slot)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    const std::unique_ptr<PlayerScreenState> player =
        std::make_unique<PlayerScreenState>(std::move(screen), std::move(slot.slot));
    QQmlEngine::setObjectOwnership(player.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("player"), QVariant::fromValue(player.get())}};
    co_await navigator->open(playerPage, properties);
}

} // namespace zelto
