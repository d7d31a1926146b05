#include "screens/channels/play_channel.h"

#include "screens/player/player_gate.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"

namespace zelto {

QCoro::Task<void> playChannel(QObject *context, QList<Item> list, int index)
{
    AppState *app = AppScope::read();
    const std::shared_ptr<Catalog> source = app ? app->catalog() : nullptr;
    if (!source || index < 0 || index >= list.size())
        co_return;
    const Item channel = list.at(index);
    // Before the gate, so that the channel stays recorded when the player does not open.
    app->noteLive(channel);
    // Made before it is awaited: a temporary inside the awaited expression is destroyed twice
    // by this compiler's coroutines.
    PlayerGate::Builder builder = [source, list, index, channel] {
        PlayerScreen screen;
        screen.title = Catalog::chName(channel.name);
        screen.url = source->liveUrl(channel.id);
        screen.live = true;
        screen.channels = list;
        screen.index = index;
        screen.urlOf = [source](const Item &other) { return source->liveUrl(other.id); };
        return screen;
    };
    co_await PlayerGate::open(context, std::move(builder));
}

QObject *pageOf(QQuickItem *from)
{
    Navigator *navigator = Navigator::of(from);
    QQuickItem *page = navigator ? navigator->pageOf(from) : nullptr;
    return page ? static_cast<QObject *>(page) : from;
}

} // namespace zelto
