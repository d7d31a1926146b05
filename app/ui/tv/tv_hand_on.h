#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// A screen's own rule for where the keys go when its focused control hides or is disabled, by
// itself or with what holds it: the item it names takes them while it is shown and enabled.
// Attached to the screen, or to any item around the controls it concerns (TvHandOn.to: root);
// the nearest rule around the control counts.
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
    // What the nearest rule around item names, when it can take the keys; none otherwise.
    static QQuickItem *targetFor(const QQuickItem *item);

    QQuickItem *to() const { return m_to; }
    void setTo(QQuickItem *to);

signals:
    void toChanged();

private:
    QPointer<QQuickItem> m_to;
};

} // namespace zelto
