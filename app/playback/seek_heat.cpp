/*
 * Tracks viewing heat for one movie or episode. of() builds an instance only for a keyed stream
 * served from a host; load() fetches the service's heat line, thumbnail bins and thumbnail base
 * through AppState, and read() stores them. tick(), driven by engine notifications, counts entered
 * bins into m_seen and schedules one delayed frame grab per new bin unless m_television is set.
 * grab() converts the frame off-thread, keeps it for previewAt() and uploads it where the service
 * has none. flush() sends only the seen counts not yet recorded in m_sent.
 */
#include "playback/seek_heat.h"

#include "playback/engine.h"
#include "playback/mpv/stream_url.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include <QCoro/QCoroFuture>

namespace zelto {

namespace {

// Result of convert, built on a worker thread; an empty png marks failure.
struct Converted {
    QByteArray png;
    QImage image;
};

// The frame as a small PNG; nothing when the JPEG does not decode.
Converted convert(const QByteArray &jpeg, int width)
{
    QImage frame;
    if (!frame.loadFromData(jpeg, "JPEG") || frame.width() < 1)
        return {};
    // Aspect ratio is kept; e.g. a 1920x1080 frame at width 192 becomes 192x108.
    const QImage small = frame.scaledToWidth(width, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!small.save(&buffer, "PNG"))
        return {};
    return {png, small};
}

// Rejects NaN, infinities, negatives and values of 100 or more; a value such as 42.7 passes and
// the caller truncates it to bin 42.
bool isBin(double value)
{
    return std::isfinite(value) && value >= 0 && value < SeekHeat::bins;
}

} // namespace

std::unique_ptr<SeekHeat> SeekHeat::of(const QString &key, const QString &address, AppState *app, bool television)
{
    static const QRegularExpression pattern(QStringLiteral("^(movie|ep):(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(key);
    const QUrl url(address);
    // Only a stream the player opens from a host: a MAG portal's "mag://" address names the
    // title, not the host, and a capture device's pictures are never sent.
    if (!app || !match.hasMatch() || !isStreamUrl(address) || url.host().isEmpty())
        return nullptr;
    // The pattern admits only digits, but a run too long for qint64 still fails here.
    bool numeric = false;
    const qint64 id = match.captured(2).toLongLong(&numeric);
    if (!numeric)
        return nullptr;
    // "ep" is sent as kind "e", "movie" as "m".
    const QString kind = match.captured(1) == u"ep" ? QStringLiteral("e") : QStringLiteral("m");
    return std::unique_ptr<SeekHeat>(new SeekHeat(kind, id, url.host(), app, television));
}

int SeekHeat::binOf(qint64 positionMs, qint64 durationMs)
{
    if (durationMs <= 0)
        return 0;
    // e.g. 30,000 ms of 600,000 gives 30000 * 100 / 600000 = 5; a position at or past the end
    // clamps to 99.
    return int(std::clamp<qint64>(positionMs * bins / durationMs, 0, bins - 1));
}

SeekHeat::SeekHeat(QString kind, qint64 id, QString host, AppState *app, bool television)
    : m_kind(std::move(kind)), m_id(id), m_host(std::move(host)), m_app(app), m_television(television)
{}

SeekHeat::~SeekHeat() = default;

QJsonObject SeekHeat::body() const
{
    return {{QStringLiteral("kind"), m_kind}, {QStringLiteral("id"), m_id}, {QStringLiteral("host"), m_host}};
}

QCoro::Task<void> SeekHeat::load()
{
    // Both pointers are QPointers because this coroutine may outlive the AppState and this object;
    // self is checked after the await before any member is touched.
    const QPointer<AppState> app = m_app;
    if (!app)
        co_return;
    const QPointer<SeekHeat> self(this);
    std::optional<QJsonObject> answer;
    try {
        answer = co_await app->vodHeat(m_kind, m_id, m_host);
    } catch (...) {
        co_return;
    }
    if (self && answer && read(*answer))
        emit loaded();
}

// What a step sets stays when a later one meets a value of the wrong kind.
bool SeekHeat::read(const QJsonObject &answer)
{
    const QJsonValue base = answer.value(QStringLiteral("base"));
    // A missing key is accepted and leaves base empty; a present key of another type rejects the
    // answer.
    if (!base.isUndefined() && !base.isString())
        return false;
    m_base = base.toString();
    const QJsonValue thumbnails = answer.value(QStringLiteral("th"));
    if (!thumbnails.isUndefined() && !thumbnails.isArray())
        return false;
    for (const QJsonValue &bin : thumbnails.toArray()) {
        if (!bin.isDouble())
            return false;
        // Out-of-range numbers are skipped rather than rejected; only a non-number stops the read.
        if (isBin(bin.toDouble()))
            m_serverBins.insert(int(bin.toDouble()));
    }
    const QJsonValue heat = answer.value(QStringLiteral("heat"));
    // A heat array of 10 or fewer values is ignored and the previous line kept.
    if (heat.isArray() && heat.toArray().size() > 10) {
        QList<double> line;
        for (const QJsonValue &value : heat.toArray()) {
            if (!value.isDouble())
                return false;
            line.append(value.toDouble());
        }
        m_heatLine = line;
    }
    return true;
}

void SeekHeat::tick(Engine *engine)
{
    // Titles under a minute and paused playback add nothing.
    if (!engine || engine->duration() < shortestCountedMs || !engine->playing())
        return;
    m_duration = engine->duration();
    const int bin = binOf(engine->position(), m_duration);
    // Only a change of bin counts, so many notifications inside one hundredth add one visit.
    if (bin == m_lastBin)
        return;
    m_lastBin = bin;
    // Visits per bin are capped at 2; e.g. entering bin 5 three times still records 2.
    m_seen[bin] = std::min(m_seen.value(bin) + 1, 2);
    // Each bin is asked for at most once per instance, and never on television.
    if (m_asked.contains(bin) || m_television)
        return;
    m_asked.insert(bin);
    fireAndForget(grabLater(engine, bin));
}

// Holds the engine weakly: a grab that comes after the engine went does nothing.
QCoro::Task<void> SeekHeat::grabLater(QPointer<Engine> engine, int bin)
{
    const QPointer<SeekHeat> self(this);
    // After the wait, grab checks that playback is still in the same bin.
    co_await sleepFor(grabAfterMs);
    if (self)
        co_await grab(engine, bin);
}

QCoro::Task<void> SeekHeat::grab(QPointer<Engine> engine, int bin)
{
    // Skipped while another grab runs, when the engine is gone or paused, or when playback left
    // the bin during the wait; the bin stays in m_asked, so it is not asked for again.
    if (m_grabbing || !engine || engine->disposed() || !engine->playing() || m_duration <= 0 ||
        engine->position() * bins / m_duration != bin)
        co_return;
    m_grabbing = true;
    const QPointer<SeekHeat> self(this);
    std::optional<QByteArray> jpeg;
    try {
        jpeg = co_await engine->frame();
    } catch (...) {
        // A failed frame request is treated like no frame.
        jpeg.reset();
    }
    Converted picture;
    if (self && jpeg && !jpeg->isEmpty())
        picture = co_await QtConcurrent::run(convert, *jpeg, int(pictureWidth));
    if (!self)
        co_return;
    m_grabbing = false;
    if (picture.png.isEmpty())
        co_return;
    m_pictures.insert(bin, {picture.png, picture.image});
    emit pictureAdded();
    // At most maxUploads (30) uploads per instance, and none for a bin the service already lists.
    if (!m_serverBins.contains(bin) && m_uploads < maxUploads)
        upload(bin, picture.png);
}

void SeekHeat::upload(int bin, const QByteArray &png)
{
    // The count and the bin are recorded before the AppState check, so this bin is not offered for
    // upload again either way.
    ++m_uploads;
    m_serverBins.insert(bin);
    if (!m_app)
        return;
    QJsonObject thumbnail = body();
    thumbnail.insert(QStringLiteral("bin"), bin);
    // The PNG travels as base64 text inside the JSON body.
    thumbnail.insert(QStringLiteral("img"), QString::fromLatin1(png.toBase64()));
    m_app->vodHeatAdd(thumbnail);
}

void SeekHeat::flush()
{
    QJsonObject news;
    for (auto entry = m_seen.cbegin(); entry != m_seen.cend(); ++entry) {
        const int sent = m_sent.value(entry.key());
        // Only growth since the last report is sent; e.g. seen 2 with 1 sent sends 1.
        if (entry.value() <= sent)
            continue;
        news.insert(QString::number(entry.key()), entry.value() - sent);
        // m_sent advances even when the report below is not sent, so those counts are not offered
        // again.
        m_sent[entry.key()] = entry.value();
    }
    if (news.isEmpty() || m_duration < shortestCountedMs || !m_app)
        return;
    QJsonObject report = body();
    // Duration is sent in whole seconds.
    report.insert(QStringLiteral("dur"), m_duration / 1000);
    report.insert(QStringLiteral("bins"), news);
    // "first" is true only on this instance's first sent report.
    report.insert(QStringLiteral("first"), std::exchange(m_first, false));
    m_app->vodHeatAdd(report);
}

// The nearest bin wins before the source; at one bin a frame of this device beats the service.
SeekHeat::Preview SeekHeat::previewAt(double fraction) const
{
    // e.g. fraction 0.427 gives bin 42; 1.0 gives 100, clamped to 99.
    const int bin = std::clamp(int(std::floor(fraction * bins)), 0, bins - 1);
    // Searches outward up to three bins, e.g. 42, 41, 43, 40, 44, 39, 45; at each bin a local
    // frame is tried before the service's thumbnail.
    for (const int offset : {0, -1, 1, -2, 2, -3, 3}) {
        const int near = bin + offset;
        if (const auto picture = m_pictures.constFind(near); picture != m_pictures.cend())
            return {picture->image, {}};
        if (!m_base.isEmpty() && m_serverBins.contains(near))
            return {{}, m_base + QString::number(near) + QStringLiteral(".webp")};
    }
    return {};
}

} // namespace zelto
