#pragma once

#include "sources/item.h"
#include "ui/widgets/item_in_view.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class AppState;
class ChannelListModel;
class Timer;

// The live tab's banner: one page per popular channel (those with a preview shot when at least
// two have one), at most six, with its now and next, turning every 8 s while it is seen (its
// tab shown, some of it scrolled into view, no page over it) and the focus is elsewhere; the
// arrows step through the pages from the current watch button.
class LiveHeroState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live tab")
    Q_PROPERTY(zelto::ChannelListModel *channels READ channels CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool interacting READ interacting WRITE setInteracting NOTIFY interactingChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The pager, whose current page's watch button takes the focus after a step by key.
    Q_PROPERTY(QQuickItem *pager READ pager WRITE setPager NOTIFY pagerChanged)

public:
    static constexpr int maxPages = 6;
    static constexpr int turnEveryMs = 8000;
    static constexpr int turnMs = 700;
    static constexpr int stepMs = 380;

    explicit LiveHeroState(QObject *parent = nullptr);
    ~LiveHeroState() override;

    ChannelListModel *channels() const { return m_channels; }
    int page() const { return m_page; }
    int count() const;
    bool interacting() const { return m_interacting; }
    void setInteracting(bool interacting);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QQuickItem *pager() const { return m_pager; }
    void setPager(QQuickItem *pager);

    // The popular channels, which the pages play within, and the state whose shots choose them.
    void setTop(const QList<Item> &top, AppState *state);

    // An arrow pressed on the current watch button; true when it turned the page.
    Q_INVOKABLE bool key(int key, bool autoRepeat, bool onWatch);
    // The viewer swiped to page.
    Q_INVOKABLE void swipedTo(int page);
    Q_INVOKABLE void play(int page, QQuickItem *from);
    Q_INVOKABLE void openSheet(int page, QQuickItem *from);

signals:
    void pageChanged();
    void interactingChanged();
    void shownChanged();
    void pagerChanged();
    // The pager is to scroll to page over durationMs, easing out (a step) or in and out (a turn).
    void scrollRequested(int page, int durationMs, bool step);

private:
    bool seen() const;
    void turn();
    void show(int page, int durationMs, bool step);
    void focusWatchAfterFrame();
    void focusWatch();

    ChannelListModel *m_channels;
    QList<Item> m_all;
    std::unique_ptr<Timer> m_timer;
    QPointer<QQuickItem> m_pager;
    ItemInView m_inView;
    int m_page = 0;
    bool m_interacting = false;
    bool m_shown = false;
};

} // namespace zelto
