#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace zelto {

// Where a control that held the keys was: the control while it lasts, the items around it
// (innermost first, its page last) and its rectangle in the scene as last drawn.
struct TvPlace {
    QPointer<QQuickItem> control;
    QList<QPointer<QQuickItem>> around;
    QRectF rect;

    static TvPlace of(QQuickItem *control);
    // Whether the control can no longer hold the keys: gone, out of window, hidden or disabled.
    bool lost(const QQuickWindow *window) const;
};

// A group's own rule for where the keys go when its focused control hides, is disabled or goes:
// the item it names takes them while it is shown and enabled. Attached to a page, a TvScope or
// any item around the controls it concerns (TvHandOn.to: root); the nearest rule around the
// control counts. A group without a rule of its own hands them to its control nearest to the one
// that lost them, and only a group that holds none hands them to the group around it, up to the
// page.
class TvHandOn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached: TvHandOn.to")
    QML_ATTACHED(zelto::TvHandOn)
    Q_PROPERTY(QQuickItem *to READ to WRITE setTo NOTIFY toChanged)

public:
    explicit TvHandOn(QObject *parent = nullptr);

    static TvHandOn *qmlAttachedProperties(QObject *object);
    // Where the keys go from place in window: a rule's item, else the nearest control of the
    // innermost group that holds one; none when its page holds none.
    static QQuickItem *targetFrom(const TvPlace &place, const QQuickWindow *window);
    // The nearest control to rect among the controls below group, those in view first; none
    // when it holds none but except.
    static QQuickItem *nearestIn(QQuickItem *group, const QRectF &rect, const QQuickItem *except = nullptr);
    // A group bounds hand-ons: a TvScope (a tab is one) or a page.
    static bool isGroup(const QQuickItem *item);

    QQuickItem *to() const { return m_to; }
    void setTo(QQuickItem *to);

signals:
    void toChanged();

private:
    static QQuickItem *ruleAt(const QQuickItem *item, const QQuickItem *lost);

    QPointer<QQuickItem> m_to;
};

} // namespace zelto
