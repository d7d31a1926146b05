#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zelto {

class AppState;

// The logic of a view that follows the application state QML gives it: every change of the
// state reaches stateChanged().
class AppStateReader : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *appState READ appState WRITE setAppState NOTIFY appStateChanged)

public:
    using QObject::QObject;

    QObject *appState() const;
    void setAppState(QObject *state);

signals:
    void appStateChanged();

protected:
    AppState *state() const;
    virtual void stateChanged() = 0;

private:
    QPointer<AppState> m_state;
};

} // namespace zelto
