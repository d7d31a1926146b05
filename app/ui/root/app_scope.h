#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zelto {

class AppState;

// The one application state as every screen reaches it. The app entry puts the state in place
// before the root view is made; QML reads it as AppScope.state.
class AppScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject *state READ stateObject CONSTANT)

public:
    explicit AppScope(QObject *parent = nullptr);

    static void install(AppState *state);
    // The state for event handlers and one-off reads of C++ screen logic; none before install.
    static AppState *read();

    QObject *stateObject() const;

private:
    static QPointer<AppState> &current();
};

} // namespace zelto
