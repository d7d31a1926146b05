#pragma once

#include "support/http_transport.h"

#include <QJsonObject>
#include <functional>
#include <optional>

namespace zelto {

using MaintenanceHandler = std::function<void(const QString &title, const QString &message)>;

namespace reply {

// The body as a JSON object when it is strict UTF-8 JSON holding one.
std::optional<QJsonObject> jsonObject(const QByteArray &body);
// A 503 whose JSON says "maintenance": true hands its title "t" and message "m" to handler.
// Nothing that goes wrong here stops the caller's own decoding.
void noticeMaintenance(const HttpResponse &response, const MaintenanceHandler &handler);
// The reply object when its "ok" is true, whatever the status; otherwise ApiException.
QJsonObject accepted(const HttpResponse &response);
// A stream-slot answer: ScreenBusy when it is {"ok": false, "busy": [...]}; any other answer
// counts as accepted.
void checkScreen(const HttpResponse &response);

} // namespace reply
} // namespace zelto
