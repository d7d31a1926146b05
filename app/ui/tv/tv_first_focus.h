#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace zelto {

// The first focus of a page or group, declared by its control (TvFirstFocus.first: true; a
// list's first row, a grid's first card, a banner's watch button, a dialog's safe answer): when
// it is made or can take the keys again, it takes them as soon as its page is the current one,
// unless the page holds a control the viewer chose by then. Where the kit put the keys (a
// hand-on, another first focus) is no viewer's choice; a control the viewer or the app moved
// them to is.
class TvFirstFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached: TvFirstFocus.first")
    QML_ATTACHED(zelto::TvFirstFocus)
    Q_PROPERTY(bool first READ first WRITE setFirst NOTIFY firstChanged)

public:
    explicit TvFirstFocus(QObject *parent = nullptr);

    static TvFirstFocus *qmlAttachedProperties(QObject *object);
    // Whether item declares itself its page's first focus.
    static bool declares(const QQuickItem *item);

    bool first() const { return m_first; }
    void setFirst(bool first);

signals:
    void firstChanged();

private:
    // Offers the item to the keys keeper of its window whenever it may take the keys.
    void watch();
    void tellKeeper();

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_watches;
    bool m_first = false;
};

} // namespace zelto
