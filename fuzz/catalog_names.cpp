// The catalogue's name functions on any name. The keys made in one hand-written pass (fold,
// chKey, anorm) and the adult words' quick test agree with the patterns they stand for, step by
// step; the other functions keep their shapes (a rating "d,d" in range, a year that the text
// holds, a cleaned name that is the title or a trimmed part of it).
#include "sources/catalog_names.h"
#include "fuzz_kit.h"
#include "sources/catalog_filter.h"
#include "sources/catalog_pattern.h"

#include <QRegularExpression>
#include <cmath>

using namespace zelto;
using zelto::fuzz::check;

namespace {

QString foldedByPatterns(QString text)
{
    text.replace(u'I', u'ı').replace(u'İ', u'i');
    text = text.toLower();
    // Every target is plain ASCII and no target is also a source, so a later pair never rewrites
    // an earlier result.
    for (const auto &[from, to] : {std::pair{u'ı', u'i'},
                                   {u'ş', u's'},
                                   {u'ğ', u'g'},
                                   {u'ü', u'u'},
                                   {u'ö', u'o'},
                                   {u'ç', u'c'},
                                   {u'â', u'a'},
                                   {u'à', u'a'},
                                   {u'î', u'i'},
                                   {u'ì', u'i'},
                                   {u'û', u'u'},
                                   {u'ù', u'u'},
                                   {u'é', u'e'},
                                   {u'è', u'e'}})
        text.replace(from, to);
    return text;
}

// The patterns the hand-written passes stand for, as written for the catalogue.
struct Patterns {
    CatalogPattern whiteSpace{QStringLiteral(R"(\s+)")};
    // A leading tag of two or three letters, optionally bracketed, then ':', '|' or '-', such as
    // "tr: " in "tr: kanal"; the letter class is lower case only, so it is used on folded text.
    CatalogPattern channelTag{QStringLiteral(R"(^\s*[\[(]?[a-z]{2,3}[\])]?\s*[:|\-]\s*)")};
    CatalogPattern nonAlnum{QStringLiteral(R"([^\p{L}\p{N}]+)")};
    // Whole words only: "hd" is taken from "kanal hd" but not from "hdtv". "h 265" matches because
    // punctuation such as "h.265" has already become a space.
    CatalogPattern noise{QStringLiteral(
        R"(\b(hd|fhd|uhd|sd|4k|8k|hevc|h265|h 265|h264|raw|backup|yedek|orj|orijinal|original|live|canli|1080p|720p|1080|720|50fps|60fps|25fps|fps|plus|vip|hq)\b)")};
    // Anchored at the start and requires a following space, so a lone "tr" is kept.
    CatalogPattern country{QStringLiteral(R"(^\s*(tr|tur|turk|turkiye)\s+)")};
    // Unlike channelTag this is not anchored, so a language or quality word followed by a
    // separator goes wherever it stands.
    CatalogPattern qualityPrefix{
        QStringLiteral(R"(\b(tr|en|de|fr|hd|fhd|uhd|4k|sd|vip|multi|dual|altyazili|dublaj)\b\s*[:|\-]\s*)")};
};

const Patterns &patterns()
{
    // A function-local static is initialised once, even when first reached from several threads.
    static const Patterns made;
    return made;
}

QString singleSpacedByPatterns(const QString &text)
{
    // Each whitespace run becomes one space before the ends are trimmed.
    return CatalogPattern::trim(patterns().whiteSpace.replaceAll(text, QStringLiteral(" ")));
}

QString chKeyByPatterns(const QString &name)
{
    const Patterns &p = patterns();
    // Order matters: the tag comes off the folded text, punctuation turns to spaces before the
    // noise words, and the country word goes last. Trace: "TR: Kanal HD" gives "tr: kanal hd",
    // then "kanal hd", then "kanal ", then "kanal".
    QString key = p.channelTag.removeFirst(foldedByPatterns(name));
    key = p.noise.replaceAll(p.nonAlnum.replaceAll(key, QStringLiteral(" ")), QStringLiteral(" "));
    return singleSpacedByPatterns(p.country.removeFirst(key));
}

QString anormByPatterns(const QString &title)
{
    const Patterns &p = patterns();
    // Example: "TR: Film Adı" folds to "tr: film adi", loses "tr: " and ends as "film adi".
    const QString key = p.qualityPrefix.replaceAll(foldedByPatterns(title), QString());
    return singleSpacedByPatterns(p.nonAlnum.replaceAll(key, QStringLiteral(" ")));
}

void checkRating(const QString &text)
{
    // ratingValue must give a number for any text, even one that shows no rating.
    const double orderedBy = ratingValue(text);
    check(!std::isnan(orderedBy), "a rating orders by a number");
    const std::optional<QString> rating = ratingText(text);
    if (!rating)
        return;
    static const QRegularExpression shape(QStringLiteral(R"(^(10,0|\d,\d)$)"));
    check(shape.match(*rating).hasMatch(), "a rating is one digit, a comma and one digit, or 10,0");
    // Read from the trimmed input with the comma as decimal point; text that is no number reads 0
    // and fails value > 0 below.
    const double value = CatalogPattern::trim(text).replace(u',', u'.').toDouble();
    const double shown = QString(*rating).replace(u',', u'.').toDouble();
    // The shown text must round the value to one decimal; 1e-9 absorbs binary error at a half
    // step, so 7,45 may show as 7,4 or 7,5.
    check(value > 0 && value <= 10 && std::abs(shown - value) <= 0.05 + 1e-9, "a rating is its value rounded");
    // Exact equality is demanded only for input that is already trimmed.
    check(orderedBy == value || text != CatalogPattern::trim(text), "a shown rating orders by its value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 decodes with replacement characters; the text is cut to at most maxNameLength
    // characters.
    const QString name =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).left(CatalogNames::maxNameLength);
    // Each hand-written key must equal its pattern-built reference on the same input.
    check(CatalogNames::fold(name) == foldedByPatterns(name), "fold is the replacements in turn");
    check(CatalogNames::chKey(name) == chKeyByPatterns(name), "chKey is its patterns in turn");
    check(CatalogNames::anorm(name) == anormByPatterns(name), "anorm is its patterns in turn");
    check(CatalogFilter::hasAdultWords(name) == CatalogFilter::adult().matches(name), "the quick adult test agrees");
    const QString cleaned = cleanName(name);
    // Either unchanged, or a substring with no whitespace at its ends.
    check(cleaned == name || (name.contains(cleaned) && CatalogPattern::trim(cleaned) == cleaned),
          "a cleaned name is the title or a trimmed part of it");
    check(name.startsWith(CatalogNames::noYear(name)), "a name without its year is the start of it");
    const QString channel = CatalogNames::chName(name);
    check(channel == name || name.contains(channel), "a channel name is the name or a part of it");
    if (const std::optional<QString> year = yearOf(name))
        check(year->size() == 4 && name.contains(*year), "a year is four digits of the text");
    checkRating(name);
    // Its result is not checked; the call only runs upper on the input.
    upper(name);
    return 0;
}
