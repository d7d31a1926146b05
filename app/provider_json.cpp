/*
 * Parses provider bodies with Qt's JSON reader and throws std::runtime_error carrying the parser's
 * message on bad input. An array comes back as an array and anything else as an object.
 * repairedUtf8 returns the body as given.
 */
#include "provider_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace zelto {

QJsonValue ProviderJson::decode(const QByteArray &body)
{
    QJsonParseError error;
    auto document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(error.errorString().toStdString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray ProviderJson::repairedUtf8(const QByteArray &body)
{
    return body;
}

QCoro::Task<QJsonValue> ProviderJson::decodeBody(QByteArray body)
{
    co_return decode(body);
}

} // namespace zelto
