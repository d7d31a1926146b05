/*
 * Builds and tears down real engines for each test. SetUp installs a fresh memory preference store
 * as the shared one, loads settings, selects English and serves the test media folder. makeEngine
 * creates an engine with null audio output and, by default, a software view, and keeps both in
 * m_playbacks so that viewOf and attachView can find them by the engine's address. TearDown
 * releases every engine before it drops the server, the settings and the shared store.
 */
#include "engine_fixture.h"
#include "common/event_bound.h"
#include "common/wait_for.h"

#include "common/task_wait.h"
#include "playback/mpv/mpv_player.h"
#include "settings/translations.h"

#include <QPointer>
#include <QTest>

namespace zelto::testing {

void EngineFixture::SetUpTestSuite()
{
    TestMedia::get();
}

void EngineFixture::SetUp()
{
    m_store = std::make_shared<MemoryPreferenceStore>();
    PreferenceStore::setShared(m_store);
    awaitTask(Settings::load());
    L::setLang(QStringLiteral("en"));
    m_server = std::make_unique<MediaServer>(TestMedia::get().folder());
}

void EngineFixture::TearDown()
{
    for (Playback &playback : m_playbacks)
        release(*playback.engine);
    m_playbacks.clear();
    m_server.reset();
    Settings::unload();
    PreferenceStore::setShared(nullptr);
}

Engine &EngineFixture::makeEngine(EngineKind kind, bool withView)
{
    Playback playback{Engine::create(kind), nullptr};
    playback.engine->player()->setPropertyAsync("ao", QStringLiteral("null"));
    if (withView)
        playback.view = std::make_unique<SoftwareView>(playback.engine->player());
    m_playbacks.push_back(std::move(playback));
    return *m_playbacks.back().engine;
}

SoftwareView *EngineFixture::viewOf(const Engine &engine) const
{
    for (const Playback &playback : m_playbacks) {
        if (playback.engine.get() == &engine)
            return playback.view.get();
    }
    return nullptr;
}

void EngineFixture::attachView(Engine &engine)
{
    for (Playback &playback : m_playbacks) {
        if (playback.engine.get() == &engine)
            playback.view = std::make_unique<SoftwareView>(engine.player());
    }
}

void EngineFixture::release(Engine &engine)
{
    // A QPointer becomes null when the player object is destroyed, so the wait below can poll for
    // the destruction without holding a dangling pointer.
    const QPointer<MpvPlayer> player = engine.player();
    engine.dispose();
    if (!waitFor([&] { return player.isNull(); }, eventBoundMs))
        ADD_FAILURE() << "the player of a disposed engine stayed";
}

} // namespace zelto::testing
