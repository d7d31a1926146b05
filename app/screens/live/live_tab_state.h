#pragma once

#include "screens/live/live_list_state.h"
#include "sources/item.h"
#include "ui/root/app_state_reader.h"

#include <QList>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

class ChannelListModel;
class LiveHeroState;
class LiveRowsModel;

// The live tab: the banner of popular channels, the chips, the rows of popular, recent and
// favourite channels and one row per visible live category. The recent and favourite rows and
// the live dots follow the state; a load or a refresh replaces the categories and the popular
// channels once both have arrived, and only the newest load is shown.
class LiveTabState : public zelto::AppStateReader, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The categories have arrived once.
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // The line has no visible live category.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(zelto::LiveRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(zelto::ChannelListModel *top READ top CONSTANT)
    Q_PROPERTY(zelto::ChannelListModel *recent READ recent CONSTANT)
    Q_PROPERTY(zelto::ChannelListModel *favourites READ favourites CONSTANT)
    Q_PROPERTY(zelto::LiveHeroState *hero READ hero CONSTANT)

public:
    static constexpr int recentCap = 20;

    explicit LiveTabState(QObject *parent = nullptr);
    ~LiveTabState() override;

    bool loaded() const { return m_loaded; }
    bool empty() const;
    bool error() const { return m_error; }
    bool refreshing() const { return m_refreshing; }
    LiveRowsModel *rows() const { return m_rows; }
    ChannelListModel *top() const { return m_top; }
    ChannelListModel *recent() const { return m_recent; }
    ChannelListModel *favourites() const { return m_favourites; }
    LiveHeroState *hero() const { return m_hero; }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    // Fresh answers from the content source and the service, then a load.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openAll();
    Q_INVOKABLE void openFavourites();
    Q_INVOKABLE void openTop();
    Q_INVOKABLE void openCategory(int row);
    // The category editor of live categories; the tab loads again when it closes.
    Q_INVOKABLE void editCategories();

signals:
    void changed();

protected:
    void stateChanged() override;

private:
    QCoro::Task<void> loadLists(quint64 generation);
    QCoro::Task<void> refreshLists();
    QCoro::Task<void> openList(LiveListState::Source source);
    QCoro::Task<void> openEditor();
    QList<Item> liveFavourites() const;

    LiveRowsModel *m_rows;
    ChannelListModel *m_top;
    ChannelListModel *m_recent;
    ChannelListModel *m_favourites;
    LiveHeroState *m_hero;
    // Grows with every load: the lists of an older one are not shown.
    quint64 m_generation = 0;
    bool m_loaded = false;
    bool m_error = false;
    bool m_refreshing = false;
};

} // namespace zelto
