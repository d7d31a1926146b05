#pragma once

#include "screens/channels/now_next.h"
#include "sources/item.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

class AppState;

// The sheet a long press on a channel opens: its preview, name and star, what runs now and
// next, and the button that plays it within the list it was chosen from.
class ChannelSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by showChannelSheet")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString shot READ shot NOTIFY changed)
    Q_PROPERTY(bool favourite READ favourite NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY changed)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY changed)
    // Start and stop, "HH:MM – HH:MM".
    Q_PROPERTY(QString nowTimes READ nowTimes NOTIFY changed)
    Q_PROPERTY(QString nowDescription READ nowDescription NOTIFY changed)
    Q_PROPERTY(double nowProgress READ nowProgress NOTIFY changed)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)
    Q_PROPERTY(QString nextStart READ nextStart NOTIFY changed)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed)

public:
    ChannelSheetState(Item channel, QList<Item> list, QObject *page, AppState *state);

    QString name() const;
    QString icon() const { return m_channel.icon; }
    QString shot() const;
    bool favourite() const;
    bool loaded() const { return m_loaded; }
    bool hasNow() const { return m_guide.now.has_value(); }
    QString nowTitle() const { return hasNow() ? m_guide.now->title : QString(); }
    QString nowTimes() const;
    QString nowDescription() const { return hasNow() ? m_guide.now->description : QString(); }
    double nowProgress() const { return m_progress; }
    bool hasNext() const { return m_guide.next.has_value(); }
    QString nextStart() const { return hasNext() ? hm(m_guide.next->start) : QString(); }
    QString nextTitle() const { return hasNext() ? m_guide.next->title : QString(); }

    Q_INVOKABLE void toggleFavourite();
    // Closes the sheet, then plays the channel on the page under it.
    Q_INVOKABLE void watch();

signals:
    void changed();

private:
    friend QCoro::Task<void> showChannelSheet(QQuickItem *from, Item channel, QList<Item> list);
    QCoro::Task<void> loadGuide();

    Item m_channel;
    QList<Item> m_list;
    QPointer<QObject> m_page;
    QPointer<AppState> m_state;
    NowNext m_guide;
    double m_progress = 0;
    bool m_loaded = false;
};

// Opens the sheet of channel over the page that from lies on; completes when it has closed.
QCoro::Task<void> showChannelSheet(QQuickItem *from, Item channel, QList<Item> list);

} // namespace zelto
