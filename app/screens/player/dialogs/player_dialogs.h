#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// The dialogs the player opens over itself, the track menu and the player settings panel, as
// its page gives them, and whether one is open. Each closes itself through the navigator.
class PlayerDialogs : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // Given the engine and the track lists.
    Q_PROPERTY(QQmlComponent *trackMenu READ trackMenu WRITE setTrackMenu NOTIFY componentsChanged)
    Q_PROPERTY(QQmlComponent *settingsPanel READ settingsPanel WRITE setSettingsPanel NOTIFY componentsChanged)

public:
    using QObject::QObject;

    bool isOpen() const { return m_open; }
    QQmlComponent *trackMenu() const { return m_trackMenu; }
    void setTrackMenu(QQmlComponent *trackMenu);
    QQmlComponent *settingsPanel() const { return m_settingsPanel; }
    void setSettingsPanel(QQmlComponent *settingsPanel);

    // Marks a dialog open while one is on its way (the track menu reads the tracks first).
    void begin();
    // Shows dialog over page with properties, then marks the dialogs closed; completes when it
    // has closed, or at once without a navigator or dialog.
    QCoro::Task<void> show(QQuickItem *page, QQmlComponent *dialog, QVariantMap properties);
    // Marks the dialogs closed.
    void end();

signals:
    void openChanged();
    void componentsChanged();

private:
    bool m_open = false;
    QPointer<QQmlComponent> m_trackMenu;
    QPointer<QQmlComponent> m_settingsPanel;
};

} // namespace zelto
