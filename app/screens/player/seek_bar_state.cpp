/*
 * Works out what the seek bar shows from one player screen state. setPlayer connects the player's
 * changed signal to the heat and to the bar, and its engineChanged signal to followEngine;
 * followEngine and followHeat read the engine and heat from the player and connect their signals.
 * Every change ends in the single changed signal that all shown properties share. Pointer and keys
 * call the player's poke, seekTo, toggle and nudge directly.
 */
#include "screens/player/seek_bar_state.h"

#include "screens/player/player_screen_state.h"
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
    // Seconds are truncated toward zero before the sign goes; e.g. 7384000 gives "2:03:04" and
    // 59999 gives "00:59".
    const qint64 seconds = std::abs(ms / 1000);
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds = twoDigits(seconds % 3600 / 60) + u':' + twoDigits(seconds % 60);
    return hours == 0 ? minutesAndSeconds : QString::number(hours) + u':' + minutesAndSeconds;
}

double SeekBarState::boxX(double fraction, double width, double boxWidth)
{
    // E.g. a box of 176 on a bar of 600: fraction 0.5 gives 300 − 88 = 212, fraction 0.02 gives
    // −76, held at 0.
    if (width < boxWidth)
        return 0;
    return std::clamp(fraction * width - boxWidth / 2, 0.0, width - boxWidth);
}

SeekBarState::SeekBarState(QObject *parent) : QObject(parent) {}

void SeekBarState::setPlayer(PlayerScreenState *player)
{
    if (player == m_player)
        return;
    // Cuts every connection from the old player to this bar.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player) {
        connect(player, &PlayerScreenState::changed, this, &SeekBarState::followHeat);
        connect(player, &PlayerScreenState::changed, this, &SeekBarState::changed);
        connect(player, &PlayerScreenState::engineChanged, this, &SeekBarState::followEngine);
    }
    // The heat and engine are followed before playerChanged, so the new player's values are ready
    // when it is announced.
    followHeat();
    followEngine();
    emit playerChanged();
}

void SeekBarState::followEngine()
{
    for (const auto &connection : std::as_const(m_engineConnections))
        disconnect(connection);
    // The engine is read anew from the player each time it reports a new one.
    m_engineConnections.clear();
    m_engine = m_player ? m_player->engine() : nullptr;
    // The bar shows the position, the duration and the buffered end.
    if (m_engine)
        for (const auto signal : {&Engine::positionChanged, &Engine::durationChanged, &Engine::bufferingChanged})
            m_engineConnections.append(connect(m_engine, signal, this, &SeekBarState::changed));
    // Sent even without an engine, so the bar falls back to zeros.
    emit changed();
}

// The player makes its heat when it starts, after its views.
void SeekBarState::followHeat()
{
    SeekHeat *heat = m_player ? m_player->heat() : nullptr;
    // The player's changed signal comes often; an unchanged heat keeps its connections.
    if (heat == m_heat)
        return;
    for (const auto &connection : std::as_const(m_heatConnections))
        disconnect(connection);
    m_heat = heat;
    m_heatConnections.clear();
    // loaded brings the curve, pictureAdded the thumbnails.
    if (heat)
        m_heatConnections = {connect(heat, &SeekHeat::loaded, this, &SeekBarState::changed),
                             connect(heat, &SeekHeat::pictureAdded, this, &SeekBarState::changed)};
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
    emit changed();
}

qint64 SeekBarState::duration() const
{
    return m_engine ? m_engine->duration() : 0;
}

qint64 SeekBarState::shownPosition() const
{
    const qint64 total = duration();
    // A drag wins over the player's pending seek; e.g. 0.5 of 3600000 ms shows 1800000.
    if (m_dragFraction && total >= 1)
        return std::llround(*m_dragFraction * double(total));
    if (m_player && m_player->seeking())
        return m_player->pendingSeek();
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
    return total < 1 || !m_engine ? 0 : std::clamp(double(m_engine->buffer()) / double(total), 0.0, 1.0);
}

bool SeekBarState::seeking() const
{
    return m_dragFraction.has_value() || (m_player && m_player->seeking());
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
    // A pointer off the bar is held to its ends; e.g. x = 650 on a bar of 600 gives 1.
    m_dragFraction = std::clamp(x / m_width, 0.0, 1.0);
    emit changed();
}

void SeekBarState::press(double x)
{
    point(x);
}

void SeekBarState::drag(double x)
{
    // Checked here too, so the player is not poked for a drag that point would ignore.
    if (m_width <= 0)
        return;
    if (m_player)
        m_player->poke(false);
    point(x);
}

void SeekBarState::release()
{
    // Cleared first so the bar stops seeking before the player seeks.
    const std::optional<double> fraction = std::exchange(m_dragFraction, std::nullopt);
    if (!fraction)
        return;
    emit changed();
    const qint64 total = duration();
    // Without a player or a duration the drag ends with no seek.
    if (total > 0 && m_player)
        m_player->seekTo(std::llround(*fraction * double(total)));
}

void SeekBarState::cancel()
{
    if (!std::exchange(m_dragFraction, std::nullopt))
        return;
    emit changed();
}

bool SeekBarState::key(int key, bool autoRepeat)
{
    // Without a player no key is used, so each goes on to other handlers.
    if (!m_player)
        return false;
    if (isOk(key)) {
        // Holding OK toggles once; its repeats are used but do nothing.
        if (!autoRepeat)
            m_player->toggle();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Each repeat of Left or Right nudges the player again by the set step.
        m_player->nudge(key == Qt::Key_Left ? -Settings::seekStep() : Settings::seekStep());
        return true;
    }
    return false;
}

} // namespace zelto
