#include "catalog_names.h"

#include "catalog_pattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelto {

namespace {

QString capped(const QString &name)
{
    return name.size() > CatalogNames::maxNameLength ? name.left(CatalogNames::maxNameLength) : name;
}

const CatalogPattern &leadingTag()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*(\[[^\]]*\]|[A-Z]{2,3}\s*[|:\-])\s*)"));
    return pattern;
}

const CatalogPattern &trailingYear()
{
    static const CatalogPattern pattern(QStringLiteral(R"(\s*[-–(\[]\s*(19|20)\d{2}\s*[)\]]?\s*$)"));
    return pattern;
}

const CatalogPattern &channelTag()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*[\[(]?[A-Za-z]{2,3}[\])]?\s*[:|\-]\s*)"));
    return pattern;
}

const CatalogPattern &foldedChannelTag()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*[\[(]?[a-z]{2,3}[\])]?\s*[:|\-]\s*)"));
    return pattern;
}

const CatalogPattern &nonAlnum()
{
    static const CatalogPattern pattern(QStringLiteral(R"([^\p{L}\p{N}]+)"));
    return pattern;
}

const CatalogPattern &noise()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\b(hd|fhd|uhd|sd|4k|8k|hevc|h265|h 265|h264|raw|backup|yedek|orj|orijinal|original|)"
                       R"(live|canli|1080p|720p|1080|720|50fps|60fps|25fps|fps|plus|vip|hq)\b)"));
    return pattern;
}

const CatalogPattern &countryWord()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*(tr|tur|turk|turkiye)\s+)"));
    return pattern;
}

const CatalogPattern &qualityPrefix()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\b(tr|en|de|fr|hd|fhd|uhd|4k|sd|vip|multi|dual|altyazili|dublaj)\b\s*[:|\-]\s*)"));
    return pattern;
}

const CatalogPattern &whiteSpaceRun()
{
    static const CatalogPattern pattern(QStringLiteral(R"(\s+)"));
    return pattern;
}

QString squeezed(const QString &text)
{
    return CatalogPattern::trim(whiteSpaceRun().replaceAll(text, QStringLiteral(" ")));
}

// Round half up on the exact binary value at one decimal: up when its second decimal is 5 or more.
QString oneDecimal(double value)
{
    char digits[128];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 60).ptr;
    const QString exact = QString::fromLatin1(digits, end - digits);
    const qsizetype point = exact.indexOf(u'.');
    qint64 tenths = exact.left(point).toLongLong() * 10 + exact[point + 1].digitValue();
    if (exact[point + 2].digitValue() >= 5)
        ++tenths;
    return QString::number(tenths / 10) + u',' + QString::number(tenths % 10);
}

} // namespace

QString cleanName(const QString &title)
{
    const QString name = capped(title);
    const QString cleaned = CatalogPattern::trim(trailingYear().removeFirst(leadingTag().removeFirst(name)));
    return cleaned.isEmpty() ? title : cleaned;
}

QString upper(const QString &text)
{
    static const QString turkishLetters = QStringLiteral("çğışöüÇĞİŞÖÜ");
    const bool turkish = std::any_of(text.begin(), text.end(), [](QChar c) { return turkishLetters.contains(c); });
    QString out = text;
    if (turkish)
        out.replace(u'i', u'İ');
    return out.toUpper();
}

std::optional<QString> ratingText(const QString &text)
{
    QString number = CatalogPattern::trim(text);
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || std::isnan(value) || value <= 0 || value > 10)
        return std::nullopt;
    return oneDecimal(value);
}

std::optional<QString> yearOf(const QString &text)
{
    static const CatalogPattern year(QStringLiteral(R"((19|20)\d{2})"));
    const QString last = year.lastMatch(text);
    if (last.isEmpty())
        return std::nullopt;
    return last;
}

QString CatalogNames::_noYear(const QString &title)
{
    return trailingYear().removeFirst(capped(title));
}

QString CatalogNames::chName(const QString &name)
{
    const QString cleaned = CatalogPattern::trim(channelTag().removeFirst(capped(name)));
    return cleaned.isEmpty() ? name : cleaned;
}

QString CatalogNames::fold(const QString &text)
{
    QString out = text;
    out.replace(u'I', u'ı').replace(u'İ', u'i');
    out = out.toLower();
    out.replace(u'ı', u'i').replace(u'ş', u's').replace(u'ğ', u'g');
    out.replace(u'ü', u'u').replace(u'ö', u'o').replace(u'ç', u'c');
    out.replace(u'â', u'a').replace(u'à', u'a').replace(u'î', u'i').replace(u'ì', u'i');
    out.replace(u'û', u'u').replace(u'ù', u'u').replace(u'é', u'e').replace(u'è', u'e');
    return out;
}

QString CatalogNames::chKey(const QString &name)
{
    QString key = foldedChannelTag().removeFirst(fold(capped(name)));
    key = noise().replaceAll(nonAlnum().replaceAll(key, QStringLiteral(" ")), QStringLiteral(" "));
    return squeezed(countryWord().removeFirst(key));
}

QString CatalogNames::anorm(const QString &title)
{
    const QString key = qualityPrefix().replaceAll(fold(capped(title)), QString());
    return squeezed(nonAlnum().replaceAll(key, QStringLiteral(" ")));
}

} // namespace zelto
