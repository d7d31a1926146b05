#pragma once

#include <QJsonObject>
#include <QString>

namespace zelto {

// Catalogue kinds; the index is used in the compact form, the name in keys.
enum class Kind { live = 0, movie = 1, series = 2 };

QString kindName(Kind kind);

// One catalogue entry as a source hands it out.
struct Item {
    Kind kind = Kind::live;
    qint64 id = 0;
    QString name;   // unchanged from the provider
    QString icon;   // image address or empty
    QString rating; // unchanged from the provider or empty
    QString ext;    // container extension of the stream file
    QString plot;
    QString category; // category id within the source; "__hero" for the service's items

    // "<kind name>:<id>", e.g. "movie:42".
    QString key() const;
    // The service form {"id", "name", "icon", "rating", "ext"} kept in recent items and favourites.
    QJsonObject toWeb() const;
    static Item fromWeb(Kind kind, const QJsonObject &map);
    // The compact form {"k", "id", "n", "i", "r", "e", "p", "c"} used inside JSON documents.
    QJsonObject toJson() const;

    bool operator==(const Item &) const = default;
};

} // namespace zelto

// Lists of items grow by moving their bytes, as lists of their texts do.
Q_DECLARE_TYPEINFO(zelto::Item, Q_RELOCATABLE_TYPE);
