#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace zelto {

// Keeps a window's keys off what the viewer cannot see or use. Qt Quick leaves the keys with a
// focused item that hides, and gives those of a disabled one to the scope around it. A screen
// with a rule of its own (TvHandOn) gets them back where the rule says; on a screen without one
// the nearest control in view takes them, once what hid the item has settled, looked for in the
// hidden item's group first and then in the groups around it.
class TvKeysKeeper : public QObject
{
    Q_OBJECT

public:
    explicit TvKeysKeeper(QObject *parent = nullptr);

    void watch(QQuickWindow *window);

private:
    void onFocusChanged();
    void check();
    bool fellFromUnusable() const;
    void handOnLater();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowWatch;
    QList<QMetaObject::Connection> m_holderWatch;
    QPointer<QQuickItem> m_holder;
    // The holder before, while the keys may have fallen from it to a scope around it.
    QPointer<QQuickItem> m_before;
};

} // namespace zelto
