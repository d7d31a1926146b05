#pragma once

#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// The one application state as every screen reaches it. The app entry puts the state in place
// before the root view is made; QML reads it as AppScope.state.
class AppScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zelto::AppState *state READ state CONSTANT)

public:
    explicit AppScope(QObject *parent = nullptr);

    static void install(AppState *state);
    // The state for event handlers and one-off reads of C++ screen logic; none before install.
    static AppState *read();

    AppState *state() const;

private:
    static QPointer<AppState> &current();
};

} // namespace zelto
