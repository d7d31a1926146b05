#pragma once

#include "screens/browse/preview_player.h"

#include <QStringList>

namespace zelto::testing {

// A preview player without libmpv: it records what it is asked to play and draws its first
// picture when the test says so.
class FakePreviewPlayer : public PreviewPlayer
{
    Q_OBJECT
public:
    MpvPlayer *player() const override { return nullptr; }
    void play(const QString &url, bool sound) override
    {
        played.append(url);
        playing = true;
        this->sound = sound;
    }
    void stop() override
    {
        playing = false;
        ++stops;
    }
    void setSound(bool on) override { sound = on; }
    void drawPicture() { emit pictureStarted(); }

    QStringList played;
    bool playing = false;
    bool sound = false;
    int stops = 0;
};

} // namespace zelto::testing
