/*
 * Builds the fake service's JSON replies, an ok envelope with extra fields or a refusal with error
 * and message, and reads a recorded request's body back as a JSON object.
 */
#include "fake_service_replies.h"

#include <QJsonDocument>

namespace zelto::testing::service_reply {

ScriptedReply ok(QJsonObject fields, int status)
{
    // Inserted last, so a caller's own ok key is replaced by true.
    fields.insert(QStringLiteral("ok"), true);
    return ScriptedReply::json(QJsonDocument(fields).toJson(QJsonDocument::Compact), status);
}

ScriptedReply refuse(int status, const QString &error, const QString &message)
{
    const QJsonObject fields{
        {QStringLiteral("ok"), false}, {QStringLiteral("error"), error}, {QStringLiteral("message"), message}};
    return ScriptedReply::json(QJsonDocument(fields).toJson(QJsonDocument::Compact), status);
}

QJsonObject body(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace zelto::testing::service_reply
