/*
 * Runs one libmpv core and turns its asynchronous requests and events into Qt signals and
 * coroutines. createCore sets the caller's options, then the hardening, then starts the core.
 * libmpv's wakeup callback queues drainEvents on this object's thread, and drainEvents reads
 * events until none are left, passing each to dispatch. Every request takes an id from m_nextId
 * and files a Pending in m_pending, which dispatch completes when the matching reply arrives.
 * loadFile also files a LoadWait under the playlist entry id from the loadfile reply; that entry's
 * FILE_LOADED or END_FILE resolves it. The destructor completes anything still waiting, queued.
 */
#include "playback/mpv/mpv_player.h"

#include "playback/mpv/mpv_node.h"
#include "playback/mpv/stream_url.h"
#include "support/clock.h"
#include "support/completion_signal.h"

#include <QDebug>
#include <QPointer>
#include <QThreadPool>
#include <clocale>

#include <mpv/client.h>

extern "C" {
#include <libavutil/log.h>
}

namespace zelto {

// outcome starts as ended, so a wait completed by the destructor reports ended.
struct MpvPlayer::LoadWait {
    CompletionSignal done;
    MpvLoad outcome = MpvLoad::ended;
};

// reply starts as MPV_ERROR_UNINITIALIZED, so a request completed by the destructor without an
// answer yields that error.
struct MpvPlayer::Pending {
    CompletionSignal done;
    MpvReply reply{MPV_ERROR_UNINITIALIZED, {}};
    // The wait of a load, filed under its playlist entry as the answer is read: the awaiting
    // code resumes later, after the entry's own events may have been read too.
    std::shared_ptr<LoadWait> load;
};

namespace {

// mpv_terminate_destroy waits for the core's threads; it never runs on the UI thread.
void releaseCore(mpv_handle *handle)
{
    // Without a global pool, the core is destroyed on the calling thread.
    if (QThreadPool *pool = QThreadPool::globalInstance())
        pool->start([handle] { mpv_terminate_destroy(handle); });
    else
        mpv_terminate_destroy(handle);
}

const MpvPlayer::Options &hardening()
{
    // vo=libmpv means video goes out only through the render API. These options are set after the
    // caller's.
    static const MpvPlayer::Options options{
        {"vo", QStringLiteral("libmpv")},
        {"config", QStringLiteral("no")},
        {"load-scripts", QStringLiteral("no")},
        // libmpv's built-in overlay scripts: each would start a Lua interpreter in every core, for
        // keys that never reach it.
        {"load-stats-overlay", QStringLiteral("no")},
        {"load-osd-console", QStringLiteral("no")},
        {"ytdl", QStringLiteral("no")},
        {"osc", QStringLiteral("no")},
        {"input-default-bindings", QStringLiteral("no")},
        {"input-vo-keyboard", QStringLiteral("no")},
        {"terminal", QStringLiteral("no")},
    };
    return options;
}

bool setOption(mpv_handle *handle, const QByteArray &name, const QVariant &value)
{
    // The node lives until mpv_set_option returns, and the QVariant's type picks libmpv's format.
    MpvNode node(value);
    const int error = mpv_set_option(handle, name.constData(), MPV_FORMAT_NODE, node.get());
    if (error < 0)
        qWarning().noquote() << "libmpv refused the option" << name << ":" << mpv_error_string(error);
    return error >= 0;
}

// The core is created with the caller's options first and the hardening last, so that
// nothing a caller passes can undo it.
mpv_handle *createCore(const MpvPlayer::Options &options)
{
    // libmpv needs the C numeric locale to read and write numbers, so it is set before the core
    // exists.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *handle = mpv_create();
    if (!handle) {
        qWarning("libmpv could not be created");
        return nullptr;
    }
    // A refused caller option is only logged, and creation goes on.
    for (const auto &[name, value] : options)
        setOption(handle, name, value);
    bool hardened = true;
    for (const auto &[name, value] : hardening())
        hardened = setOption(handle, name, value) && hardened;
    if (!hardened || mpv_initialize(handle) < 0) {
        qWarning("libmpv could not be started");
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    // Only error-level lines are requested, so logMessage sees only errors.
    mpv_request_log_messages(handle, "error");
    // When the core that first took ffmpeg's log ends, libmpv gives it back to ffmpeg's own
    // printer, which writes every stream address it opens, credentials and all, to stderr,
    // past the redacting message handler. Silenced, it prints nothing; the cores still hear
    // ffmpeg through their own callback.
    av_log_set_level(AV_LOG_QUIET);
    return handle;
}

// Reads the entry id from the loadfile result, e.g. {"playlist_entry_id": 3} gives 3. If the key
// is missing, the result is -1.
qint64 entryOf(const QVariant &loadAnswer)
{
    return loadAnswer.toMap().value(QStringLiteral("playlist_entry_id"), -1).toLongLong();
}

} // namespace

MpvPlayer::MpvPlayer(const Options &options, QObject *parent) : QObject(parent)
{
    mpv_handle *handle = createCore(options);
    // m_handle stays null, so isValid is false and every request answers MPV_ERROR_UNINITIALIZED.
    if (!handle)
        return;
    // Render contexts that hold handle() keep the core alive after this object is gone.
    // releaseCore runs when the last holder lets go.
    m_handle = std::shared_ptr<mpv_handle>(handle, releaseCore);
    mpv_set_wakeup_callback(handle, &MpvPlayer::onWakeup, this);
}

MpvPlayer::~MpvPlayer()
{
    // The callback is cleared first, so libmpv's threads stop queuing drainEvents on this object.
    if (m_handle)
        mpv_set_wakeup_callback(m_handle.get(), nullptr, nullptr);
    // Waiting requests end with an error, later on the event loop, not inside this destructor.
    for (const auto &pending : std::as_const(m_pending))
        QMetaObject::invokeMethod(&pending->done, &CompletionSignal::fire, Qt::QueuedConnection);
    for (const auto &load : std::as_const(m_loads))
        QMetaObject::invokeMethod(&load->done, &CompletionSignal::fire, Qt::QueuedConnection);
}

void MpvPlayer::setPropertyAsync(const QByteArray &name, const QVariant &value)
{
    if (!m_handle)
        return;
    MpvNode node(value);
    // reply_userdata 0 matches no tracked id, since ids start at 1, so dispatch drops the reply.
    mpv_set_property_async(m_handle.get(), 0, name.constData(), MPV_FORMAT_NODE, node.get());
}

std::shared_ptr<MpvPlayer::Pending> MpvPlayer::track(quint64 &id)
{
    // ids come from the same counter as observe, so a reply id never equals an observation id.
    id = m_nextId++;
    auto pending = std::make_shared<Pending>();
    m_pending.insert(id, pending);
    return pending;
}

QCoro::Task<MpvReply> MpvPlayer::await(quint64 id, std::shared_ptr<Pending> pending, int submitted)
{
    // A negative result means libmpv refused the request at once and will send no reply event. The
    // entry is dropped and the error returned without waiting.
    if (submitted < 0) {
        m_pending.remove(id);
        co_return MpvReply{submitted, {}};
    }
    co_await pending->done.wait();
    co_return pending->reply;
}

QCoro::Task<MpvReply> MpvPlayer::setProperty(QByteArray name, QVariant value)
{
    if (!m_handle)
        co_return MpvReply{MPV_ERROR_UNINITIALIZED, {}};
    quint64 id = 0;
    auto pending = track(id);
    MpvNode node(value);
    const int submitted = mpv_set_property_async(m_handle.get(), id, name.constData(), MPV_FORMAT_NODE, node.get());
    co_return co_await await(id, pending, submitted);
}

QCoro::Task<MpvReply> MpvPlayer::getProperty(QByteArray name)
{
    if (!m_handle)
        co_return MpvReply{MPV_ERROR_UNINITIALIZED, {}};
    quint64 id = 0;
    auto pending = track(id);
    const int submitted = mpv_get_property_async(m_handle.get(), id, name.constData(), MPV_FORMAT_NODE);
    co_return co_await await(id, pending, submitted);
}

QCoro::Task<MpvReply> MpvPlayer::command(QVariant args)
{
    return sendCommand(std::move(args), nullptr);
}

QCoro::Task<MpvReply> MpvPlayer::sendCommand(QVariant args, std::shared_ptr<LoadWait> load)
{
    if (!m_handle)
        co_return MpvReply{MPV_ERROR_UNINITIALIZED, {}};
    quint64 id = 0;
    auto pending = track(id);
    // dispatch reads this when the reply comes, to file the wait under the new playlist entry.
    pending->load = std::move(load);
    MpvNode node(args);
    const int submitted = mpv_command_node_async(m_handle.get(), id, node.get());
    co_return co_await await(id, pending, submitted);
}

quint64 MpvPlayer::observe(const QByteArray &name)
{
    // The id is returned even when there is no core or observing failed. unobserve then does
    // nothing, since the id was never added to m_observed.
    const quint64 id = m_nextId++;
    if (m_handle && mpv_observe_property(m_handle.get(), id, name.constData(), MPV_FORMAT_NODE) >= 0)
        m_observed.insert(id, name);
    return id;
}

void MpvPlayer::unobserve(quint64 id)
{
    // remove is false for an unknown or already removed id, so nothing is sent twice.
    if (m_handle && m_observed.remove(id))
        mpv_unobserve_property(m_handle.get(), id);
}

QCoro::Task<MpvLoad> MpvPlayer::loadFile(QString url, QVariantMap options)
{
    const std::optional<QString> playable = mpvPlayableUrl(url);
    if (!playable) {
        qWarning("refused a media address that is neither a stream of an allowed scheme nor a bundled file");
        co_return MpvLoad::refused;
    }
    QPointer self(this);
    const QVariantMap load{{QStringLiteral("name"), QStringLiteral("loadfile")},
                           {QStringLiteral("url"), *playable},
                           {QStringLiteral("flags"), QStringLiteral("replace")},
                           {QStringLiteral("options"), options}};
    const auto wait = std::make_shared<LoadWait>();
    const MpvReply reply = co_await sendCommand(load, wait);
    // The player may have been destroyed while the command was pending.
    if (!self)
        co_return MpvLoad::ended;
    if (!reply.ok())
        co_return MpvLoad::refused;
    // Completed by this entry's FILE_LOADED (opened) or END_FILE (ended), or by the destructor
    // (ended).
    co_await wait->done.wait();
    co_return wait->outcome;
}

QCoro::Task<void> MpvPlayer::stopAndRelease(std::unique_ptr<MpvPlayer> player)
{
    // Built before the await: g++ 12 cannot keep a braced list across co_await.
    const QVariant stop = QVariantList{QStringLiteral("stop")};
    // The player lives in this coroutine's frame and is destroyed when the stop command has
    // answered.
    co_await player->command(stop);
}

void MpvPlayer::noteRenderContext()
{
    // renderContextCreated is emitted at most once.
    if (m_hasRenderContext)
        return;
    m_hasRenderContext = true;
    emit renderContextCreated();
}

QCoro::Task<void> MpvPlayer::waitForRenderContext(int boundMs)
{
    if (m_hasRenderContext)
        co_return;
    // Queued, so that a player destroyed meanwhile does not resume us inside its destructor.
    CompletionSignal done;
    connect(this, &MpvPlayer::renderContextCreated, &done, &CompletionSignal::fire, Qt::QueuedConnection);
    connect(this, &QObject::destroyed, &done, &CompletionSignal::fire, Qt::QueuedConnection);
    // The wait ends at the first of three: the render context signal, destruction, or this timer
    // after boundMs.
    const std::unique_ptr<Timer> bound = makeTimer();
    bound->setSingleShot(true);
    connect(bound.get(), &Timer::timeout, &done, &CompletionSignal::fire);
    bound->start(boundMs);
    co_await done.wait();
}

void MpvPlayer::onWakeup(void *self)
{
    auto *player = static_cast<MpvPlayer *>(self);
    // Called on a libmpv thread. exchange lets only the first of several wakeups queue a drain
    // until that drain runs.
    if (!player->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents()
{
    // Cleared before reading, so a wakeup during the drain queues another call and no event is
    // left unread.
    m_drainQueued = false;
    // A listener may dispose of this player from inside an event.
    QPointer self(this);
    while (self && m_handle) {
        // A timeout of 0 never blocks. MPV_EVENT_NONE means the queue is empty.
        const mpv_event *event = mpv_wait_event(m_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        dispatch(*event);
    }
}

void MpvPlayer::dispatch(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        QVariant value;
        // Other formats, such as NONE for an unavailable property, give an invalid value.
        if (property->format == MPV_FORMAT_NODE)
            value = MpvNode::toVariant(*static_cast<const mpv_node *>(property->data));
        emit propertyChanged(QByteArray(property->name), value);
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY: {
        // take removes the entry, so each reply completes its request once. Untracked ids, such as
        // 0, find nothing.
        const auto pending = m_pending.take(event.reply_userdata);
        if (!pending)
            break;
        pending->reply.error = event.error;
        if (event.event_id == MPV_EVENT_COMMAND_REPLY && event.error >= 0) {
            pending->reply.value = MpvNode::toVariant(static_cast<const mpv_event_command *>(event.data)->result);
            // The wait is filed before this entry's later events are dispatched from the same
            // queue. A reply without an entry id files it under -1.
            if (pending->load)
                m_loads.insert(entryOf(pending->reply.value), pending->load);
        }
        if (event.event_id == MPV_EVENT_GET_PROPERTY_REPLY && event.error >= 0) {
            const auto *property = static_cast<const mpv_event_property *>(event.data);
            if (property->format == MPV_FORMAT_NODE)
                pending->reply.value = MpvNode::toVariant(*static_cast<const mpv_node *>(property->data));
        }
        pending->done.fire();
        break;
    }
    case MPV_EVENT_START_FILE:
        // FILE_LOADED carries no entry id, so the entry of the last START_FILE is kept for it.
        onStartFile(static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id);
        break;
    case MPV_EVENT_FILE_LOADED:
        onFileLoaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        onEndFile(end->playlist_entry_id, end->reason == MPV_END_FILE_REASON_ERROR);
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        emit playbackRestarted();
        break;
    case MPV_EVENT_LOG_MESSAGE:
        logMessage(event);
        break;
    default:
        break;
    }
}

void MpvPlayer::onStartFile(qint64 entry)
{
    m_currentEntry = entry;
}

void MpvPlayer::onFileLoaded()
{
    finishLoad(m_currentEntry, MpvLoad::opened);
}

void MpvPlayer::onEndFile(qint64 entry, bool failed)
{
    QPointer self(this);
    // Completing the wait may resume code that destroys this player. In that case fileEnded is not
    // emitted.
    finishLoad(entry, MpvLoad::ended);
    if (self)
        emit fileEnded(failed);
}

void MpvPlayer::finishLoad(qint64 entry, MpvLoad outcome)
{
    // take makes each wait complete once. Entries that loadFile did not start are ignored, e.g.
    // the old entry that ended because a newer load replaced it.
    const auto wait = m_loads.take(entry);
    if (!wait)
        return;
    wait->outcome = outcome;
    wait->done.fire();
}

// libmpv's lines carry stream addresses; the process's message handler redacts them.
void MpvPlayer::logMessage(const mpv_event &event)
{
    const auto *message = static_cast<const mpv_event_log_message *>(event.data);
    qWarning().noquote() << QStringLiteral("mpv[%1] %2")
                                .arg(QString::fromUtf8(message->prefix), QString::fromUtf8(message->text).trimmed());
}

} // namespace zelto
