#pragma once

#include "screens/player/player_screen.h"
#include "sources/category.h"
#include "sources/item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class Catalog;
class Timer;

// Zapping through a live player's channel list, and its side lists: the playing channel's place
// in the list and its title, the zap that opens only the channel the viewer stops at, which
// side list is open, and a category whose channels replace the list.
class PlayerZapping : public QObject
{
    Q_OBJECT

public:
    static constexpr int zapAfterMs = 380;

    explicit PlayerZapping(const PlayerScreen &screen, QObject *parent = nullptr);
    ~PlayerZapping() override;

    QString title() const { return m_title; }
    // The playing channel's place in the list; -1 when it is not in it.
    int channelIndex() const { return m_channelIndex; }
    const QList<Item> &channels() const { return m_channels; }
    QString listTitle() const { return m_listTitle; }
    bool channelListOpen() const { return m_channelListOpen; }
    bool categoryListOpen() const { return m_categoryListOpen; }
    bool listOpen() const { return m_channelListOpen || m_categoryListOpen; }

    // The previous (-1) or next (+1) channel, wrapping at both ends.
    void zap(int step);
    // Title and number change at once while the old channel plays on.
    void zapTo(int index);
    void openList() { showList(true); }
    void openCats() { showList(false); }
    void closeList();
    // The list's pick of a channel: closes the lists and tunes, unless it is the playing one
    // and retry is false.
    void pick(int index, bool retry);
    // Fills the channel list with a category's live channels (all of them for none).
    QCoro::Task<void> pickCat(std::shared_ptr<Catalog> catalog, std::optional<Category> category);
    // The player closed: nothing is tuned any more.
    void stop();

signals:
    void changed();
    // The playing channel changed; the old one plays on until tune.
    void zapped();
    // The viewer stopped at a channel: its address is to be opened.
    void tune(const QString &url);
    // A side list opened in place of the controls.
    void listShown();

private:
    void showList(bool channels);
    void zapTimeout();

    std::function<QString(const Item &)> m_urlOf;
    QString m_title;
    int m_channelIndex = -1;
    std::optional<qint64> m_currentId;
    QList<Item> m_channels;
    QString m_listTitle;
    bool m_channelListOpen = false;
    bool m_categoryListOpen = false;
    bool m_stopped = false;
    std::optional<Item> m_zapTarget;
    std::unique_ptr<Timer> m_zapTimer;
};

} // namespace zelto
