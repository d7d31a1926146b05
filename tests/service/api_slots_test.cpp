/*
 * Tests how the API's screen calls hold, renew, free and lose a line's screen slot against the
 * fake service. The fixture makes an active line with one screen and a selected profile, so a
 * single claim fills the line. `refusal` turns a call into the `ScreenBusy` it throws, which lets
 * a test inspect the busy streams and the screen count. The remaining tests show which reply
 * shapes count as a refusal, and that a maintenance reply is passed to `onMaintenance` without
 * failing the call.
 */
#include "service_fixture.h"

#include <QSignalSpy>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Two distinct screen tokens, each standing for a separate device that competes for the same line.
const QString here = "aaaaaaaaaaaaaaaaaaaaaaaa";
const QString there = "bbbbbbbbbbbbbbbbbbbbbbbb";

class Slots : public ServiceTest
{
protected:
    // The line has exactly one screen, so one claim fills it. Selecting the profile without a PIN
    // yields the profile token that every screen call needs.
    Slots()
    {
        line = fake.addLine(account, QJsonObject{{"status", "active"}, {"screens", 1}});
        const qint64 profile = fake.addProfile(account, QJsonObject{{"name", "Ayşe"}});
        profileToken = awaitTask(api.selectProfile(tokens.user, profile, std::nullopt));
    }

    // Every call uses the fixture's line and the same title, so only the operation, the token and
    // the force flag vary between steps.
    QCoro::Task<void> slot(const QString &op, const QString &token, bool force = false)
    {
        return api.screen(tokens.user, profileToken, op, line, token, "Haber", force);
    }

    // The ScreenBusy a call fails with.
    ScreenBusy refusal(QCoro::Task<void> task)
    {
        // Only `ScreenBusy` is caught here, so any other exception escapes and fails the test on
        // its own.
        try {
            awaitTask(std::move(task));
        } catch (const ScreenBusy &busy) {
            return busy;
        }
        // If the call succeeds, the test records a failure and returns an empty refusal with -1
        // screens, so the caller's expectations mismatch instead of reading garbage.
        ADD_FAILURE() << "the slot call was not refused";
        return ScreenBusy({}, -1);
    }

    // Set by the constructor and reused by every `slot` call.
    qint64 line = 0;
    QString profileToken;
};

TEST_F(Slots, AClaimTakesAFreeSlotAndReleaseGivesItBack)
{
    // The claim records the selected profile's name, the device as `windows` and the given title.
    // `beat` then renews the slot and `release` leaves no claims behind.
    awaitTask(slot("claim", here));
    ASSERT_EQ(fake.screenClaims().size(), 1);
    EXPECT_EQ(fake.screenClaims()[0].profile, "Ayşe");
    EXPECT_EQ(fake.screenClaims()[0].device, "windows");
    EXPECT_EQ(fake.screenClaims()[0].title, "Haber");
    awaitTask(slot("beat", here));
    awaitTask(slot("release", here));
    EXPECT_TRUE(fake.screenClaims().isEmpty());
}

TEST_F(Slots, FullSlotsRefuseWithTheBusyStreamsAndForceTakesOneOver)
{
    // Another token already holds the line's only screen before our claim is made.
    fake.addScreenClaim({line, there, "Baba", "android", "Maç"});
    const ScreenBusy busy = refusal(slot("claim", here));
    EXPECT_EQ(busy.busy, (QList<BusyStream>{{"Baba", "android", "Maç"}}));
    EXPECT_EQ(busy.screens, 1);

    // The spy must exist before the forced claim to catch the kick. Argument 1 of the signal is
    // the token that lost its slot.
    QSignalSpy kicked(&fake, &FakeService::screenKicked);
    awaitTask(slot("claim", here, true));
    ASSERT_EQ(kicked.size(), 1);
    EXPECT_EQ(kicked[0][1].toString(), there);
    ASSERT_EQ(fake.screenClaims().size(), 1);
    EXPECT_EQ(fake.screenClaims()[0].token, here);

    // The device that lost its slot hears it at its next heartbeat.
    EXPECT_EQ(refusal(api.screen(tokens.user, profileToken, "beat", line, there, "Maç")).busy.size(), 1);
}

TEST_F(Slots, EveryAnswerButABusyRefusalCountsAsAccepted)
{
    // A `busyStreams` value of -1 means the call must succeed. Any other value is the size of the
    // busy list the refusal must carry.
    const struct {
        const char *name;
        ScriptedReply reply;
        qint64 busyStreams; // -1: accepted
        qint64 screens;
    } cases[] = {
        {"not JSON", ScriptedReply::text("<html>Bad gateway</html>", 502), -1, 0},
        {"invalid UTF-8", ScriptedReply::json("{\"ok\":false,\"busy\":[\"\xff\"]}"), -1, 0},
        {"refusal without a busy list", ScriptedReply::json(R"({"ok":false})"), -1, 0},
        {"service error", ScriptedReply::json(R"({"ok":false,"error":"x","message":"y"})", 500), -1, 0},
        {"ok that is not the literal false", ScriptedReply::json(R"({"ok":0,"busy":[{}]})"), -1, 0},
        {"busy list beside ok true", ScriptedReply::json(R"({"ok":true,"busy":[{}]})"), -1, 0},
        {"busy refusal", ScriptedReply::json(R"({"ok":false,"busy":[{"profile":"A","device":"tv","title":"T"}],
            "screens":2})"),
         1, 2},
        {"busy refusal without a count", ScriptedReply::json(R"({"ok":false,"busy":[]})"), 0, 1},
    };
    // Each case queues one scripted reply for the next POST `/screen`. The table shows that only
    // `ok` equal to literal `false` together with a `busy` array refuses the call, and that a
    // missing `screens` count reads as 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake.enqueue("POST", "/screen", c.reply);
        if (c.busyStreams < 0) {
            EXPECT_NO_THROW(awaitTask(slot("claim", here)));
        } else {
            const ScreenBusy busy = refusal(slot("claim", here));
            EXPECT_EQ(busy.busy.size(), c.busyStreams);
            EXPECT_EQ(busy.screens, c.screens);
        }
    }
}

TEST_F(Slots, AMaintenanceAnswerIsToldAndStillAccepted)
{
    // `told` counts only the calls whose title matches, so a wrong title leaves it at 0.
    int told = 0;
    api.onMaintenance = [&](const QString &title, const QString &) { told += title == "Bakım"; };
    // With the fake in maintenance mode, the claim must still complete without throwing.
    fake.setMaintenance(true, "Bakım", "Birazdan");
    EXPECT_NO_THROW(awaitTask(slot("claim", here)));
    EXPECT_EQ(told, 1);
}

} // namespace
