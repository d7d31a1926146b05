#pragma once

#include <QRegularExpression>
#include <QString>

namespace zelto {

// A regular expression written in the ECMAScript dialect, run with ECMAScript semantics: "\s" is
// the ECMAScript white-space set (with U+00A0, U+FEFF, U+2028/9, U+3000), "$" is the end of the
// text only, "\b" and "\d" stay ASCII, and case-insensitive matching compares the ECMAScript
// canonical (upper-case) forms, so "ı" and "ſ" do not match "i" and "s".
class CatalogPattern
{
public:
    enum Case { sensitive, insensitive };
    explicit CatalogPattern(const QString &ecmaSource, Case mode = sensitive);

    bool matches(const QString &text) const;
    QString removeFirst(const QString &text) const;
    QString replaceAll(const QString &text, const QString &with) const;
    // The last of the non-overlapping matches from left to right, "" when there is none.
    QString lastMatch(const QString &text) const;

    // ECMAScript trim: the white-space set above at both ends.
    static QString trim(const QString &text);
    static bool isWhiteSpace(char16_t c);

private:
    static QString translated(const QString &ecmaSource, Case mode);
    static QString canonical(const QString &text);
    QString subject(const QString &text) const;

    Case m_mode;
    QRegularExpression m_regex;
};

} // namespace zelto
