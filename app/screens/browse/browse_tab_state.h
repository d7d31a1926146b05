#pragma once

#include "screens/browse/browse_rows_model.h"
#include "screens/channels/channel_list_model.h"
#include "state/item_list_model.h"
#include "ui/root/app_state_reader.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// The logic of a browse tab: home (kind -1: movies and series), movies (1) or series (2). It
// loads the visible categories as rows (home interleaves the two kinds), the first row of each
// kind at once for the banner's own picks, every other row when it is first built; it keeps
// the strips of titles to continue, picks and the profile's list current with the viewer's
// data and opens what the viewer chooses. Home also shows the service's popular channels,
// which play through the player gate. Only the newest load publishes.
class BrowseTabState : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int kind READ kindIndex WRITE setKindIndex NOTIFY kindChanged)
    Q_PROPERTY(bool home READ home NOTIFY kindChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(zelto::BrowseRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(zelto::ItemListModel *banner READ banner CONSTANT)
    // Names the banner's entries: other entries make a new banner.
    Q_PROPERTY(QString bannerIdentity READ bannerIdentity NOTIFY changed)
    Q_PROPERTY(zelto::ItemListModel *continueWatching READ continueWatching CONSTANT)
    Q_PROPERTY(zelto::ItemListModel *picks READ picks CONSTANT)
    Q_PROPERTY(zelto::ItemListModel *myList READ myList CONSTANT)
    Q_PROPERTY(QString picksHeading READ picksHeading NOTIFY changed)
    Q_PROPERTY(bool channelsShown READ channelsShown NOTIFY changed)
    // The popular channels are still being picked.
    Q_PROPERTY(bool channelsPending READ channelsPending NOTIFY changed)
    Q_PROPERTY(zelto::ChannelListModel *channels READ channels CONSTANT)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)

public:
    static constexpr int homeBannerPicks = 3;
    static constexpr int tabBannerPicks = 5;

    explicit BrowseTabState(QObject *parent = nullptr);
    ~BrowseTabState() override;

    int kindIndex() const { return m_kind ? int(*m_kind) : -1; }
    void setKindIndex(int kind);
    bool home() const { return !m_kind; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool empty() const { return m_empty; }
    bool refreshing() const { return m_refreshing; }
    BrowseRowsModel *rows() { return &m_rows; }
    ItemListModel *banner() { return &m_banner; }
    QString bannerIdentity() const { return m_bannerIdentity; }
    ItemListModel *continueWatching() { return &m_continue; }
    ItemListModel *picks() { return &m_picks; }
    ItemListModel *myList() { return &m_myList; }
    QString picksHeading() const;
    bool channelsShown() const;
    bool channelsPending() const { return m_channelsPending; }
    ChannelListModel *channels() { return &m_channels; }
    bool hasProfile() const;
    QString avatar() const;

    // The tab is shown in view: it loads, and opens what it opens over view's page.
    Q_INVOKABLE void start(QQuickItem *view);
    Q_INVOKABLE void reload();
    // The pull at the top: the source serves fresh data, then the tab loads again.
    Q_INVOKABLE void refresh();
    // A category row was built: its titles load once.
    Q_INVOKABLE void fillRow(int row);
    Q_INVOKABLE void openRowTitle(int row, int index);
    Q_INVOKABLE void openContinue(int index);
    Q_INVOKABLE void openPick(int index);
    Q_INVOKABLE void openFavourite(int index);
    // The row's "all" button and a tab's category chip.
    Q_INVOKABLE void openCategory(int row);
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void editCategories();
    Q_INVOKABLE void goTab(int index);
    Q_INVOKABLE void leaveProfile();

signals:
    void kindChanged();
    void changed();

protected:
    void stateChanged() override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> refreshTask();
    QCoro::Task<void> editTask();
    QCoro::Task<void> fill(int row, quint64 generation);
    QCoro::Task<void> loadPicks(quint64 generation);
    void askChannels();
    QCoro::Task<void> loadChannels(quint64 generation);
    QList<Kind> kinds() const;
    static QList<BrowseRowsModel::Row> rowsOf(const QList<QList<Category>> &categories, const QList<Kind> &kinds);
    QCoro::Task<QList<Item>> itemsOf(BrowseRowsModel::Row row);
    void refreshStrips();
    void refreshBanner();
    void open(const Item &item, std::optional<QString> episodeId = std::nullopt);
    std::optional<double> progressOf(const QString &positionKey) const;

    std::optional<Kind> m_kind;
    QPointer<QQuickItem> m_view;
    BrowseRowsModel m_rows;
    ItemListModel m_banner;
    ItemListModel m_continue;
    ItemListModel m_picks;
    ItemListModel m_myList;
    ChannelListModel m_channels;
    QList<Item> m_localBanner;
    QList<Item> m_pickItems;
    QString m_bannerIdentity;
    quint64 m_generation = 0;
    bool m_loading = true;
    bool m_failed = false;
    bool m_empty = false;
    bool m_refreshing = false;
    bool m_channelsAsked = false;
    bool m_channelsPending = false;
};

} // namespace zelto
