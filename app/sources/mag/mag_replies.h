#pragma once

#include "sources/category.h"
#include "sources/item.h"
#include "sources/programme.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace zelto {

// How the answers of a MAG portal become catalogue records. Image paths that the portal gives
// relative to itself are completed with the portal address.
class MagReplies
{
public:
    // A channel or movie with the portal's command for it, which create_link turns into a link.
    struct Stream {
        Item item;
        QString cmd;
    };

    // The bearer token of a handshake answer, "" when it has none.
    static QString token(const QJsonValue &handshake);
    // The rows of a list answer: its "data" when it is an object, else the answer itself.
    static QList<QJsonObject> list(const QJsonValue &answer);
    // The channels of an all-channels answer (the API's "js" value), rows without an id left out.
    static QList<Stream> channels(const QJsonValue &answer, const QString &portal);
    // Categories of a genre or category answer, without "*" and without titles.
    static QList<Category> categories(const QJsonValue &answer);
    // The movies of one page's rows, rows without an id left out.
    static QList<Stream> movies(const QList<QJsonObject> &rows, const QString &categoryId, const QString &portal);
    // A movie page's "total_items", 0 when absent or no number.
    static qint64 totalItems(const QJsonValue &answer);
    static QList<Programme> programmes(const QJsonValue &answer);
    // The stream link of a create_link answer without its player prefix ("ffmpeg ", "auto ").
    static QString link(const QJsonValue &answer);
    // An image address of a row: as given when it begins with "http", else under the portal.
    static QString image(const QJsonValue &value, const QString &portal);
};

} // namespace zelto
