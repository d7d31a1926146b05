/*
 * Holds the state of the player's track menu: the audio and subtitle lists the player hands in,
 * the engine they belong to, and three ChoiceListModels for audio, subtitles and speed. Given
 * lists are kept as given for reading back, and parsed into EngineTrack values that showTracks
 * turns into labelled, marked choices. A track choice asks the engine to select it, waits
 * reloadAfterMs, then replaces both parsed lists with what the engine reports. A speed choice only
 * sets the engine's rate, and the speed marks follow the engine's stateChanged signal. QPointer
 * guards let each awaited step stop quietly when the menu or engine is gone.
 */
#include "screens/player/dialogs/track_menu_state.h"

#include "settings/translations.h"
#include "support/async.h"
#include "support/clock.h"

#include <QVariantMap>
#include <cmath>

namespace zelto {

namespace {

// Missing keys read as an empty string or false, so a malformed entry becomes an unlabelled,
// unselected track rather than being dropped.
QList<EngineTrack> tracksOf(const QVariantList &list)
{
    QList<EngineTrack> tracks;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        tracks.append({map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("label")).toString(),
                       map.value(QStringLiteral("selected")).toBool()});
    }
    return tracks;
}

// Returns the position of the first selected track, or -1 when none is selected or the list is
// empty.
int firstSelected(const QList<EngineTrack> &tracks)
{
    const auto found = std::find_if(tracks.cbegin(), tracks.cend(), [](const EngineTrack &t) { return t.selected; });
    return found == tracks.cend() ? -1 : int(found - tracks.cbegin());
}

} // namespace

const QList<double> &TrackMenuState::speeds()
{
    static const QList<double> values{0.75, 1.0, 1.25, 1.5, 2.0};
    return values;
}

QString TrackMenuState::speedLabel(double speed)
{
    // Exact comparison is enough for 1.0, since speeds() holds it as a literal.
    if (speed == 1.0)
        return L::t(QStringLiteral("normal"));
    QString text = QString::number(speed, 'f', 2);
    // Trims trailing zeros from the two-decimal text while at least two characters follow the
    // point: 1.50 becomes 1.5, 2.00 becomes 2.0, 0.75 stays.
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 2)
        text.chop(1);
    return text + u'x';
}

TrackMenuState::TrackMenuState(QObject *parent) : QObject(parent)
{
    // Both the "off" subtitle label and the "normal" speed label are translated, so a language
    // change rebuilds both lists.
    connect(L::instance(), &L::langChanged, this, [this] {
        showTracks();
        showSpeeds();
    });
    showSpeeds();
}

TrackMenuState::~TrackMenuState() = default;

void TrackMenuState::setEngine(Engine *engine)
{
    if (engine == m_engine)
        return;
    // Drops the old engine's connection so its rate changes no longer touch the speed marks; with
    // a null engine the speeds are marked as for rate 1.0.
    disconnect(m_engineConnection);
    m_engine = engine;
    if (engine)
        m_engineConnection = connect(engine, &Engine::stateChanged, this, &TrackMenuState::showSpeeds);
    showSpeeds();
    emit engineChanged();
}

void TrackMenuState::setAudio(const QVariantList &tracks)
{
    // The list is kept as handed in for the property's read side; only the parsed copy is later
    // replaced by reload.
    m_audioGiven = tracks;
    m_tracks.audio = tracksOf(tracks);
    showTracks();
}

void TrackMenuState::setSubtitles(const QVariantList &tracks)
{
    m_subtitlesGiven = tracks;
    m_tracks.subtitles = tracksOf(tracks);
    showTracks();
}

bool TrackMenuState::focusOnAudio() const
{
    // Example: no audio selected and a subtitle selected gives false; nothing selected but audio
    // present gives true; both lists empty gives false.
    if (firstSelected(m_tracks.audio) >= 0)
        return true;
    return firstSelected(m_tracks.subtitles) < 0 && !m_tracks.audio.isEmpty();
}

int TrackMenuState::focusIndex() const
{
    // Clamps firstSelected's -1 to 0, so with nothing selected the first entry of the chosen
    // section takes focus.
    return std::max(0, firstSelected(focusOnAudio() ? m_tracks.audio : m_tracks.subtitles));
}

void TrackMenuState::chooseAudio(int index)
{
    if (index >= 0 && index < m_tracks.audio.size())
        fireAndForget(select(Section::audio, m_tracks.audio.at(index).id));
}

void TrackMenuState::chooseSubtitle(int index)
{
    if (index >= 0 && index < m_tracks.subtitles.size())
        fireAndForget(select(Section::subtitles, m_tracks.subtitles.at(index).id));
}

void TrackMenuState::chooseSpeed(int index)
{
    // Without an engine the speed choice does nothing; the marks move only when the engine reports
    // its new state.
    if (index >= 0 && index < speeds().size() && m_engine)
        fireAndForget(m_engine->setRate(speeds().at(index)));
}

QCoro::Task<void> TrackMenuState::select(Section section, QString id)
{
    // Copies the engine into a local QPointer before any await, so a later setEngine cannot change
    // which engine this call talks to, and a deleted engine reads as null.
    const QPointer<Engine> engine = m_engine;
    if (!engine)
        co_return;
    const QPointer<TrackMenuState> self(this);
    if (section == Section::audio)
        co_await engine->selectAudio(id);
    else
        co_await engine->selectSub(id);
    // Reloads only if the menu still exists once the engine has finished selecting.
    if (self)
        co_await reload();
}

// A reload that ends after the menu closed changes nothing.
QCoro::Task<void> TrackMenuState::reload()
{
    const QPointer<TrackMenuState> self(this);
    // Waits so the engine has time to apply the selection, then checks both the menu and the
    // engine again, since either may have gone during the wait.
    co_await sleepFor(reloadAfterMs);
    if (!self || !m_engine)
        co_return;
    const QPointer<Engine> engine = m_engine;
    const EngineTracks tracks = co_await engine->tracks();
    if (!self)
        co_return;
    // Replaces both lists, audio and subtitles, with the engine's view; the given lists read back
    // by the properties stay as handed in.
    m_tracks = tracks;
    showTracks();
}

void TrackMenuState::showTracks()
{
    QList<ChoiceListModel::Choice> audio;
    for (const EngineTrack &track : std::as_const(m_tracks.audio))
        audio.append({track.label, track.selected});
    m_audioChoices.setChoices(audio);
    QList<ChoiceListModel::Choice> subtitles;
    for (const EngineTrack &track : std::as_const(m_tracks.subtitles))
        subtitles.append(
            {track.id == QLatin1String("off") ? L::t(QStringLiteral("off")) : track.label, track.selected});
    m_subtitleChoices.setChoices(subtitles);
    // The focus properties depend on the tracks, so they notify with this signal too.
    emit tracksChanged();
}

void TrackMenuState::showSpeeds()
{
    // An absent engine counts as normal speed, so 1.0 is marked.
    const double rate = m_engine ? m_engine->rate() : 1.0;
    QList<ChoiceListModel::Choice> choices;
    for (const double speed : speeds())
        choices.append({speedLabel(speed), std::abs(rate - speed) < 0.01});
    m_speedChoices.setChoices(choices);
}

} // namespace zelto
