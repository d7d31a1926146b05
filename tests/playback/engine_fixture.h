#pragma once

#include "media_server.h"
#include "playback/zelto_engine.h"
#include "settings/memory_preference_store.h"
#include "software_view.h"
#include "test_media.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zelto::testing {

// Engines over real libmpv with headless views, on the media of TestMedia served from
// loopback, with settings over a memory store.
class EngineFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // An engine of kind whose player already has a view. The test machine has no sound card,
    // so audio goes nowhere.
    Engine &makeEngine(EngineKind kind = EngineKind::zelto, bool withView = true);
    SoftwareView *viewOf(const Engine &engine) const;
    void attachView(Engine &engine);
    // Disposes the engine and waits until its player is gone.
    void release(Engine &engine);

    QString url(const QString &name) const { return m_server->url(name); }
    MediaServer &server() { return *m_server; }
    std::shared_ptr<MemoryPreferenceStore> store() const { return m_store; }

private:
    struct Playback {
        std::unique_ptr<Engine> engine;
        std::unique_ptr<SoftwareView> view;
    };

    std::shared_ptr<MemoryPreferenceStore> m_store;
    std::unique_ptr<MediaServer> m_server;
    std::vector<Playback> m_playbacks;
};

} // namespace zelto::testing
