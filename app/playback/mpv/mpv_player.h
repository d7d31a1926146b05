#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

#include <qcorotask.h>

struct mpv_handle;
struct mpv_event;

namespace zelto {

class CompletionSignal;

// The answer of libmpv to one request: an error code (negative on failure) and a value.
struct MpvReply {
    int error = 0;
    QVariant value;
    bool ok() const { return error >= 0; }
};

// How a loadFile ended: the media is open, the address was refused or libmpv rejected the
// command, or the entry ended before it opened (failed, or replaced by a newer load).
enum class MpvLoad { opened, refused, ended };

// One libmpv core. Every core is hardened (no configuration files, scripts, youtube-dl hook,
// on-screen controller, key bindings or terminal; video only through the render API). Its
// events arrive on the thread of this object through the wakeup callback; requests are
// asynchronous and answered there. The core itself is released off this thread once the
// last holder (this object, a render context) lets go of handle().
class MpvPlayer : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using Options = QList<QPair<QByteArray, QVariant>>;

    // options are set before the core starts, in their order.
    explicit MpvPlayer(const Options &options, QObject *parent = nullptr);
    ~MpvPlayer() override;

    bool isValid() const { return m_handle != nullptr; }
    std::shared_ptr<mpv_handle> handle() const { return m_handle; }

    // Sent without waiting for the answer; a failure is ignored.
    void setPropertyAsync(const QByteArray &name, const QVariant &value);
    QCoro::Task<MpvReply> setProperty(QByteArray name, QVariant value);
    QCoro::Task<MpvReply> getProperty(QByteArray name);
    // args: a list (positional) or a map with "name" (named arguments).
    QCoro::Task<MpvReply> command(QVariant args);

    // Property changes arrive as propertyChanged; observe returns the id to stop with.
    quint64 observe(const QByteArray &name);
    void unobserve(quint64 id);

    // Stops a player nobody uses any more and lets it go once libmpv has answered, off the
    // caller's way; failures are ignored.
    static QCoro::Task<void> stopAndRelease(std::unique_ptr<MpvPlayer> player);

    // Loads url (checked against the allowed schemes) with per-file options, replacing the
    // current media; completes when libmpv has opened it or given up on it.
    QCoro::Task<MpvLoad> loadFile(QString url, QVariantMap options);

    // A view has created its render context for this core; opens may go ahead.
    void noteRenderContext();
    bool hasRenderContext() const { return m_hasRenderContext; }
    // Completes when a render context exists or boundMs have passed.
    QCoro::Task<void> waitForRenderContext(int boundMs);

signals:
    void propertyChanged(const QByteArray &name, const QVariant &value);
    void playbackRestarted();
    // An entry ended with libmpv's end-file reason; failed is true for an error.
    void fileEnded(bool failed);
    void renderContextCreated();

private:
    struct Pending;
    struct LoadWait;

    static void onWakeup(void *self);
    void drainEvents();
    void dispatch(const mpv_event &event);
    void onStartFile(qint64 entry);
    void onFileLoaded();
    void onEndFile(qint64 entry, bool failed);
    void finishLoad(qint64 entry, MpvLoad outcome);
    void logMessage(const mpv_event &event);
    std::shared_ptr<Pending> track(quint64 &id);
    QCoro::Task<MpvReply> await(quint64 id, std::shared_ptr<Pending> pending, int submitted);
    QCoro::Task<MpvReply> sendCommand(QVariant args, std::shared_ptr<LoadWait> load);

    std::shared_ptr<mpv_handle> m_handle;
    std::atomic_bool m_drainQueued = false;
    quint64 m_nextId = 1;
    QHash<quint64, std::shared_ptr<Pending>> m_pending;
    QHash<quint64, QByteArray> m_observed;
    QHash<qint64, std::shared_ptr<LoadWait>> m_loads;
    qint64 m_currentEntry = -1;
    bool m_hasRenderContext = false;
};

} // namespace zelto
