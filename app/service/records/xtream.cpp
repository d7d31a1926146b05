/*
 * Reads and writes an Xtream Codes panel login. Every trailing slash is stripped from the server,
 * so paths can be appended after one "/".
 */
#include "service/records/xtream.h"

#include "support/json_read.h"

namespace zelto {

Xtream Xtream::fromJson(const QJsonObject &object)
{
    Xtream xtream;
    xtream.server = json::text(object, u"server");
    while (xtream.server.endsWith(u'/'))
        xtream.server.chop(1);
    xtream.username = json::text(object, u"username");
    xtream.password = json::text(object, u"password");
    return xtream;
}

QJsonObject Xtream::toJson() const
{
    return {{QStringLiteral("server"), server},
            {QStringLiteral("username"), username},
            {QStringLiteral("password"), password}};
}

} // namespace zelto
