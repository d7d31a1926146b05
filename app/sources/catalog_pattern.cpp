#include "sources/catalog_pattern.h"

namespace zelto {

namespace {

// ECMAScript WhiteSpace and LineTerminator, as a character-class body for PCRE2.
const QString whiteSpaceSet = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");

// ECMAScript's Canonicalize for case-insensitive matching without the "u" flag: the simple
// upper case of a code unit, unless that would turn a non-ASCII unit into an ASCII one.
char16_t canonicalUnit(char16_t unit)
{
    const char16_t up = QChar(unit).toUpper().unicode();
    return (unit >= 128 && up < 128) ? unit : up;
}

} // namespace

CatalogPattern::CatalogPattern(const QString &ecmaSource, Case mode)
    : m_mode(mode), m_regex(translated(ecmaSource, mode))
{
    m_regex.optimize();
}

bool CatalogPattern::isWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

QString CatalogPattern::trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1].unicode()))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

// Rewrites the ECMAScript source for PCRE2: "\s" becomes the ECMAScript set, "$" outside a
// class the very end, and for case-insensitive patterns literal letters their canonical form.
QString CatalogPattern::translated(const QString &ecmaSource, Case mode)
{
    QString out;
    bool inClass = false;
    for (qsizetype i = 0; i < ecmaSource.size(); ++i) {
        const QChar c = ecmaSource[i];
        if (c == u'\\' && i + 1 < ecmaSource.size()) {
            const QChar next = ecmaSource[++i];
            if (next == u's')
                out += inClass ? whiteSpaceSet : u'[' + whiteSpaceSet + u']';
            else
                out += c + QString(next);
            continue;
        }
        if (c == u'[')
            inClass = true;
        else if (c == u']')
            inClass = false;
        if (c == u'$' && !inClass)
            out += QStringLiteral("\\z");
        else
            out += mode == insensitive ? QChar(canonicalUnit(c.unicode())) : c;
    }
    return out;
}

QString CatalogPattern::canonical(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(canonicalUnit(text[i].unicode()));
    return out;
}

// Canonical forms keep every code unit in place, so match positions hold for the original text.
QString CatalogPattern::subject(const QString &text) const
{
    return m_mode == insensitive ? canonical(text) : text;
}

bool CatalogPattern::matches(const QString &text) const
{
    return m_regex.match(subject(text)).hasMatch();
}

QString CatalogPattern::removeFirst(const QString &text) const
{
    const auto match = m_regex.match(subject(text));
    if (!match.hasMatch())
        return text;
    QString out = text;
    return out.remove(match.capturedStart(), match.capturedLength());
}

QString CatalogPattern::replaceAll(const QString &text, const QString &with) const
{
    auto matches = m_regex.globalMatch(subject(text));
    if (!matches.hasNext())
        return text;
    QString out;
    qsizetype done = 0;
    while (matches.hasNext()) {
        const auto match = matches.next();
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += with;
        done = match.capturedEnd();
    }
    out += QStringView(text).mid(done);
    return out;
}

QString CatalogPattern::lastMatch(const QString &text) const
{
    const QString searched = subject(text);
    auto matches = m_regex.globalMatch(searched);
    QRegularExpressionMatch last;
    while (matches.hasNext())
        last = matches.next();
    return last.hasMatch() ? text.mid(last.capturedStart(), last.capturedLength()) : QString();
}

} // namespace zelto
