#include "screens/live/live_list_state.h"

#include "screens/channels/channel_list_model.h"
#include "screens/channels/channel_name_index.h"
#include "screens/multiview/multi_view_screen.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace zelto {

namespace {

// The streams the current line allows at once: a line of the user's own gives its maximum
// connections (one when it names none), a service line its screens; one without a line.
int connectionsOf(const std::optional<Subscription> &line)
{
    if (!line)
        return 1;
    return int(line->isExt() ? line->maxConnections.value_or(1) : line->screens);
}

} // namespace

LiveListState::LiveListState(Source source, AppState *state, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_state(state), m_channels(new ChannelListModel(this))
{
    m_channels->follow(state);
    connect(m_channels, &ChannelListModel::countChanged, this, &LiveListState::changed);
    load();
}

bool LiveListState::multiViewOffered() const
{
    return m_channels->channels().size() >= 2;
}

bool LiveListState::multiViewEnabled() const
{
    return m_channels->count() > 0;
}

void LiveListState::load()
{
    fireAndForget(loadChannels());
}

void LiveListState::setQuery(const QString &text)
{
    m_channels->setQuery(text.trimmed());
}

void LiveListState::openMultiView(QQuickItem *from)
{
    const std::shared_ptr<Catalog> source = m_state ? m_state->catalog() : nullptr;
    if (!source || !multiViewEnabled())
        return;
    MultiViewScreen screen{m_channels->listed(), [source](const Item &channel) { return source->liveUrl(channel.id); },
                           connectionsOf(m_state->sub())};
    fireAndForget(pushMultiView(from, std::move(screen)));
}

QCoro::Task<void> LiveListState::loadChannels()
{
    const QPointer<LiveListState> self(this);
    m_error = false;
    emit changed();
    try {
        // Not a conditional around the await: this compiler destroys its result twice.
        QList<Item> channels;
        if (m_source.items)
            channels = *m_source.items;
        else
            channels = co_await channelsOfSource();
        if (!self)
            co_return;
        m_channels->setChannels(channels);
        m_loading = false;
        emit changed();
        co_await indexNames(channels);
    } catch (...) {
        if (self) {
            m_error = true;
            emit changed();
        }
    }
}

QCoro::Task<QList<Item>> LiveListState::channelsOfSource() const
{
    const std::shared_ptr<Catalog> source = m_state ? m_state->catalog() : nullptr;
    if (!source)
        co_return {};
    if (m_source.category)
        co_return co_await source->items(Kind::live, m_source.category->id);
    co_return co_await source->allLive();
}

// Folding every name of a long list takes longer than a frame: a worker does it, and the
// filter narrows the list once the index is there.
QCoro::Task<void> LiveListState::indexNames(QList<Item> channels)
{
    const QPointer<LiveListState> self(this);
    QFuture<std::shared_ptr<const ChannelNameIndex>> folding =
        QtConcurrent::run([channels] { return std::make_shared<const ChannelNameIndex>(channels); });
    const std::shared_ptr<const ChannelNameIndex> index = co_await folding;
    if (self)
        m_channels->setNameIndex(index);
}

} // namespace zelto
