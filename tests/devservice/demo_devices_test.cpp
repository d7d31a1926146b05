/*
 * Runs two or three full application states against one started demo service, each with in-memory
 * secure and preference stores, and checks what one device's actions make the service tell
 * another. A Device builds its state and runs init at construction, and watch then signs in, picks
 * the first usable line and enters the locked profile. The tests wait on the service log for each
 * device's realtime sign-in before acting. They then poll the other device's state, or the signals
 * recorded from it, with waitUntil.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "demo_fixture.h"

#include "settings/memory_preference_store.h"
#include "settings/secure_store.h"
#include "state/app_state.h"

#include <QSignalSpy>
#include <memory>

// Devices of the demo account, each the player's own application state with stores of its
// own, signing in, choosing the panel's line and a profile and meeting through the service.

namespace zelto::testing {
namespace {

using demo::DemoService;

class Device
{
public:
    explicit Device(const DemoService &demo)
    {
        AppState::Platform platform;
        platform.service = ServiceConfig(demo.serviceBase(), demo.credentials().accessToken);
        // Each device gets fresh memory stores, so nothing one device saves reaches another except
        // through the service.
        platform.secure = std::make_shared<MemorySecureStorage>();
        platform.preferences = std::make_shared<MemoryPreferenceStore>();
        platform.deviceLanguage = QStringLiteral("tr");
        state = std::make_unique<AppState>(std::move(platform));
        // init runs to its end before the constructor returns; awaitTask throws TaskDidNotFinish
        // if it outlasts the event bound.
        awaitTask(state->init());
    }

    // Signs in, picks the panel's line and enters the locked profile with its PIN.
    void watch(const DemoService &demo)
    {
        awaitTask(state->login(demo.credentials().login, demo.credentials().password));
        // An ASSERT inside this void method returns only from watch, not from the test, so the
        // test goes on after a failed assertion here.
        ASSERT_TRUE(state->needSubPick()) << "three usable lines ask for a choice";
        ASSERT_EQ(state->usableSubs().size(), 3);
        // The first usable line is expected to be the panel line, which the next assertion checks
        // by its id.
        state->pickSub(state->usableSubs().at(0));
        ASSERT_EQ(state->subId(), DemoService::xtreamLineId);
        const auto locked = std::find_if(state->profiles().begin(), state->profiles().end(),
                                         [&](const Profile &profile) { return profile.id == demo.lockedProfileId(); });
        ASSERT_NE(locked, state->profiles().end());
        awaitTask(state->selectProfile(*locked, demo.credentials().pin));
        ASSERT_TRUE(state->hasProfile());
    }

    std::unique_ptr<AppState> state;
};

class DemoDevicesTest : public DemoTest
{
protected:
    // Wraps waitFor with the event bound, taking any lambda through a std::function.
    static bool waitUntil(const std::function<bool()> &condition) { return waitFor(condition, eventBoundMs); }
};

TEST_F(DemoDevicesTest, AFavouriteAddedOnOneDeviceReachesTheOtherThroughTheSocket)
{
    Device living(demo);
    living.watch(demo);
    // The second device is created only after the first is seen on the socket, so each awaited log
    // line belongs to the device that has just signed in.
    ASSERT_TRUE(waitForLog("[realtime] device 0 signed in"));
    Device bedroom(demo);
    bedroom.watch(demo);
    ASSERT_TRUE(waitForLog("[realtime] device 1 signed in"));

    const QList<Item> channels = awaitTask(living.state->catalog()->allLive());
    ASSERT_EQ(channels.size(), 4);
    // toggleFav is expected to return true when the channel becomes a favourite. The other device
    // learns of it only through the service, so the wait polls that device's state.
    EXPECT_TRUE(living.state->toggleFav(channels[1]));
    ASSERT_TRUE(waitUntil([&] { return bedroom.state->isFav(channels[1]); }));
    EXPECT_EQ(bedroom.state->favourites().value(0).name, channels[1].name);
}

TEST_F(DemoDevicesTest, AThirdScreenIsBusyUntilItTakesTheOldestSlotWhichIsTold)
{
    Device first(demo);
    first.watch(demo);
    ASSERT_TRUE(waitForLog("[realtime] device 0 signed in"));
    Device second(demo);
    second.watch(demo);
    Device third(demo);
    third.watch(demo);
    // The spy is attached before any claim, so it records the kick that the forced claim later
    // causes.
    QSignalSpy firstEvents(first.state.get(), &AppState::event);

    awaitTask(first.state->claimScreen(QStringLiteral("Zelto Haber")));
    awaitTask(second.state->claimScreen(QStringLiteral("Gece Treni")));
    try {
        // With two screens already claimed, ScreenBusy must list both streams in claim order
        // together with the line's screen limit.
        awaitTask(third.state->claimScreen(QStringLiteral("Zelto Spor")));
        ADD_FAILURE() << "a third screen was let in";
    } catch (const ScreenBusy &busy) {
        EXPECT_EQ(busy.busy,
                  (QList<BusyStream>{{"Demo", "windows", "Zelto Haber"}, {"Demo", "windows", "Gece Treni"}}));
        EXPECT_EQ(busy.screens, DemoService::xtreamScreens);
    }
    // The second argument forces the claim. The first device, holding the oldest slot, must then
    // receive a screen_kick event carrying its own screen token.
    awaitTask(third.state->claimScreen(QStringLiteral("Zelto Spor"), true));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(firstEvents.begin(), firstEvents.end(), [&](const QList<QVariant> &event) {
            return event.at(0).toString() == "screen_kick" &&
                   event.at(1).toJsonObject().value("token").toString() == first.state->screenToken();
        });
    }));
}

} // namespace
} // namespace zelto::testing
