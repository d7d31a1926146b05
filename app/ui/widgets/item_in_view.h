#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;

namespace zelto {

// Whether some of an item lies in view: inside its window and inside every item that clips it,
// wherever the views around it have scrolled. It follows the moves and resizes of the item and
// of everything it lies in, so that a part scrolled out of a list can stop what it animates.
class ItemInView : public QObject
{
    Q_OBJECT

public:
    explicit ItemInView(QObject *parent = nullptr);

    void setItem(QQuickItem *item);
    bool inView() const { return m_inView; }

signals:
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
