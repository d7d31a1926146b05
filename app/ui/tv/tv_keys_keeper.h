#pragma once

#include "ui/tv/tv_hand_on.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace zelto {

// Keeps a window's keys where the viewer sees them, by the focus kit's contract (README.md):
// a control that hides, is disabled or goes hands them on inside its group (TvHandOn) and takes
// them back when it can again while they stay where the kit put them; a page's first focus
// (TvFirstFocus) takes them when it shows while the page holds no control the viewer chose; they
// stay on the current page, and on a television, once a key was handled, on a control while the
// page shows one. Each control that takes them is brought into view (TvScroll): to the middle
// when an arrow moved them (TvFocus), else only where it is cut. It looks once what moved them
// has been drawn (what hides one control often shows another), and at once when a key comes
// before that.
class TvKeysKeeper : public QObject
{
    Q_OBJECT

public:
    // The keeper of window, made with the first need; it lives as long as the window.
    static TvKeysKeeper *of(QQuickWindow *window);
    // The keeper of window if it has one.
    static TvKeysKeeper *existing(const QQuickWindow *window);

    // A control that declares itself its page's first focus was made or can take the keys
    // again: it takes them once its page is the current one, unless the viewer is on a control of
    // that page by then.
    void offer(QQuickItem *control);
    // Looks again once the next frame is drawn.
    void reconsider();
    // Whether it is still to look, or a control showed for keys that wait for one: the keys
    // may move.
    bool busy() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TvKeysKeeper(QQuickWindow *window);

    void onFocusChanged();
    void watch(QList<QMetaObject::Connection> &watching, QQuickItem *item);
    void settle();
    bool handOn(QQuickItem *holder);
    bool giveBack(QQuickItem *page);
    bool takeBackFromAView(QQuickItem *holder);
    bool takeFirstFocus(QQuickItem *holder, QQuickItem *page);
    bool enterLayer(QQuickItem *holder, QQuickItem *page);
    bool keepOnThePage(QQuickItem *holder, QQuickItem *page);
    QQuickItem *controlForTheKeys(QQuickItem *holder, QQuickItem *page) const;
    void awaitAControl();
    void parkAround(QQuickItem *holder);
    QQuickItem *firstInView(QQuickItem *scope) const;
    void focusByKit(QQuickItem *control);

    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_holderWatch;
    // The last control that held the keys, and whether they fell from it to an item around it.
    TvPlace m_place;
    bool m_fell = false;
    // Whether a list's or grid's current item took them from it.
    bool m_takenByAView = false;
    // A control the kit handed the keys on from, while they stay where the kit put them.
    QPointer<QQuickItem> m_lost;
    QList<QMetaObject::Connection> m_lostWatch;
    QList<QPointer<QQuickItem>> m_offers;
    // The layer over the app (a dialog, a sheet) that was the current page when last looked.
    QPointer<QQuickItem> m_layer;
    // A key came to the window: from then on a television's keys are not left on a scope.
    bool m_keyHandled = false;
    // After a key on a television the keys rest on a scope of a page that shows no control yet.
    bool m_awaiting = false;
    QMetaObject::Connection m_awaitWatch;
    bool m_byKit = false;
    bool m_placing = false;
    bool m_pending = false;
};

} // namespace zelto
