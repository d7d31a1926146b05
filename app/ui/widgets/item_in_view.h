#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// Whether some of an item lies in view: inside its window and inside every item that clips it,
// wherever the views around it have scrolled. It follows the moves and resizes of the item and
// of everything it lies in, so that a part scrolled out of a list can stop what it animates
// (in QML: ItemInView { item: dot }, then running: dot.visible && inView.inView).
class ItemInView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool inView READ inView NOTIFY inViewChanged)

public:
    explicit ItemInView(QObject *parent = nullptr);

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    bool inView() const { return m_inView; }

signals:
    void itemChanged();
    void inViewChanged();

private:
    // Follows item and each item it lies in, again when one of them moves to another parent.
    void watch();
    void update();
    bool computeInView() const;

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_watches;
    bool m_inView = false;
};

} // namespace zelto
