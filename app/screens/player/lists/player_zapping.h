#pragma once

#include "screens/player/player_screen.h"
#include "sources/category.h"
#include "sources/item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class Catalog;
class PlayerLife;
class Timer;

// Zapping through a live player's channel list, and its side lists: the playing channel's place
// in the list and its title, the zap that opens only the channel the viewer stops at, which
// side list is open, and a category whose channels replace the list.
class PlayerZapping : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // The title shown; after a zap the new channel's display name.
    Q_PROPERTY(QString title READ title NOTIFY channelChanged)
    // 1-based number of the playing channel in the list; 0 when there is none.
    Q_PROPERTY(int channelNumber READ channelNumber NOTIFY channelChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY channelsChanged)
    Q_PROPERTY(bool channelListOpen READ channelListOpen NOTIFY openChanged)
    Q_PROPERTY(bool categoryListOpen READ categoryListOpen NOTIFY openChanged)
    Q_PROPERTY(bool listOpen READ listOpen NOTIFY openChanged)

public:
    static constexpr int zapAfterMs = 380;

    PlayerZapping(PlayerLife &life, const PlayerScreen &screen, QObject *parent = nullptr);
    ~PlayerZapping() override;

    QString title() const { return m_title; }
    // The playing channel's place in the list; -1 when it is not in it.
    int channelIndex() const { return m_channelIndex; }
    int channelNumber() const { return m_hasList && m_channelIndex >= 0 ? m_channelIndex + 1 : 0; }
    const QList<Item> &channels() const { return m_channels; }
    QString listTitle() const { return m_listTitle; }
    bool channelListOpen() const { return m_channelListOpen; }
    bool categoryListOpen() const { return m_categoryListOpen; }
    bool listOpen() const { return m_channelListOpen || m_categoryListOpen; }

    // The previous (-1) or next (+1) channel, wrapping at both ends.
    Q_INVOKABLE void zap(int step);
    // Title and number change at once while the old channel plays on.
    Q_INVOKABLE void zapTo(int index);
    Q_INVOKABLE void openList() { showList(true); }
    Q_INVOKABLE void openCats() { showList(false); }
    Q_INVOKABLE void closeList();
    // The list's pick of a channel: closes the lists and tunes, unless it is the playing one
    // and retry is false.
    void pick(int index, bool retry);
    // Fills the channel list with a category's live channels (all of them for none).
    QCoro::Task<void> pickCat(std::shared_ptr<Catalog> catalog, std::optional<Category> category);

signals:
    // The playing channel (its title and number) changed.
    void channelChanged();
    // The list zapped through was replaced by a category's.
    void channelsChanged();
    // A side list opened or closed.
    void openChanged();
    // The playing channel changed; the old one plays on until tune.
    void zapped();
    // The viewer stopped at a channel: its address is to be opened.
    void tune(const QString &url);
    // A side list opened in place of the controls.
    void listShown();

private:
    void showList(bool channels);
    void zapTimeout();

    const PlayerLife &m_life;
    bool m_hasList;
    std::function<QString(const Item &)> m_urlOf;
    QString m_title;
    int m_channelIndex = -1;
    std::optional<qint64> m_currentId;
    QList<Item> m_channels;
    QString m_listTitle;
    bool m_channelListOpen = false;
    bool m_categoryListOpen = false;
    std::optional<Item> m_zapTarget;
    std::unique_ptr<Timer> m_zapTimer;
};

} // namespace zelto
