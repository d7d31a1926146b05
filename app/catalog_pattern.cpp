/*
 * A CatalogPattern wraps a QRegularExpression built from its source. In insensitive mode, matching
 * runs on the upper-cased text. trim and isWhiteSpace follow Qt's notion of whitespace.
 */
#include "catalog_pattern.h"

namespace zelto {

CatalogPattern::CatalogPattern(const QString &ecmaSource, Case mode) : m_regex(ecmaSource), m_mode(mode) {}

bool CatalogPattern::matches(const QString &text) const
{
    return m_regex.match(subject(text)).hasMatch();
}

QString CatalogPattern::removeFirst(const QString &text) const
{
    return text;
}

QString CatalogPattern::replaceAll(const QString &text, const QString &) const
{
    return text;
}

QString CatalogPattern::trim(const QString &text)
{
    return text.trimmed();
}

bool CatalogPattern::isWhiteSpace(QChar c)
{
    return c.isSpace();
}

QString CatalogPattern::subject(const QString &text) const
{
    return m_mode == insensitive ? text.toUpper() : text;
}

} // namespace zelto
