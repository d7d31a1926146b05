#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class PreferenceStore;
class Timer;

// Engine presets, in display order. Stored by name.
enum class EngineKind { zelto, zeltoSoft, zeltoCinema, zeltoZero, exo, exoZero };

// Player cache sizes, in display order. Stored by name.
enum class BufferSize { low, normal, high, max };

QString nameOf(EngineKind kind);
QString nameOf(BufferSize size);
const QList<EngineKind> &engineKinds();
const QList<BufferSize> &bufferSizes();

// Player cache figures of one buffer size.
struct MpvBuffer {
    int cacheSeconds;
    int demuxerMiB;
};
MpvBuffer mpvBufferOf(BufferSize size);

// The app's own options over the preference store, with a default for every option never
// written. All members are static; the one instance is the change notifier views listen to.
class Settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int changed READ changed NOTIFY changedChanged)

public:
    static Settings *instance();

    // Takes the process-wide preference store and turns hardware decoding off when the last
    // run died while the hardware-decoding watch was on.
    static QCoro::Task<void> load();
    // Back to the state at process start: no store, no watch, no television flag, count 0.
    static void unload();

    // Chooses the television defaults; set once by the entry point after load.
    static bool tvFlag();
    static void setTvFlag(bool tv);

    // Goes up by one after every completed setter call.
    static int changed();

    static bool previews();
    static bool previewSound();
    static bool channelsRow();
    static bool intro();
    static QString deviceKind();
    static EngineKind engine();
    static BufferSize buffer();
    static bool hwdec();
    static int seekStep();
    static double subScale();
    static bool autoNext();
    static bool autoFallback();
    static MpvBuffer mpvBuffer();

    static QCoro::Task<void> setPreviews(bool on);
    static QCoro::Task<void> setPreviewSound(bool on);
    static QCoro::Task<void> setChannelsRow(bool on);
    static QCoro::Task<void> setIntro(bool on);
    static QCoro::Task<void> setDeviceKind(QString kind);
    static QCoro::Task<void> setEngine(EngineKind kind);
    static QCoro::Task<void> setBuffer(BufferSize size);
    static QCoro::Task<void> setHwdec(bool on);
    static QCoro::Task<void> setSeekStep(int seconds);
    static QCoro::Task<void> setSubScale(double factor);
    static QCoro::Task<void> setAutoNext(bool on);
    static QCoro::Task<void> setAutoFallback(bool on);

    // Hardware-decoding crash guard. hwWatch: a playback or preview clip showed its first
    // picture; hwOk: the app ends cleanly.
    static QCoro::Task<void> hwWatch();
    static QCoro::Task<void> hwProbe();
    static QCoro::Task<void> hwOk();

signals:
    void changedChanged();

private:
    Settings() = default;
    ~Settings() override;

    static bool readBool(const QString &key, bool fallback);
    static int readInt(const QString &key, int fallback);
    static double readReal(const QString &key, double fallback);
    static QString readText(const QString &key, const QString &fallback);
    template <typename E> static E readEnum(const QList<E> &values, const QString &key, E fallback);

    static QCoro::Task<void> set(QString key, bool value);
    static QCoro::Task<void> set(QString key, int value);
    static QCoro::Task<void> set(QString key, double value);
    static QCoro::Task<void> set(QString key, QString value);
    static QCoro::Task<void> countedWrite(std::function<QCoro::Task<void>(PreferenceStore &)> write);

    std::shared_ptr<PreferenceStore> m_prefs;
    bool m_tvFlag = false;
    int m_changed = 0;
    std::unique_ptr<Timer> m_hwTimer;
};

} // namespace zelto
