#pragma once

#include "screens/channels/channel_name_index.h"
#include "screens/channels/now_next.h"
#include "sources/item.h"
#include "support/list_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace zelto {

class AppState;

// A list of live channels as views show them: one row per listed channel, read through roles,
// with the live dot and the favourite star that follow the application state, the guide of
// the rows a view asks for (once per channel), and an optional filter over the folded names.
// Playing a row plays it within the listed channels. The base is named in full, so that QML
// finds it.
class ChannelListModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens that list channels")

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // the display name
        UpperNameRole,               // in capitals, with the Turkish dotted İ
        MonogramRole,                // its first character, "" for an empty name
        IconRole,
        ItemIdRole,
        LiveRole, // the channel has a preview shot of the service's popular channels
        ShotRole,
        FavouriteRole,
        HasNowRole,
        NowTitleRole,
        NowProgressRole, // 0 to 1, at the time the row is read
        HasNextRole,
        NextStartRole, // "HH:MM"
        NextTitleRole,
    };

    explicit ChannelListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Every channel, filtered or not.
    const QList<Item> &channels() const { return m_channels; }
    // The channels the rows show, in order.
    QList<Item> listed() const;
    const Item &channelAt(int row) const { return m_channels.at(m_rows.at(row)); }

    // Keeps the rows (and the focus on them) when the channels are the same ones.
    void setChannels(const QList<Item> &channels);
    // The folded names of the current channels; until it is given the filter lists everything.
    void setNameIndex(std::shared_ptr<const ChannelNameIndex> index);
    void setQuery(const QString &query);
    // Live dots and stars follow this state's changes.
    void follow(AppState *state);

    Q_INVOKABLE void play(int row, QQuickItem *from);
    Q_INVOKABLE void openSheet(int row, QQuickItem *from);
    Q_INVOKABLE void toggleFavourite(int row);
    // Asks the guide cache for the row's channel unless this list asked for it already.
    Q_INVOKABLE void loadGuide(int row);

private:
    void filter();
    void stateChanged();
    void guideArrived(qint64 channelId, const NowNext &guide);
    bool validRow(int row) const { return row >= 0 && row < m_rows.size(); }
    QVariant guideData(const Item &channel, int role) const;

    QList<Item> m_channels;
    QList<int> m_rows; // positions in m_channels
    std::shared_ptr<const ChannelNameIndex> m_index;
    QString m_query;
    QPointer<AppState> m_state;
    // By channel id; none while asked.
    QHash<qint64, std::optional<NowNext>> m_guide;
};

} // namespace zelto
