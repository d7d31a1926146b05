#pragma once

#include <QString>
#include <optional>

namespace zelto {

// Title without a leading tag ("[TR] ", "TR: ") and a trailing year (" (2019)").
QString cleanName(const QString &title);
// Upper case that keeps the Turkish dotted capital İ.
QString upper(const QString &text);
// Upper case of a text known to be in language ("tr", "en", ...): in Turkish every "i" is "İ",
// also in a word without another Turkish letter ("dizi" is "DİZİ").
QString upperIn(const QString &text, const QString &language);
// A rating in (0, 10] with one decimal and a decimal comma ("7,5"), or none.
std::optional<QString> ratingText(const QString &text);
// A rating as a number to order titles by: "," read as ".", 0 when it is no number.
double ratingValue(const QString &text);
// The last year of the 1900s or 2000s in a text, or none.
std::optional<QString> yearOf(const QString &text);
// The first character of a title, one grapheme cluster (a flag, a letter with its accents);
// "" for an empty title.
QString monogramOf(const QString &title);

// The name functions by which titles and channel names are matched across sources. Catalog
// inherits them, so they read Catalog::chKey and so on.
class CatalogNames
{
public:
    // Title without a trailing year.
    static QString noYear(const QString &title);
    // Channel name without a leading country or language tag.
    static QString chName(const QString &name);
    // Lower case with Turkish and accented letters folded to ASCII.
    static QString fold(const QString &text);
    // Matching key of a channel across sources.
    static QString chKey(const QString &name);
    // Matching key of a title against the adult list.
    static QString anorm(const QString &title);

    // Names longer than this are cut before the patterns run.
    static constexpr int maxNameLength = 4096;
};

} // namespace zelto
