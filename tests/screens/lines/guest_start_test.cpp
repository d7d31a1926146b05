// The guest start from the sign-in screen: the line form's guest variant saves a first M3U
// line on this device, the app opens in guest mode with it, and a channel of the playlist
// plays in the real player (libmpv on the Xvfb display), opened through the player gate from a
// stand-in of the live list.
#include "../screen_test.h"
#include "common/wait_for.h"
#include "fakes/playlists/fake_playlist_server.h"
#include "playback/media_server.h"
#include "playback/mpv/mpv_player.h"
#include "playback/test_media.h"
#include "playback/zelto_engine.h"
#include "screens/player/player_gate.h"
#include "screens/player/player_screen_state.h"
#include "settings/memory_preference_store.h"
#include "settings/settings.h"
#include "settings/translations.h"

#include <QPointer>
#include <algorithm>
#include <vector>

using namespace zelto;
using namespace zelto::testing;

namespace {

const QByteArray liveListStandIn = "import QtQuick\nItem { objectName: \"liveListStandIn\" }";

class GuestStart : public ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        ScreenHarness::drawWithOpenGl();
        TestMedia::get();
    }

    void SetUp() override
    {
        PreferenceStore::setShared(settingsStore);
        awaitTask(Settings::load());
        awaitTask(Settings::setIntro(false)); // the channel opens at once, without the intro clip
        L::setLang(QStringLiteral("en"));
        PlayerScreenState::setPlatform({[this](EngineKind kind) {
                                            std::unique_ptr<Engine> made = Engine::create(kind);
                                            made->player()->setPropertyAsync("ao", QStringLiteral("null"));
                                            engines.push_back(made.get());
                                            return std::shared_ptr<Engine>(made.release(),
                                                                           [](Engine *e) { e->deleteLater(); });
                                        },
                                        ExternalPlayerProbe::system()});
    }

    void TearDown() override
    {
        // The player closes in fake time: the gate is free again and the closing player has let
        // go of its engine, which it does only once it has finished closing. Otherwise its wait
        // on this test's clock would hold up the next opening of the gate in this process.
        EXPECT_TRUE(advanceUntil([this] {
            if (PlayerScreenState *open = player())
                open->leave();
            return !PlayerGate::busy() &&
                   std::ranges::all_of(engines, [](const QPointer<Engine> &engine) { return engine.isNull(); });
        }));
        screen.reset();
        PlayerScreenState::setPlatform({});
        Settings::unload();
        PreferenceStore::setShared(nullptr);
    }

    PlayerScreenState *player() const
    {
        QQuickItem *page = screen ? screen->item(QStringLiteral("playerScreen")) : nullptr;
        return page ? page->property("player").value<PlayerScreenState *>() : nullptr;
    }
    bool playing() const
    {
        Engine *engine = player() ? player()->engine() : nullptr;
        return engine && engine->started() && engine->playing();
    }
    bool advanceUntil(const std::function<bool()> &condition)
    {
        return clock.advanceUntil(condition, 100, eventBoundMs);
    }

    std::shared_ptr<MemoryPreferenceStore> settingsStore = std::make_shared<MemoryPreferenceStore>();
    MediaServer media{TestMedia::get().folder()};
    FakePlaylistServer playlists;
    std::vector<QPointer<Engine>> engines; // every engine the players of this test made
};

TEST_F(GuestStart, AFirstM3uLineStartsGuestModeAndItsChannelPlays)
{
    const QUrl playlist = playlists.serve("/get.php", "#EXTM3U\n#EXTINF:-1 group-title=\"Haber\",Kanal 1\n" +
                                                          media.url(TestMedia::get().clipName()).toUtf8() + "\n");
    start();
    showApp();
    useTranslations();
    ASSERT_TRUE(shows("loginScreen"));
    clickOn("otherIptvButton");
    ASSERT_TRUE(shows("lineForm"));
    EXPECT_EQ(text("lineFormTitle"), "Use another IPTV");
    EXPECT_EQ(text("lineFormLead"), L::t("line_guest_lead"));
    EXPECT_EQ(text("lineSaveButton"), "Connect and watch");
    photograph("line-form-guest-en");

    clickOn("kindChip_m3u");
    type("lineServerField", playlist.toString());
    clickOn("lineSaveButton");
    ASSERT_TRUE(gone("lineForm"));
    ASSERT_TRUE(shows("shell")) << "the root view shows the app in guest mode";
    EXPECT_TRUE(state->guest());
    ASSERT_TRUE(state->sub());
    EXPECT_EQ(state->sub()->ext, "m3u");
    EXPECT_EQ(state->sub()->m3uUrl, playlist.toString());
    EXPECT_EQ(storedLocalLines().size(), 1) << "the line is kept on this device";
    EXPECT_EQ(requestsOf("/lines").size(), 0) << "nothing goes to the service";

    // The live list's part: the line's channels, the first one opened through the gate.
    const std::shared_ptr<Catalog> catalog = state->catalog();
    ASSERT_TRUE(catalog);
    const QList<Item> channels = awaitTask(catalog->allLive());
    ASSERT_EQ(channels.size(), 1);
    EXPECT_EQ(channels.first().name, "Kanal 1");
    RunningTask<QVariant> liveList = pushPage(liveListStandIn);
    ASSERT_TRUE(shows("liveListStandIn"));
    PlayerScreen channel;
    channel.title = channels.first().name;
    channel.url = catalog->liveUrl(channels.first().id);
    channel.live = true;
    channel.channels = channels;
    channel.urlOf = [catalog](const Item &item) { return catalog->liveUrl(item.id); };
    RunningTask<void> watching(PlayerGate::open(item("liveListStandIn"), [channel] { return channel; }));
    ASSERT_TRUE(waitFor([this] { return playing(); }, eventBoundMs));
    EXPECT_EQ(player()->zapping()->title(), "Kanal 1");
}

} // namespace
