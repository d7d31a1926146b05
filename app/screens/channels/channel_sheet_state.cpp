/*
 * Backs the sheet opened over one channel: ChannelSheetState reads name, icon, shot and favourite
 * on demand and loads the now/next guide once, after showChannelSheet creates it. showChannelSheet
 * owns the state and the QML component while the navigator keeps the sheet open; both are
 * destroyed when that await ends. watch pops the sheet and then plays the channel within the list
 * the sheet was opened from.
 */
#include "screens/channels/channel_sheet_state.h"

#include "screens/channels/guide_cache.h"
#include "screens/channels/play_channel.h"
#include "sources/catalog_names.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

namespace zelto {

namespace {

const QUrl sheetUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/channels/ChannelSheet.qml"));

} // namespace

ChannelSheetState::ChannelSheetState(Item channel, QList<Item> list, QObject *page, AppState *state)
    : m_channel(std::move(channel)), m_list(std::move(list)), m_page(page), m_state(state)
{
    // Application state changes are passed on as changed, so shot and favourite are read again.
    if (m_state)
        connect(m_state, &AppState::changed, this, &ChannelSheetState::changed);
}

QString ChannelSheetState::name() const
{
    return CatalogNames::chName(m_channel.name);
}

QString ChannelSheetState::shot() const
{
    return m_state ? m_state->shotOf(m_channel) : QString();
}

bool ChannelSheetState::favourite() const
{
    return m_state && m_state->isFav(m_channel);
}

QString ChannelSheetState::nowTimes() const
{
    return hasNow() ? hm(m_guide.now->start) + QStringLiteral(" – ") + hm(m_guide.now->stop) : QString();
}

void ChannelSheetState::toggleFavourite()
{
    if (m_state)
        m_state->toggleFav(m_channel);
}

void ChannelSheetState::watch()
{
    // Closing the sheet ends the one who owns this state: take what is needed first.
    const QPointer<QObject> page = m_page;
    const QList<Item> list = m_list;
    // indexOf gives -1 when the channel is not in the list, and playChannel then plays nothing.
    const int index = int(list.indexOf(m_channel));
    if (Navigator *navigator = Navigator::of(page))
        navigator->pop();
    // page is a QPointer copy, so a page destroyed during the pop is caught here.
    if (page)
        fireAndForget(playChannel(page, list, index));
}

QCoro::Task<void> ChannelSheetState::loadGuide()
{
    const QPointer<ChannelSheetState> self(this);
    const NowNext guide = co_await GuideCache::nowNext(m_channel);
    // The sheet may close before the guide arrives; the QPointer taken before the await tells
    // whether this object still exists.
    if (!self)
        co_return;
    m_guide = guide;
    // Progress is fixed when the guide arrives and does not move while the sheet stays open.
    m_progress = guide.progressAt(QDateTime::fromMSecsSinceEpoch(nowMs()));
    m_loaded = true;
    emit changed();
}

QCoro::Task<void> showChannelSheet(QQuickItem *from, Item channel, QList<Item> list)
{
    Navigator *navigator = Navigator::of(from);
    QQmlEngine *engine = from ? qmlEngine(from) : nullptr;
    if (!navigator || !engine)
        co_return;
    const auto sheet =
        std::make_unique<ChannelSheetState>(std::move(channel), std::move(list), pageOf(from), AppScope::read());
    // C++ ownership keeps the QML engine from deleting the state handed to QML; the unique_ptr
    // deletes it when this coroutine ends.
    QQmlEngine::setObjectOwnership(sheet.get(), QQmlEngine::CppOwnership);
    const auto content = std::make_unique<QQmlComponent>(engine, sheetUrl);
    // The guide load starts before the sheet is shown and fills its properties through changed
    // when the answer comes.
    fireAndForget(sheet->loadGuide());
    const QVariantMap properties{{QStringLiteral("sheet"), QVariant::fromValue(sheet.get())}};
    const QVariant page = QVariant::fromValue(content.get());
    // Awaiting keeps sheet and content alive until the navigator closes the sheet.
    co_await navigator->open(page, properties, Navigator::Layer::sheet);
}

} // namespace zelto
