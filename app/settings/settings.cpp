/*
 * Gives the app's user settings as typed accessors over the shared preference store, plus a guard
 * for hardware decoding. Until load runs, and after unload, every read gives its default and every
 * set does nothing. Each completed set raises m_changed and emits changedChanged. hwWatch sets a
 * probe marker and restarts a single-shot timer whose firing removes it. If the marker is still
 * there at the next load, hwdec is turned off.
 */
#include "settings/settings.h"

#include "settings/preference_store.h"
#include "support/async.h"
#include "support/clock.h"

#include <limits>

namespace zelto {

namespace {

// 240 000 ms, or four minutes, from the last hwWatch call until the marker is removed.
constexpr int kHwWatchMs = 240'000;

const QString kProbeKey = QStringLiteral("pl_hw_probe");
const QString kHwdecKey = QStringLiteral("pl_hwdec");

} // namespace

QString nameOf(EngineKind kind)
{
    switch (kind) {
    case EngineKind::zelto:
        return QStringLiteral("zelto");
    case EngineKind::zeltoSoft:
        return QStringLiteral("zeltoSoft");
    case EngineKind::zeltoCinema:
        return QStringLiteral("zeltoCinema");
    case EngineKind::zeltoZero:
        return QStringLiteral("zeltoZero");
    case EngineKind::exo:
        return QStringLiteral("exo");
    case EngineKind::exoZero:
        return QStringLiteral("exoZero");
    }
    return {};
}

QString nameOf(BufferSize size)
{
    switch (size) {
    case BufferSize::low:
        return QStringLiteral("low");
    case BufferSize::normal:
        return QStringLiteral("normal");
    case BufferSize::high:
        return QStringLiteral("high");
    case BufferSize::max:
        return QStringLiteral("max");
    }
    return {};
}

const QList<EngineKind> &engineKinds()
{
    // readEnum can read back only the kinds listed here.
    static const QList<EngineKind> kinds{EngineKind::zelto,     EngineKind::zeltoSoft, EngineKind::zeltoCinema,
                                         EngineKind::zeltoZero, EngineKind::exo,       EngineKind::exoZero};
    return kinds;
}

const QList<BufferSize> &bufferSizes()
{
    static const QList<BufferSize> sizes{BufferSize::low, BufferSize::normal, BufferSize::high, BufferSize::max};
    return sizes;
}

MpvBuffer mpvBufferOf(BufferSize size)
{
    switch (size) {
    case BufferSize::low:
        return {8, 48};
    case BufferSize::normal:
        return {20, 150};
    case BufferSize::high:
        return {45, 250};
    case BufferSize::max:
        return {90, 400};
    }
    // Each size up the scale gets larger numbers. A value outside the enum gets the pair for
    // normal.
    return {20, 150};
}

Settings::~Settings() = default;

Settings *Settings::instance()
{
    // Created on first call; unload resets its state but keeps the object.
    static Settings settings;
    return &settings;
}

QCoro::Task<void> Settings::load()
{
    auto prefs = PreferenceStore::shared();
    instance()->m_prefs = prefs;
    // Both a missing marker and a false one skip the reset.
    if (prefs->getBool(kProbeKey) != true)
        co_return;
    // The marker is removed only after hwdec is stored as off. If that write throws, the marker
    // stays and the next load tries again. These writes bypass countedWrite, so m_changed does not
    // count them.
    co_await prefs->setBool(kHwdecKey, false);
    co_await prefs->remove(kProbeKey);
}

void Settings::unload()
{
    auto *self = instance();
    self->m_prefs.reset();
    self->m_hwTimer.reset();
    // Clearing the flag and the counter makes a later load start like a fresh run.
    self->m_tvFlag = false;
    self->m_changed = 0;
}

bool Settings::tvFlag()
{
    return instance()->m_tvFlag;
}

void Settings::setTvFlag(bool tv)
{
    instance()->m_tvFlag = tv;
}

int Settings::changed()
{
    return instance()->m_changed;
}

bool Settings::previews()
{
    return readBool(QStringLiteral("ui_previews"), true);
}

bool Settings::previewSound()
{
    return readBool(QStringLiteral("ui_preview_sound"), false);
}

bool Settings::channelsRow()
{
    return readBool(QStringLiteral("ui_channels"), true);
}

bool Settings::intro()
{
    return readBool(QStringLiteral("ui_intro"), true);
}

QString Settings::deviceKind()
{
    return readText(QStringLiteral("device_kind"), QStringLiteral("auto"));
}

EngineKind Settings::engine()
{
    // The default follows tvFlag at the time of the read. An unknown stored name also gives the
    // default.
    return readEnum(engineKinds(), QStringLiteral("pl_engine"), tvFlag() ? EngineKind::exo : EngineKind::zelto);
}

BufferSize Settings::buffer()
{
    return readEnum(bufferSizes(), QStringLiteral("pl_buffer"), tvFlag() ? BufferSize::high : BufferSize::normal);
}

bool Settings::hwdec()
{
    return readBool(kHwdecKey, true);
}

int Settings::seekStep()
{
    return readInt(QStringLiteral("pl_step"), 10);
}

double Settings::subScale()
{
    return readReal(QStringLiteral("pl_sub"), 1.0);
}

bool Settings::autoNext()
{
    return readBool(QStringLiteral("pl_next"), true);
}

bool Settings::autoFallback()
{
    return readBool(QStringLiteral("pl_fallback"), true);
}

MpvBuffer Settings::mpvBuffer()
{
    return mpvBufferOf(buffer());
}

QCoro::Task<void> Settings::setPreviews(bool on)
{
    return set(QStringLiteral("ui_previews"), on);
}

QCoro::Task<void> Settings::setPreviewSound(bool on)
{
    return set(QStringLiteral("ui_preview_sound"), on);
}

QCoro::Task<void> Settings::setChannelsRow(bool on)
{
    return set(QStringLiteral("ui_channels"), on);
}

QCoro::Task<void> Settings::setIntro(bool on)
{
    return set(QStringLiteral("ui_intro"), on);
}

QCoro::Task<void> Settings::setDeviceKind(QString kind)
{
    return set(QStringLiteral("device_kind"), std::move(kind));
}

QCoro::Task<void> Settings::setEngine(EngineKind kind)
{
    return set(QStringLiteral("pl_engine"), nameOf(kind));
}

QCoro::Task<void> Settings::setBuffer(BufferSize size)
{
    return set(QStringLiteral("pl_buffer"), nameOf(size));
}

QCoro::Task<void> Settings::setHwdec(bool on)
{
    return set(kHwdecKey, on);
}

QCoro::Task<void> Settings::setSeekStep(int seconds)
{
    return set(QStringLiteral("pl_step"), seconds);
}

QCoro::Task<void> Settings::setSubScale(double factor)
{
    return set(QStringLiteral("pl_sub"), factor);
}

QCoro::Task<void> Settings::setAutoNext(bool on)
{
    return set(QStringLiteral("pl_next"), on);
}

QCoro::Task<void> Settings::setAutoFallback(bool on)
{
    return set(QStringLiteral("pl_fallback"), on);
}

// When hwdec is off, nothing is marked and no timer runs.
QCoro::Task<void> Settings::hwWatch()
{
    if (!hwdec())
        co_return;
    co_await hwProbe();
    auto &timer = instance()->m_hwTimer;
    // The timer is created and connected once. Each call restarts it, so only the last call
    // counts: calls at 0 s and 100 s remove the marker at 340 s.
    if (!timer) {
        timer = makeTimer();
        timer->setSingleShot(true);
        connect(timer.get(), &Timer::timeout, [] { fireAndForget(hwOk()); });
    }
    timer->stop();
    timer->start(kHwWatchMs);
}

QCoro::Task<void> Settings::hwProbe()
{
    const auto prefs = instance()->m_prefs;
    // Not awaited: the store has the marker at once and its writer puts it on disk in a moment.
    if (prefs && hwdec())
        fireAndForget(prefs->setBool(kProbeKey, true));
    co_return;
}

QCoro::Task<void> Settings::hwOk()
{
    const auto prefs = instance()->m_prefs;
    if (prefs)
        co_await prefs->remove(kProbeKey);
}

bool Settings::readBool(const QString &key, bool fallback)
{
    const auto &prefs = instance()->m_prefs;
    return prefs ? prefs->getBool(key).value_or(fallback) : fallback;
}

int Settings::readInt(const QString &key, int fallback)
{
    const auto &prefs = instance()->m_prefs;
    const auto stored = prefs ? prefs->getInt(key) : std::nullopt;
    // A stored number outside int's range falls back: "3000000000" for pl_step gives 10.
    if (!stored || *stored < std::numeric_limits<int>::min() || *stored > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*stored);
}

double Settings::readReal(const QString &key, double fallback)
{
    const auto &prefs = instance()->m_prefs;
    return prefs ? prefs->getDouble(key).value_or(fallback) : fallback;
}

QString Settings::readText(const QString &key, const QString &fallback)
{
    const auto &prefs = instance()->m_prefs;
    return prefs ? prefs->getString(key).value_or(fallback) : fallback;
}

template <typename E> E Settings::readEnum(const QList<E> &values, const QString &key, E fallback)
{
    // A missing key reads as empty text, which matches no name, so the fallback is returned.
    const QString stored = readText(key, QString());
    for (E value : values) {
        if (nameOf(value) == stored)
            return value;
    }
    return fallback;
}

QCoro::Task<void> Settings::set(QString key, bool value)
{
    // Key and value are captured by copy, so the write owns them for as long as the task waits.
    return countedWrite([key, value](PreferenceStore &prefs) { return prefs.setBool(key, value); });
}

QCoro::Task<void> Settings::set(QString key, int value)
{
    return countedWrite([key, value](PreferenceStore &prefs) { return prefs.setInt(key, value); });
}

QCoro::Task<void> Settings::set(QString key, double value)
{
    return countedWrite([key, value](PreferenceStore &prefs) { return prefs.setDouble(key, value); });
}

QCoro::Task<void> Settings::set(QString key, QString value)
{
    return countedWrite([key, value](PreferenceStore &prefs) { return prefs.setString(key, value); });
}

QCoro::Task<void> Settings::countedWrite(std::function<QCoro::Task<void>(PreferenceStore &)> write)
{
    const auto prefs = instance()->m_prefs;
    // Without a loaded store, nothing is written and nothing is counted.
    if (!prefs)
        co_return;
    // If the write throws, the counter stays as it was and the exception reaches the caller.
    co_await write(*prefs);
    auto *self = instance();
    // The change is counted only after the store's task has completed, which the store contract
    // ties to the write reaching disk.
    ++self->m_changed;
    emit self->changedChanged();
}

} // namespace zelto
