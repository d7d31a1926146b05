#pragma once

#include "ui/widgets/item_in_view.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class Timer;

// What the browse and the live banners share: one page per entry in a pager that a page change
// scrolls, turning on by itself while the banner is seen and the focus is elsewhere, stepping by
// the arrows to the new page's watch button, and swiped by hand. A banner is seen while its tab
// is shown, some of it lies in view and no page covers it, and while what a banner adds holds.
class BannerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its banner")
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool interacting READ interacting WRITE setInteracting NOTIFY interactingChanged)
    // The banner's part of the view is shown (its tab is the current one).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The banner can be seen now: it moves only then.
    Q_PROPERTY(bool seen READ seen NOTIFY seenChanged)
    // The pager, whose current page's watch button takes the focus after a step by key.
    Q_PROPERTY(QQuickItem *pager READ pager WRITE setPager NOTIFY pagerChanged)

public:
    static constexpr int turnMs = 700;
    static constexpr int stepMs = 380;

    ~BannerState() override;

    int page() const { return m_page; }
    virtual int count() const = 0;
    bool interacting() const { return m_interacting; }
    void setInteracting(bool interacting);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool seen() const { return m_seen; }
    QQuickItem *pager() const { return m_pager; }
    void setPager(QQuickItem *pager);

    // The viewer swiped to page.
    Q_INVOKABLE void swipedTo(int page);

signals:
    void pageChanged();
    void interactingChanged();
    void shownChanged();
    void seenChanged();
    void pagerChanged();
    // The pager is to scroll to page over durationMs, easing out (a step) or in and out (a turn).
    void scrollRequested(int page, int durationMs, bool step);

protected:
    // Turns every turnEveryMs while seen, and keeps no timer running while not.
    BannerState(int turnEveryMs, QObject *parent);

    virtual bool computeSeen() const;
    // Takes up whether the banner is seen now; seenChanged() tells a change.
    void refreshSeen();
    virtual void onSeenChanged() {}
    // A page change: the page is the current one now.
    virtual void onPageShown() {}
    void show(int page, int durationMs, bool step);
    // The arrows: delta pages on, and the new page's watch button takes the focus.
    void step(int delta);
    // Keeps the page within the entries; true when it moved.
    bool clampPage();

private:
    void turn();
    void focusWatch();

    std::unique_ptr<Timer> m_rotation;
    int m_turnEveryMs;
    QMetaObject::Connection m_navigatorWatch;
    QPointer<QQuickItem> m_pager;
    ItemInView m_inView;
    int m_page = 0;
    bool m_interacting = false;
    bool m_shown = false;
    bool m_seen = false;
};

} // namespace zelto
