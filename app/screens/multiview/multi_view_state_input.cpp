// What the viewer does on the multi-view screen: selecting, changing and picking channels,
// the number of tiles, the hand-over to the full player and leaving.
#include "playback/desktop_window.h"
#include "screens/multiview/multi_view_state.h"
#include "screens/player/player_gate.h"
#include "settings/translations.h"
#include "sources/catalog_names.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/navigator/navigator.h"
#include "ui/tv/tv.h"
#include "ui/widgets/notices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <algorithm>

namespace zelto {

namespace {

const QUrl pickerUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/multiview/MultiViewPicker.qml"));

bool isOneOf(int key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

void MultiViewState::select(int tile)
{
    if (tile == m_selection || tile < 0 || tile >= m_tiles->count())
        return;
    setSelection(tile);
    if (!rotating())
        return;
    // With one connection the selected tile takes the turn; with more it belongs to the
    // tiles that play anyway. Either way an idle tile starts at once and is heard.
    if (m_connections == 1) {
        if (m_rotation % m_tiles->count() == tile)
            return;
        m_rotation = tile;
        restartTurns();
        fireAndForget(apply());
    } else if (!m_tiles->at(tile)->engine) {
        fireAndForget(apply());
    }
}

void MultiViewState::tap(int tile)
{
    if (tile == m_selection)
        full(tile);
    else
        emit focusRequested(tile);
}

bool MultiViewState::handleKey(int tile, int key, bool autoRepeat)
{
    if (!mounted() || tile < 0 || tile >= m_tiles->count())
        return false;
    if (isOk(key)) {
        if (!autoRepeat)
            full(tile);
        return true;
    }
    // A held channel key moves once: every step opens a new stream.
    if (isOneOf(key, {Qt::Key_ChannelUp, Qt::Key_PageUp, Qt::Key_MediaNext})) {
        if (!autoRepeat)
            step(tile, +1);
        return true;
    }
    if (isOneOf(key, {Qt::Key_ChannelDown, Qt::Key_PageDown, Qt::Key_MediaPrevious})) {
        if (!autoRepeat)
            step(tile, -1);
        return true;
    }
    if (isOneOf(key, {Qt::Key_Menu, Qt::Key_Info})) {
        if (!autoRepeat)
            pick(tile);
        return true;
    }
    return false;
}

// Moves the tile to the next channel in the direction that no other tile shows; with every
// other channel shown elsewhere it comes back to its own.
void MultiViewState::step(int tile, int direction)
{
    const std::shared_ptr<MultiViewTile> &moved = m_tiles->at(tile);
    QSet<int> others;
    for (const std::shared_ptr<MultiViewTile> &other : m_tiles->tiles()) {
        if (other != moved)
            others.insert(other->channel);
    }
    const int channels = int(m_screen.channels.size());
    int channel = moved->channel;
    for (int steps = 0; steps < channels; ++steps) {
        channel = ((channel + direction) % channels + channels) % channels;
        if (!others.contains(channel))
            break;
    }
    changeChannel(moved, channel);
}

// A tile that is not in turn now shows the new channel's logo and plays it at its turn.
void MultiViewState::changeChannel(const std::shared_ptr<MultiViewTile> &tile, int channel)
{
    tile->channel = channel;
    tile->lastFrame = QImage();
    m_tiles->refresh(tile.get());
    if (rotating() && !active().contains(m_tiles->indexOf(tile.get())))
        return;
    fireAndForget(startTile(tile));
}

void MultiViewState::pick(int tile)
{
    if (mounted() && tile >= 0 && tile < m_tiles->count())
        fireAndForget(pickChannel(m_tiles->at(tile)));
}

QCoro::Task<void> MultiViewState::pickChannel(std::shared_ptr<MultiViewTile> tile)
{
    Navigator *navigator = Navigator::of(m_page);
    QQmlEngine *engine = qmlEngine(m_page);
    if (!navigator || !engine)
        co_return;
    const auto picker = std::make_unique<QQmlComponent>(engine, pickerUrl);
    const QVariantMap properties{{QStringLiteral("channels"), QVariant::fromValue(m_channelNames)},
                                 {QStringLiteral("current"), tile->channel},
                                 {QStringLiteral("screenHeight"), m_page->height()}};
    const QPointer<MultiViewState> self(this);
    const QVariant chosen =
        co_await navigator->open(QVariant::fromValue(picker.get()), properties, Navigator::Layer::dialog);
    bool isRow = false;
    const int channel = chosen.toInt(&isRow);
    if (!self || !mounted() || !isRow || channel < 0 || channel >= m_screen.channels.size() ||
        m_tiles->indexOf(tile.get()) < 0)
        co_return;
    changeChannel(tile, channel);
}

void MultiViewState::count(int tiles)
{
    if (m_screen.channels.isEmpty())
        return;
    m_wanted = std::clamp(tiles, 1, int(m_screen.channels.size()));
    emit changed();
    layout();
}

void MultiViewState::full(int tile)
{
    if (mounted() && !m_handingOver && tile >= 0 && tile < m_tiles->count())
        fireAndForget(handOver(tile));
}

// Every tile stops, the player opens with the same channels, and when it has closed (or
// could not open) the grid plays again with the same tiles and selection.
QCoro::Task<void> MultiViewState::handOver(int tile)
{
    m_turnTimer->stop();
    ++m_generation;
    m_handingOver = true;
    emit changed();
    for (const std::shared_ptr<MultiViewTile> &stopped : m_tiles->tiles())
        stopTile(*stopped);
    const int channel = m_tiles->at(tile)->channel;
    const QPointer<MultiViewState> self(this);
    co_await sleepFor(handOverMs);
    if (!self || !mounted())
        co_return;
    bool failed = false;
    // Named, not a temporary of the awaited call: g++ 12 frees those too early.
    PlayerGate::Builder builder = [player = playerFor(channel)] { return player; };
    try {
        co_await PlayerGate::open(m_page, std::move(builder));
    } catch (...) {
        failed = true;
    }
    if (!self || !mounted())
        co_return;
    fireAndForget(DesktopWindow::setFullScreen(true));
    m_handingOver = false;
    emit changed();
    layout();
    emit focusRequested(m_selection);
    if (Notices *notices = failed ? Notices::of(m_page) : nullptr)
        notices->show(L::t(QStringLiteral("loading_error")));
}

PlayerScreen MultiViewState::playerFor(int channel) const
{
    const Item &item = m_screen.channels.at(channel);
    PlayerScreen player;
    player.title = CatalogNames::chName(item.name);
    player.url = m_screen.urlOf(item);
    player.live = true;
    player.channels = m_screen.channels;
    player.index = channel;
    player.urlOf = m_screen.urlOf;
    return player;
}

void MultiViewState::leave()
{
    const QPointer<QQuickItem> page = m_page;
    dispose();
    if (Navigator *navigator = page ? Navigator::of(page) : nullptr)
        navigator->closeFrom(page);
}

} // namespace zelto
