/*
 * Works out what the seek bar shows from three sources that QML sets: the engine, the key seek and
 * the title's progress, whose heat it follows. Each setter drops the old connections, connects the
 * new source and re-sends the signals it affects. The shown position comes from the pointer's drag
 * first, then a pending key seek, then the engine; the played fraction, the texts, the bubble and
 * the preview box all follow from it. Pointer and keys change only the drag fraction or send
 * request signals, which the player acts on.
 */
#include "screens/player/seek/seek_bar_state.h"

#include "settings/settings.h"
#include "ui/tv/tv.h"

#include <cmath>

namespace zelto {

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString SeekBarState::fmt(qint64 ms)
{
    // Division truncates toward zero before the sign is dropped; e.g. 3725000 gives "1:02:05",
    // 65000 gives "01:05", and −1500 gives "00:01".
    const qint64 seconds = std::abs(ms / 1000);
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds = twoDigits(seconds % 3600 / 60) + u':' + twoDigits(seconds % 60);
    return hours == 0 ? minutesAndSeconds : QString::number(hours) + u':' + minutesAndSeconds;
}

double SeekBarState::boxX(double fraction, double width, double boxWidth)
{
    // E.g. a box of 80 on a bar of 400: fraction 0.1 gives 40 − 40 = 0, fraction 0.95 gives 340,
    // held at 320 so the box stays inside.
    if (width < boxWidth)
        return 0;
    return std::clamp(fraction * width - boxWidth / 2, 0.0, width - boxWidth);
}

SeekBarState::SeekBarState(QObject *parent) : QObject(parent) {}

// The bar shows the position, the duration and the buffered end.
void SeekBarState::setEngine(Engine *engine)
{
    if (engine == m_engine)
        return;
    // Only the stored connections are cut, leaving any others between the engine and this bar.
    for (const auto &connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engine = engine;
    m_engineConnections.clear();
    if (engine) {
        // A duration change moves both the place and the buffered fraction, so it is wired to
        // both.
        m_engineConnections = {connect(engine, &Engine::positionChanged, this, &SeekBarState::onTime),
                               connect(engine, &Engine::durationChanged, this, &SeekBarState::onTime),
                               connect(engine, &Engine::durationChanged, this, &SeekBarState::bufferedChanged),
                               connect(engine, &Engine::bufferingChanged, this, &SeekBarState::bufferedChanged)};
    }
    emit engineChanged();
    // The place and buffer are re-sent even when the engine became null, so the bar falls back to
    // zeros.
    onTime();
    emit bufferedChanged();
}

void SeekBarState::setKeySeek(KeySeek *keySeek)
{
    if (keySeek == m_keySeek)
        return;
    disconnect(m_keySeekConnection);
    m_keySeek = keySeek;
    if (keySeek)
        m_keySeekConnection = connect(keySeek, &KeySeek::changed, this, &SeekBarState::onSeeking);
    emit keySeekChanged();
    // Also updates the stored seeking flag for the new key seek's state.
    onSeeking();
}

// The heat comes once the player has started, after its views.
void SeekBarState::setProgress(TitleProgress *progress)
{
    if (progress == m_progress)
        return;
    disconnect(m_progressConnection);
    m_progress = progress;
    if (progress)
        m_progressConnection = connect(progress, &TitleProgress::heatChanged, this, &SeekBarState::followHeat);
    emit progressChanged();
    followHeat();
}

void SeekBarState::followHeat()
{
    for (const auto &connection : std::as_const(m_heatConnections))
        disconnect(connection);
    // Read anew on each heatChanged, since the progress makes its heat only when the player
    // starts.
    m_heat = m_progress ? m_progress->heat() : nullptr;
    m_heatConnections.clear();
    if (m_heat)
        m_heatConnections = {connect(m_heat, &SeekHeat::pictureAdded, this, &SeekBarState::previewChanged)};
    emit heatLineChanged();
    emit previewChanged();
}

void SeekBarState::onTime()
{
    emit placeChanged();
    // The preview depends on time only while seeking; otherwise it is empty anyway.
    if (seeking())
        emit previewChanged();
}

// What the key seek or the pointer changed: the place, the preview at it, and whether a seek
// shows at all when that came or went.
void SeekBarState::onSeeking()
{
    emit placeChanged();
    emit previewChanged();
    const bool now = seeking();
    // seekingChanged is sent only when the flag flips, not on each move of the target.
    if (std::exchange(m_seeking, now) != now)
        emit seekingChanged();
}

QList<qreal> SeekBarState::heatLine() const
{
    return m_heat ? m_heat->heatLine() : QList<qreal>{};
}

double SeekBarState::previewWidth()
{
    return tvMode() ? 224 : 176;
}

SeekHeat::Preview SeekBarState::preview() const
{
    // Empty unless there is a heat and a seek is shown.
    return m_heat && seeking() ? m_heat->previewAt(playedFraction()) : SeekHeat::Preview{};
}

bool SeekBarState::previewShown() const
{
    const SeekHeat::Preview shown = preview();
    // Either a grabbed frame or a thumbnail address is enough to show the box.
    return !shown.picture.isNull() || !shown.address.isEmpty();
}

void SeekBarState::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit widthChanged();
    // The width moves the bubble and the preview box, which hang on the place signal.
    emit placeChanged();
}

qint64 SeekBarState::duration() const
{
    return m_engine ? m_engine->duration() : 0;
}

qint64 SeekBarState::shownPosition() const
{
    const qint64 total = duration();
    // A drag wins over a pending key seek; e.g. 0.25 of 7200000 ms shows 1800000.
    if (m_dragFraction && total >= 1)
        return std::llround(*m_dragFraction * double(total));
    if (m_keySeek && m_keySeek->pending())
        return m_keySeek->target();
    return m_engine ? m_engine->position() : 0;
}

double SeekBarState::playedFraction() const
{
    const qint64 total = duration();
    // A zero or unknown duration gives 0 instead of dividing by it.
    return total < 1 ? 0 : std::clamp(double(shownPosition()) / double(total), 0.0, 1.0);
}

double SeekBarState::bufferedFraction() const
{
    const qint64 total = duration();
    // The buffered end is taken as a share of the duration, clamped to 0..1.
    return total < 1 || !m_engine ? 0 : std::clamp(double(m_engine->buffer()) / double(total), 0.0, 1.0);
}

bool SeekBarState::seeking() const
{
    return m_dragFraction.has_value() || (m_keySeek && m_keySeek->pending());
}

QString SeekBarState::remainingText() const
{
    const qint64 total = duration();
    if (total < 1)
        return QStringLiteral("--:--");
    // Never below zero; a shown position past the duration reads "-00:00".
    return u'-' + fmt(std::max<qint64>(0, total - shownPosition()));
}

// A bar without width has no fraction to point at.
void SeekBarState::point(double x)
{
    if (m_width <= 0)
        return;
    // A pointer off the bar is held to its ends; e.g. x = −10 gives 0.
    m_dragFraction = std::clamp(x / m_width, 0.0, 1.0);
    onSeeking();
}

void SeekBarState::press(double x)
{
    // A press only points; a drag also keeps the controls up.
    point(x);
}

void SeekBarState::drag(double x)
{
    // Checked here too, so no poke is sent for a drag that point would ignore.
    if (m_width <= 0)
        return;
    emit pokeWanted();
    point(x);
}

void SeekBarState::release()
{
    // Cleared first so the bar stops seeking before the request goes out.
    const std::optional<double> fraction = std::exchange(m_dragFraction, std::nullopt);
    if (!fraction)
        return;
    onSeeking();
    const qint64 total = duration();
    // With no duration the drag ends without a seek.
    if (total > 0)
        emit seekWanted(std::llround(*fraction * double(total)));
}

void SeekBarState::cancel()
{
    // Ends the drag with no seek; nothing is sent when no drag was on.
    if (!std::exchange(m_dragFraction, std::nullopt))
        return;
    onSeeking();
}

bool SeekBarState::key(int key, bool autoRepeat)
{
    if (isOk(key)) {
        // Holding OK toggles once; its repeats are used but do nothing.
        if (!autoRepeat)
            emit toggleWanted();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Repeats of Left or Right keep nudging, and the key seek sums them.
        emit nudgeWanted(key == Qt::Key_Left ? -Settings::seekStep() : Settings::seekStep());
        return true;
    }
    // Other keys, Up and Down among them, are left to the controls.
    return false;
}

} // namespace zelto
