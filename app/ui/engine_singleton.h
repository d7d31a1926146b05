#pragma once

#include <QQmlEngine>

namespace zelto {

// The engine's instance of one of the module's C++ singletons, found from any object the
// engine made; nullptr outside QML and for none.
template <typename T> T *engineSingleton(const QObject *member, const char *typeName)
{
    QQmlEngine *engine = member ? qmlEngine(member) : nullptr;
    if (!engine)
        return nullptr;
    return engine->singletonInstance<T *>(qmlTypeId("ZeltoTV", 1, 0, typeName));
}

} // namespace zelto
