/*
 * Builds the player's settings dialog as a list of groups, each a title key, an optional hint key
 * and a row of options, and keeps each group's ChoiceListModel showing which option matches the
 * stored setting. Every option is three closures: one yields its label, one reads whether the
 * settings store now holds its value, and one writes that value. The constructor fixes the groups'
 * order, which is the group index that choose receives. choose only starts the write; the marks
 * change when the settings store signals a change and showMarks reads every option again. A
 * language change reruns the labels and tells views that titles and hints changed.
 */
#include "screens/player/dialogs/player_settings_state.h"

#include "playback/engine.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "support/async.h"

#include <cmath>

namespace zelto {

namespace {

// The label is a closure rather than a string so that showMarks can read it again after a language
// change; marked is asked anew on every settings change.
struct Option {
    std::function<QString()> label;
    std::function<bool()> marked;
    std::function<QCoro::Task<void>()> write;
};

// Wraps a translation key as the label, translating at each call so the text follows the current
// language.
Option keyed(const QString &key, std::function<bool()> marked, std::function<QCoro::Task<void>()> write)
{
    return {[key] { return L::t(key); }, std::move(marked), std::move(write)};
}

// Two options for a boolean setting, "on" first. "off" is marked when value returns false, so one
// of the pair is marked at any time, and each option writes its fixed bool through the same write.
QList<Option> onOff(std::function<bool()> value, std::function<QCoro::Task<void>(bool)> write)
{
    return {keyed(QStringLiteral("on"), value, [write] { return write(true); }),
            keyed(
                QStringLiteral("off"), [value] { return !value(); }, [write] { return write(false); })};
}

// Labels come from engineName, not the translation table; the order of this list is the order the
// choices show in.
QList<Option> engineOptions()
{
    QList<Option> options;
    for (const EngineKind kind :
         {EngineKind::zelto, EngineKind::zeltoSoft, EngineKind::zeltoCinema, EngineKind::zeltoZero})
        options.append({[kind] { return engineName(kind); }, [kind] { return Settings::engine() == kind; },
                        [kind] { return Settings::setEngine(kind); }});
    return options;
}

QList<Option> bufferOptions()
{
    QList<Option> options;
    // Each buffer size's label key is "buf_" followed by its name, looked up in the translations.
    for (const BufferSize size : bufferSizes())
        options.append(keyed(
            QStringLiteral("buf_") + nameOf(size), [size] { return Settings::buffer() == size; },
            [size] { return Settings::setBuffer(size); }));
    return options;
}

QList<Option> seekStepOptions()
{
    QList<Option> options;
    // Labels are the number of seconds and " s", with no translation; an option is marked only
    // when the stored step equals it exactly.
    for (const int seconds : {5, 10, 15, 30})
        options.append({[seconds] { return QString::number(seconds) + QStringLiteral(" s"); },
                        [seconds] { return Settings::seekStep() == seconds; },
                        [seconds] { return Settings::setSeekStep(seconds); }});
    return options;
}

QList<Option> subtitleSizeOptions()
{
    QList<Option> options;
    // Marks by a tolerance of 0.01 rather than equality, since the scale is a double: a stored
    // 1.249 still marks L, while a value outside every tolerance leaves no size marked.
    for (const auto &[label, scale] :
         std::initializer_list<std::pair<const char *, double>>{{"S", 0.8}, {"M", 1.0}, {"L", 1.25}, {"XL", 1.5}})
        options.append({[label] { return QString::fromLatin1(label); },
                        [scale] { return std::abs(Settings::subScale() - scale) < 0.01; },
                        [scale] { return Settings::setSubScale(scale); }});
    return options;
}

} // namespace

// Held through shared_ptr so each group, and the ChoiceListModel whose address ChoicesRole hands
// out, stays at one address while m_groups grows.
struct PlayerSettingsState::Group {
    QString titleKey;
    QString hintKey; // empty: no hint
    QList<Option> options;
    ChoiceListModel choices;
};

PlayerSettingsState::PlayerSettingsState(QObject *parent)
    : ListModel({{KeyRole, "key"}, {TitleRole, "title"}, {HintRole, "hint"}, {ChoicesRole, "choices"}}, parent)
{
    const auto group = [this](const char *title, const char *hint, QList<Option> options) {
        auto made = std::make_shared<Group>();
        made->titleKey = QString::fromLatin1(title);
        made->hintKey = QString::fromLatin1(hint);
        made->options = std::move(options);
        m_groups.append(made);
    };
    // The order of these calls fixes the row numbers views see and the group index choose takes:
    // engine is 0, auto_next is 6.
    group("engine", "engine_hint", engineOptions());
    group("buffer", "buffer_hint", bufferOptions());
    group("decoder", "decoder_hint",
          {keyed(QStringLiteral("dec_hw"), Settings::hwdec, [] { return Settings::setHwdec(true); }),
           keyed(
               QStringLiteral("dec_sw"), [] { return !Settings::hwdec(); }, [] { return Settings::setHwdec(false); })});
    // An empty hint name gives an empty hintKey, which data reports as no hint without a lookup.
    group("seek_step", "", seekStepOptions());
    group("sub_size", "", subtitleSizeOptions());
    group("engine_fallback", "engine_fallback_hint", onOff(Settings::autoFallback, Settings::setAutoFallback));
    group("auto_next", "", onOff(Settings::autoNext, Settings::setAutoNext));
    // Fills every group's choices once before connecting, so views see labels and marks from the
    // start.
    showMarks();
    // Any write to the settings store, from this dialog or from elsewhere, rebuilds all marks.
    connect(Settings::instance(), &Settings::changedChanged, this, &PlayerSettingsState::showMarks);
    connect(L::instance(), &L::langChanged, this, &PlayerSettingsState::relabel);
}

PlayerSettingsState::~PlayerSettingsState() = default;

int PlayerSettingsState::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant PlayerSettingsState::data(const QModelIndex &index, int role) const
{
    // Rows past the last group, and child indexes, get an empty value.
    if (!index.isValid() || index.row() >= m_groups.size())
        return {};
    Group &group = *m_groups.at(index.row());
    switch (role) {
    case KeyRole:
        return group.titleKey;
    case TitleRole:
        return L::t(group.titleKey);
    case HintRole:
        return group.hintKey.isEmpty() ? QString() : L::t(group.hintKey);
    case ChoicesRole:
        // Hands out the group's own model by pointer; it lives as long as this object holds the
        // group.
        return QVariant::fromValue(&group.choices);
    default:
        return {};
    }
}

void PlayerSettingsState::choose(int group, int index)
{
    // Out-of-range group or option indexes are ignored. The write runs on its own; marks are not
    // touched here but follow the store's change signal.
    if (group < 0 || group >= m_groups.size() || index < 0 || index >= m_groups.at(group)->options.size())
        return;
    fireAndForget(m_groups.at(group)->options.at(index).write());
}

void PlayerSettingsState::showMarks()
{
    for (const std::shared_ptr<Group> &group : std::as_const(m_groups)) {
        QList<ChoiceListModel::Choice> choices;
        for (const Option &option : std::as_const(group->options))
            choices.append({option.label(), option.marked()});
        group->choices.setChoices(choices);
    }
}

void PlayerSettingsState::relabel()
{
    // Rebuilding the choices re-reads every label closure, so option texts switch language; titles
    // and hints are translated in data, so views only need dataChanged for those two roles.
    showMarks();
    // The guard keeps index(-1) out of dataChanged when there are no groups.
    if (!m_groups.isEmpty())
        emit dataChanged(index(0), index(int(m_groups.size()) - 1), {TitleRole, HintRole});
}

} // namespace zelto
