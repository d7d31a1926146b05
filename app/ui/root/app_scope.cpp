/*
 * Keeps the one application state in a function-local static guarded pointer, which reads null
 * before install and after the state is destroyed.
 */
#include "ui/root/app_scope.h"

namespace zelto {

AppScope::AppScope(QObject *parent) : QObject(parent) {}

QPointer<AppState> &AppScope::current()
{
    static QPointer<AppState> state;
    return state;
}

void AppScope::install(AppState *state)
{
    current() = state;
}

AppState *AppScope::read()
{
    return current();
}

AppState *AppScope::state() const
{
    return current();
}

} // namespace zelto
