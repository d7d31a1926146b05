// The screen stays awake while any video view claims it, and only the first claim and the last
// release reach the platform.
#include "engine/wake_lock.h"
#include "playback/video/screen_awake.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zelto;

namespace {

class RecordingLock : public WakeLock
{
public:
    void setHeld(bool held) override { calls.push_back(held); }
    std::vector<bool> calls;
};

class ScreenAwakeTest : public ::testing::Test
{
protected:
    void SetUp() override { ScreenAwake::setLock(lock); }
    void TearDown() override { ScreenAwake::setLock(nullptr); }

    std::shared_ptr<RecordingLock> lock = std::make_shared<RecordingLock>();
};

TEST_F(ScreenAwakeTest, HeldFromTheFirstClaimToTheLastRelease)
{
    ScreenAwake first;
    auto second = std::make_unique<ScreenAwake>();
    first.setHeld(true);
    second->setHeld(true);
    first.setHeld(true); // a second claim of the same view counts once
    first.setHeld(false);
    EXPECT_EQ(lock->calls, (std::vector<bool>{true}));
    second.reset(); // a view that goes away lets go
    EXPECT_EQ(lock->calls, (std::vector<bool>{true, false}));
}

TEST_F(ScreenAwakeTest, ALockGivenLaterTakesOverTheClaims)
{
    ScreenAwake view;
    ScreenAwake::setLock(nullptr);
    view.setHeld(true);
    auto later = std::make_shared<RecordingLock>();
    ScreenAwake::setLock(later);
    EXPECT_EQ(later->calls, (std::vector<bool>{true}));
    view.setHeld(false);
    EXPECT_EQ(later->calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(lock->calls.empty());
}

} // namespace
