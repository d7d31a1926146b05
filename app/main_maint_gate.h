#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

class AppState;

// While the service is in maintenance the app shows the maintenance page instead of the
// navigator, which goes away with every open screen. The service's own texts are Turkish, so
// they are shown only to Turkish users; the others read the translated texts.
class MaintGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool active READ active NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString message READ message NOTIFY textsChanged)

public:
    explicit MaintGate(QObject *parent = nullptr);

    QObject *appState() const;
    void setAppState(QObject *state);
    bool active() const;
    QString title() const;
    QString message() const;

signals:
    void appStateChanged();
    void textsChanged();

private:
    QPointer<AppState> m_state;
};

} // namespace zelto
