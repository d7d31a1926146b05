#pragma once

#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// The logic of a view that follows the application state QML gives it: every change of the
// state reaches stateChanged().
class AppStateReader : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(zelto::AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)

public:
    using QObject::QObject;

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);

signals:
    void appStateChanged();

protected:
    AppState *state() const { return m_state; }
    virtual void stateChanged() = 0;

private:
    QPointer<AppState> m_state;
};

} // namespace zelto
