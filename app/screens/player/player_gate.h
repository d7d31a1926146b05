#pragma once

#include "screens/player/player_screen.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class CompletionSignal;

// The one way into the full-screen player: one opening at a time, after the player that is
// still closing, with a stream slot claimed for the current line (offering to take one over
// when all are in use) and the intro clip when it is due. Process-wide.
class PlayerGate
{
public:
    using Builder = std::function<PlayerScreen()>;
    // The clip played before the player when it is due: the app's intro unless tests give
    // another.
    struct IntroClip {
        std::function<bool(bool live)> due;
        // Completes when the clip's page has closed.
        std::function<QCoro::Task<void>(QObject *context, bool live)> play;
    };
    static IntroClip appIntro();

    // Opens the player that builder describes on top of context (an item of the calling
    // screen) and completes when it has closed again, or when the attempt ended without one.
    // The builder is called at most once.
    static QCoro::Task<void> open(QObject *context, Builder builder);

    // An opening is under way or its player is still open.
    static bool busy();
    // Set by a closing player, after which a new opening is no longer refused: fires once it
    // has stopped its engine and its slot release ended, and the next opening waits for it.
    static void setClosing(std::shared_ptr<CompletionSignal> closing);
    // Runs action on a later turn of the event loop, once the gate is no longer busy.
    static void whenIdle(std::function<void()> action);
    static void setIntro(IntroClip intro);

    static constexpr int openingNoticeMs = 2000;
    static constexpr int closingWaitMs = 4000;

private:
    class BusyGuard;
    class SlotHold;
    static QCoro::Task<bool> claimSlot(QPointer<QObject> context, QString title);
    static QCoro::Task<void> show(QPointer<QObject> context, PlayerScreen screen, SlotHold &slot);
};

} // namespace zelto
