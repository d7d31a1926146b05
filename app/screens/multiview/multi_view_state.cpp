#include "screens/multiview/multi_view_state.h"

#include "playback/desktop_window.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/completion_signal.h"
#include "ui/root/app_scope.h"
#include "ui/tv/tv.h"

#include <algorithm>

namespace zelto {

namespace {

// The own preset with software decoding, whatever the settings say: six decoders on the
// graphics card would take it from the full player.
std::shared_ptr<Engine> libmpvTileEngine()
{
    // Deleted on a later turn: an engine can go while one of its own signals is delivered.
    return std::shared_ptr<Engine>(Engine::create(EngineKind::zelto, false).release(),
                                   [](Engine *engine) { engine->deleteLater(); });
}

MultiViewState::EngineFactory &engineFactory()
{
    static MultiViewState::EngineFactory current = libmpvTileEngine;
    return current;
}

// Four tiles on a television, two elsewhere, no more than there are channels; six only when
// the line allows six streams. No channels, no tiles.
int firstTileCount(qsizetype channels, int connections)
{
    if (channels == 0)
        return 0;
    const int preferred = std::clamp<int>(tvMode() ? 4 : 2, 1, int(channels));
    return std::clamp(preferred, 1, connections < 6 ? 4 : 6);
}

} // namespace

void MultiViewState::setEngineFactory(EngineFactory factory)
{
    engineFactory() = factory ? std::move(factory) : EngineFactory(libmpvTileEngine);
}

MultiViewState::MultiViewState(MultiViewScreen screen, QObject *parent)
    : QObject(parent), m_screen(std::move(screen)), m_tiles(new MultiViewTileModel(m_screen.channels, this)),
      m_channelNames(new MultiViewChannelModel(m_screen.channels, this)),
      m_wanted(firstTileCount(m_screen.channels.size(), m_screen.connections)),
      m_connections(std::clamp(m_screen.connections, 1, 6)), m_turnTimer(makeTimer())
{
    connect(m_turnTimer.get(), &Timer::timeout, this, &MultiViewState::nextTurn);
}

MultiViewState::~MultiViewState()
{
    dispose();
}

QList<int> MultiViewState::choices() const
{
    QList<int> shown;
    for (const int tiles : {2, 4, 6}) {
        if (tiles <= m_screen.channels.size() && (tiles < 6 || m_screen.connections >= 6))
            shown.append(tiles);
    }
    return shown;
}

void MultiViewState::start(QQuickItem *page)
{
    if (m_started || m_closed || !page)
        return;
    m_started = true;
    m_page = page;
    connect(page, &QObject::destroyed, this, &MultiViewState::dispose);
    m_app = AppScope::read();
    fireAndForget(DesktopWindow::setFullScreen(true));
    layout();
}

bool MultiViewState::holds(const MultiViewTile &tile, const Engine *engine) const
{
    return mounted() && tile.engine.get() == engine;
}

// The selected tile is framed and the only one heard.
void MultiViewState::setSelection(int tile)
{
    m_selection = tile;
    m_tiles->setSelection(tile);
    for (int index = 0; index < m_tiles->count(); ++index) {
        if (const std::shared_ptr<Engine> &engine = m_tiles->at(index)->engine)
            fireAndForget(engine->mute(index != tile));
    }
    emit changed();
}

// Brings the grid to the wanted number of tiles, a new tile taking the first channel no
// tile shows, and starts what may play.
void MultiViewState::layout()
{
    while (m_tiles->count() > m_wanted) {
        stopTile(*m_tiles->at(m_tiles->count() - 1));
        m_tiles->takeLast();
    }
    while (m_tiles->count() < m_wanted) {
        auto tile = std::make_shared<MultiViewTile>();
        tile->channel = firstFreeChannel();
        m_tiles->append(std::move(tile));
    }
    if (m_selection >= m_tiles->count())
        setSelection(0);
    m_rotation = m_selection;
    fireAndForget(apply());
    restartTurns();
    emit changed();
}

int MultiViewState::firstFreeChannel() const
{
    int channel = 0;
    const auto &tiles = m_tiles->tiles();
    while (std::any_of(tiles.cbegin(), tiles.cend(), [channel](const auto &tile) { return tile->channel == channel; }))
        ++channel;
    return channel;
}

void MultiViewState::restartTurns()
{
    m_turnTimer->stop();
    if (rotating())
        m_turnTimer->start(turnEveryMs);
}

void MultiViewState::nextTurn()
{
    if (!mounted() || m_handingOver || m_tiles->count() == 0)
        return;
    m_rotation = (m_rotation + 1) % m_tiles->count();
    fireAndForget(apply());
}

// The tiles that may play now. With one connection the turn alone plays; with more, the
// selected tile always plays and the other connections go round the remaining tiles.
QList<int> MultiViewState::active() const
{
    const int tiles = m_tiles->count();
    QList<int> playing;
    if (m_connections >= tiles) {
        for (int tile = 0; tile < tiles; ++tile)
            playing.append(tile);
        return playing;
    }
    if (m_connections == 1)
        return {m_rotation % tiles};
    playing.append(m_selection);
    for (int i = 0; i < tiles && playing.size() < m_connections; ++i) {
        const int tile = (m_rotation + i) % tiles;
        if (!playing.contains(tile))
            playing.append(tile);
    }
    return playing;
}

QCoro::Task<void> MultiViewState::apply()
{
    const Generation generation = ++m_generation;
    const QList<int> playing = active();
    const QPointer<MultiViewState> self(this);
    bool stopped = false;
    const QList<std::shared_ptr<MultiViewTile>> tiles = m_tiles->tiles();
    for (int index = 0; index < tiles.size(); ++index) {
        const std::shared_ptr<MultiViewTile> &tile = tiles.at(index);
        const std::shared_ptr<Engine> engine = tile->engine;
        if (!engine || playing.contains(index))
            continue;
        co_await keepLastFrame(tile);
        // A newer turn decides from here; it may play this tile or one started since.
        if (!self || generation != m_generation)
            co_return;
        if (tile->engine == engine)
            stopTile(*tile);
        stopped = true;
    }
    if (stopped) {
        co_await sleepFor(settleMs);
        if (!self)
            co_return;
    }
    if (!mounted() || generation != m_generation || m_handingOver)
        co_return;
    for (const int index : playing) {
        const std::shared_ptr<MultiViewTile> &tile = m_tiles->at(index);
        if (!tile->engine)
            fireAndForget(startTile(tile));
    }
}

// A playing tile about to stop keeps what it shows; without a new frame the old one stays.
QCoro::Task<void> MultiViewState::keepLastFrame(std::shared_ptr<MultiViewTile> tile)
{
    const std::shared_ptr<Engine> engine = tile->engine;
    if (!engine || !engine->started())
        co_return;
    const int channel = tile->channel;
    const std::optional<QByteArray> jpeg = co_await engine->frame();
    // The tile went to another channel meanwhile: nothing of the one it left stays on it.
    if (tile->channel != channel)
        co_return;
    const QImage frame = jpeg ? QImage::fromData(*jpeg, "JPG") : QImage();
    if (!frame.isNull())
        tile->lastFrame = frame;
}

QCoro::Task<void> MultiViewState::startTile(std::shared_ptr<MultiViewTile> tile)
{
    stopTile(*tile);
    const std::shared_ptr<Engine> engine = engineFactory()();
    const Engine *made = engine.get();
    tile->engine = engine;
    tile->failed = false;
    tile->loading = true;
    const QPointer<MultiViewState> self(this);
    const std::weak_ptr<MultiViewTile> weakTile = tile;
    engine->setOnError([self, weakTile, made](const QString &) {
        if (self)
            self->tileFailed(weakTile.lock(), made);
    });
    tile->engineWatch = connect(engine.get(), &Engine::stateChanged, this, [this, weakTile] {
        if (const std::shared_ptr<MultiViewTile> watched = weakTile.lock())
            onTileEngine(watched);
    });
    m_tiles->refresh(tile.get());
    const Item channel = m_screen.channels.at(tile->channel);
    const std::shared_ptr<Catalog> catalog = m_app ? m_app->catalog() : nullptr;
    try {
        QString address = m_screen.urlOf(channel);
        if (catalog)
            address = co_await catalog->resolve(address);
        if (!self || !holds(*tile, made))
            co_return;
        co_await engine->open(address);
        if (!self || !holds(*tile, made))
            co_return;
        if (m_tiles->indexOf(tile.get()) != m_selection)
            co_await engine->mute(true);
        if (!self || !holds(*tile, made))
            co_return;
        co_await engine->play();
    } catch (...) {
        if (self)
            tileFailed(tile, made);
    }
}

void MultiViewState::tileFailed(const std::shared_ptr<MultiViewTile> &tile, const Engine *engine)
{
    if (!tile || !holds(*tile, engine))
        return;
    tile->failed = true;
    tile->loading = false;
    m_tiles->refresh(tile.get());
}

void MultiViewState::onTileEngine(const std::shared_ptr<MultiViewTile> &tile)
{
    const bool loading = tile->engine && !tile->engine->started() && !tile->failed;
    if (loading == tile->loading)
        return;
    tile->loading = loading;
    m_tiles->refresh(tile.get());
}

// The tile is idle at once; its engine stops and goes in the background.
void MultiViewState::stopTile(MultiViewTile &tile)
{
    std::shared_ptr<Engine> engine = std::exchange(tile.engine, nullptr);
    if (!engine)
        return;
    disconnect(tile.engineWatch);
    engine->setOnError(nullptr);
    tile.loading = false;
    m_tiles->refresh(&tile);
    m_releases.removeIf([](const std::shared_ptr<CompletionSignal> &released) { return released->fired; });
    m_releases.append(std::make_shared<CompletionSignal>());
    fireAndForget(release(std::move(engine), m_releases.last()));
}

QCoro::Task<void> MultiViewState::release(std::shared_ptr<Engine> engine, std::shared_ptr<CompletionSignal> released)
{
    try {
        co_await engine->stop();
    } catch (...) {
        // A stream that does not stop cleanly is released all the same.
    }
    engine->dispose();
    released->fire();
}

QCoro::Task<void> MultiViewState::released() const
{
    const QList<std::shared_ptr<CompletionSignal>> pending = m_releases;
    for (const std::shared_ptr<CompletionSignal> &released : pending)
        co_await released->wait();
}

void MultiViewState::dispose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_turnTimer->stop();
    ++m_generation;
    for (const std::shared_ptr<MultiViewTile> &tile : m_tiles->tiles())
        stopTile(*tile);
    // A desktop has no system bars or orientation to give back; leaving full screen is all.
    if (m_started)
        fireAndForget(DesktopWindow::setFullScreen(false));
    emit changed();
}

} // namespace zelto
