/*
 * Registers the fixture's own in-memory preference store as the shared one on construction. On
 * destruction it unloads the settings before unregistering the store, so no test sees another
 * test's values or loaded state.
 */
#pragma once

#include "settings/memory_preference_store.h"
#include "settings/settings.h"

#include "common/fake_clock.h"
#include "common/task_wait.h"

#include <gtest/gtest.h>

// Settings over a fresh in-memory store, in fake time; every test starts unloaded.
class SettingsFixture : public ::testing::Test
{
protected:
    SettingsFixture() { zelto::PreferenceStore::setShared(prefs); }
    ~SettingsFixture() override
    {
        zelto::Settings::unload();
        zelto::PreferenceStore::setShared(nullptr);
    }

    void load() { zelto::testing::awaitTask(zelto::Settings::load()); }

    zelto::testing::FakeClock clock;
    std::shared_ptr<zelto::MemoryPreferenceStore> prefs = std::make_shared<zelto::MemoryPreferenceStore>();
};
