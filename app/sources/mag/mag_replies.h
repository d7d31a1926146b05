#pragma once

#include "sources/category.h"
#include "sources/item.h"
#include "sources/json/provider_value.h"
#include "sources/programme.h"

#include <QList>
#include <QString>

namespace zelto {

// How the answers of a MAG portal become catalogue records. Image paths that the portal gives
// relative to itself are completed with the portal address. Rows are visited where they lie in
// the answer, so one of millions of tiny values costs no list of its length.
class MagReplies
{
public:
    // A channel or movie with the portal's command for it, which create_link turns into a link.
    struct Stream {
        Item item;
        QString cmd;
    };
    // The movies of one page, and how many rows the page had: rows without an id make none.
    struct MoviePage {
        QList<Stream> movies;
        qsizetype rows = 0;
    };

    // The bearer token of a handshake answer, "" when it has none.
    static QString token(const ProviderValue &handshake);
    // The channels of an all-channels answer (the API's "js" value), rows without an id left out.
    static QList<Stream> channels(const ProviderValue &answer, const QString &portal);
    // Categories of a genre or category answer, without "*" and without titles.
    static QList<Category> categories(const ProviderValue &answer);
    // The movies of a page answer: the rows of its "data" when it is an object, else its own.
    static MoviePage movies(const ProviderValue &answer, const QString &categoryId, const QString &portal);
    // A movie page's "total_items", 0 when absent or no number.
    static qint64 totalItems(const ProviderValue &answer);
    static QList<Programme> programmes(const ProviderValue &answer);
    // The stream link of a create_link answer without its player prefix ("ffmpeg ", "auto ").
    static QString link(const ProviderValue &answer);
    // An image address of a row: as given when it begins with "http", else under the portal.
    static QString image(const ProviderValue &value, const QString &portal);

private:
    // The rows of a list answer: its "data" when it is an object, else the answer itself.
    static ProviderValue list(const ProviderValue &answer);
};

} // namespace zelto
