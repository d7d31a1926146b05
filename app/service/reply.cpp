/*
 * Checks service replies before their records are read. jsonObject is the common gate. Callers run
 * noticeMaintenance first on a reply, then accepted or checkScreen decides between returning and
 * throwing.
 */
#include "service/reply.h"

#include "service/records/api_exception.h"
#include "service/records/screen_busy.h"
#include "support/json_read.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace zelto::reply {

std::optional<QJsonObject> jsonObject(const QByteArray &body)
{
    // The body must be valid UTF-8. Any bad byte sequence sets hasError, and the body is then
    // treated as not JSON instead of being decoded with replacement characters.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = strict(body);
    if (strict.hasError())
        return std::nullopt;
    // Arrays, bare values and broken JSON all fail isObject.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

void noticeMaintenance(const HttpResponse &response, const MaintenanceHandler &handler)
{
    if (response.status != 503 || !handler)
        return;
    const std::optional<QJsonObject> object = jsonObject(response.body);
    if (!object || !json::isTrue(object->value(u"maintenance")))
        return;
    try {
        handler(json::text(*object, u"t"), json::text(*object, u"m"));
    } catch (...) {
        // The caller still gets the reply's own failure.
    }
}

QJsonObject accepted(const HttpResponse &response)
{
    const std::optional<QJsonObject> object = jsonObject(response.body);
    if (!object)
        throw ApiException(QStringLiteral("bad_response"),
                           QStringLiteral("Sunucu yanıtı okunamadı (%1).").arg(response.status), response.status);
    if (json::isTrue(object->value(u"ok")))
        return *object;
    // Any reply without "ok": true fails, even with status 200. A missing error or message falls
    // back to "error" or "Hata".
    throw ApiException(json::text(*object, u"error", QStringLiteral("error")),
                       json::text(*object, u"message", QStringLiteral("Hata")), response.status);
}

void checkScreen(const HttpResponse &response)
{
    const std::optional<QJsonObject> object = jsonObject(response.body);
    if (!object)
        return;
    const QJsonValue ok = object->value(u"ok");
    // ok must be the literal false and busy must be an array. Any other combination, such as a
    // missing ok, returns without an exception.
    if (ok.isBool() && !ok.toBool() && object->value(u"busy").isArray())
        throw ScreenBusy::fromJson(*object);
}

} // namespace zelto::reply
