/*
 * Builds and shows the dialog that tells who holds a line's screens. busyStreamLines turns each
 * busy stream into one text line, with deviceName giving a display name for the device codes it
 * knows. screenBusyDialog loads the dialog's QML component, fills its lead text with the screen
 * count and its stream lines, opens it on the navigator's dialog layer and waits for the answer.
 */
#include "screens/player/screen_busy_dialog.h"

#include "settings/translations.h"
#include "ui/navigator/navigator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

namespace zelto {

namespace {

const QUrl dialogUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/player/ScreenBusyDialog.qml"));

QString deviceName(const QString &device)
{
    static const QHash<QString, QString> names{{QStringLiteral("web"), QStringLiteral("WebTV")},
                                               {QStringLiteral("android"), QStringLiteral("Android")},
                                               {QStringLiteral("ios"), QStringLiteral("iPhone")},
                                               {QStringLiteral("tv"), QStringLiteral("TV")}};
    // An unknown code is shown as it stands; "ios" reads "iPhone", while "box" stays "box".
    return names.value(device, device);
}

} // namespace

QStringList busyStreamLines(const QList<BusyStream> &streams)
{
    QStringList lines;
    for (const BusyStream &stream : streams) {
        // Profile and device are always joined, even when empty; e.g. profile "Kids" on "android"
        // with no title reads "Kids · Android".
        QStringList parts{stream.profile, deviceName(stream.device)};
        if (!stream.title.isEmpty())
            parts.append(stream.title);
        lines.append(parts.join(QStringLiteral(" · ")));
    }
    return lines;
}

QCoro::Task<std::optional<bool>> screenBusyDialog(QPointer<QObject> context, ScreenBusy busy)
{
    Navigator *navigator = Navigator::of(context);
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    // Without a navigator or a QML engine nothing is shown and the answer is none.
    if (!navigator || !engine)
        co_return std::nullopt;
    // The component must outlive the await below; the unique pointer frees it when the coroutine
    // ends.
    const auto dialog = std::make_unique<QQmlComponent>(engine, dialogUrl);
    // The translation's "n" takes the number of screens on the line.
    const QVariantMap properties{{QStringLiteral("lead"), L::t(QStringLiteral("screens_now"),
                                                               {{QStringLiteral("n"), QString::number(busy.screens)}})},
                                 {QStringLiteral("streams"), busyStreamLines(busy.busy)}};
    const QVariant answer =
        co_await navigator->open(QVariant::fromValue(dialog.get()), properties, Navigator::Layer::dialog);
    // Any answer that is not a bool, such as an empty one, counts as closed otherwise.
    if (answer.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return answer.toBool();
}

} // namespace zelto
