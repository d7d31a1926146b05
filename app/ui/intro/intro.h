#pragma once

#include <QString>

#include <qcorotask.h>

class QObject;

namespace zelto {

// The short branded clip that may come before playback. The player gate asks due() once it
// holds the stream slot and, when the clip is due, awaits play() before it opens the player.
class Intro
{
public:
    // Not while the setting "ui_intro" is off; before live channels only the first time in a
    // run; before every movie and episode otherwise.
    static bool due(bool live);
    // Plays the clip on a page of its own in the navigator of context's screen and completes
    // when the page has closed. A live clip counts as played at once, also when it is skipped
    // or fails. The page leaves the window in full screen for the player that follows.
    static QCoro::Task<void> play(QObject *context, bool live);

    // The clip that ships with the app, beside the app library.
    static QString clipPath();

private:
    static bool s_livePlayed;
};

} // namespace zelto
