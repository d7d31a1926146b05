#pragma once

#include "playback/engine.h"
#include "support/completion_signal.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <memory>

namespace zelto::testing {

// A picture of one colour as the JPEG bytes that frame() gives.
QByteArray jpegOf(QColor colour);

// An engine without libmpv whose playback the test sets: position, duration, start, end and
// failure, and which records what the player asked of it.
class FakeEngine : public Engine
{
    Q_OBJECT
public:
    explicit FakeEngine(EngineKind kind) : Engine(kind) {}

    // The first picture of what was opened, at positionMs, playing.
    void startPlaying(qint64 positionMs, qint64 durationMs);
    // Plays on from positionMs (also away from the end).
    void moveTo(qint64 positionMs);
    void pauseHere();
    void reachTheEnd();
    // The stream fails before its first picture.
    void failToStart() { reportError(); }

    QStringList opened;
    std::optional<qint64> openedAt;
    QList<qint64> seeks;
    int stops = 0;
    // What tracks() gives; a selection moves the mark to the chosen id.
    EngineTracks trackLists{{{"1", "English", true}}, {{"off", "", true}}};
    // What frame() gives: the current picture as JPEG, or none.
    std::optional<QByteArray> frameJpeg;
    int framesTaken = 0;
    // While set and not fired, frame() waits for it.
    std::shared_ptr<CompletionSignal> frameHold;

    QCoro::Task<void> open(QString url, std::optional<qint64> startMs = std::nullopt) override;
    QCoro::Task<void> play() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> seek(qint64 positionMs) override;
    QCoro::Task<void> setRate(double rate) override;
    QCoro::Task<void> mute(bool muted) override;
    QCoro::Task<EngineTracks> tracks() override;
    QCoro::Task<void> selectAudio(QString id) override;
    QCoro::Task<void> selectSub(QString id) override;
    QCoro::Task<std::optional<QByteArray>> frame() override;
};

} // namespace zelto::testing
