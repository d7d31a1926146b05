#pragma once

#include "fakes/fake_http_server.h"

#include <QJsonObject>

namespace zelto::testing::service_reply {

// {"ok": true} with the given fields.
ScriptedReply ok(QJsonObject fields = {}, int status = 200);
// {"ok": false, "error": error, "message": message}.
ScriptedReply refuse(int status, const QString &error, const QString &message);
// The JSON object of a request body; empty when it is none.
QJsonObject body(const RecordedRequest &request);

} // namespace zelto::testing::service_reply
