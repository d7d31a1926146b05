#pragma once

#include "channel_line_fixture.h"
#include "screens_on_state_test.h"

namespace zelto::testing {

// The live screens in the real QML module on the Xvfb display, over the state with a profile
// on a fake panel's line, with fake engines behind the player the gate opens and the
// multi-view's tiles.
class LiveScreenTest : public ScreensOnStateTest<ChannelLineTest>
{
protected:
    explicit LiveScreenTest(bool tv = false);

    void SetUp() override;
    void TearDown() override;

    // Enters the profile and shows the live tab as the home page.
    QQuickItem *openTab(QSize size = {1280, 720});
    // Shows the live tab over the state as it is.
    QQuickItem *showTab(QSize size = {1280, 720});
    // Requests of the panel for the channels of one category.
    int categoryRequests(const QString &categoryId) const;
};

} // namespace zelto::testing
