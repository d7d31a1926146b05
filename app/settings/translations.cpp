/*
 * Looks up interface texts in the built-in table by key and the current language and fills their
 * placeholders. The table is indexed once by key. A text missing or empty in the chosen language
 * falls back to the Turkish column, and then to the key itself. setLang notifies listeners only
 * when the code really changes.
 */
#include "settings/translations.h"

#include <QHash>

namespace zelto {

namespace {

const QHash<QString, const Translation *> &rowsByKey()
{
    // Built on first use and kept for the process, pointing into the table's rows; when a key
    // repeats, insert keeps the later row.
    static const QHash<QString, const Translation *> rows = [] {
        QHash<QString, const Translation *> byKey;
        for (const Translation &row : L::table())
            byKey.insert(QString::fromUtf8(row.key), &row);
        return byKey;
    }();
    return rows;
}

const char *textIn(const Translation &row, const QString &code)
{
    if (code == QLatin1String("tr"))
        return row.tr;
    if (code == QLatin1String("en"))
        return row.en;
    if (code == QLatin1String("de"))
        return row.de;
    if (code == QLatin1String("da"))
        return row.da;
    // An unknown language code gives null, which lookUp treats like a missing text.
    return nullptr;
}

QString lookUp(const QString &key, const QString &code)
{
    const Translation *row = rowsByKey().value(key);
    if (!row)
        return key;
    const char *text = textIn(*row, code);
    // An empty Turkish text as well gives the key itself on the next line.
    if (!text || !*text)
        text = row->tr;
    return *text ? QString::fromUtf8(text) : key;
}

// One left-to-right pass: an inserted value is never scanned again, so a viewer's text that
// holds "{b}" stays as it is.
QString fill(const QString &text, const L::Placeholders &values)
{
    QString filled;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
        // With no closing brace left, the rest of the text is copied as it stands.
        if (close < 0)
            break;
        const auto value = values.constFind(text.sliced(open + 1, close - open - 1));
        // An unknown name keeps only its "{" and scanning resumes after it, so "{a{b}" with only b
        // known gives "{a" followed by b's value.
        if (value == values.constEnd()) {
            filled += QStringView(text).sliced(from, open + 1 - from);
            from = open + 1;
            continue;
        }
        filled += QStringView(text).sliced(from, open - from);
        filled += *value;
        from = close + 1;
    }
    filled += QStringView(text).sliced(from);
    return filled;
}

} // namespace

L *L::instance()
{
    static L holder;
    return &holder;
}

QString L::lang()
{
    return instance()->m_lang;
}

void L::setLang(const QString &code)
{
    L *self = instance();
    // An unchanged code emits nothing, so views are not relabelled for nothing.
    if (self->m_lang == code)
        return;
    self->m_lang = code;
    emit self->langChanged();
}

QString L::t(const QString &key, const Placeholders &values)
{
    const QString text = lookUp(key, lang());
    // Without values the text is returned as it stands, braces included.
    return values.isEmpty() ? text : fill(text, values);
}

bool L::has(const QString &key)
{
    return rowsByKey().contains(key);
}

} // namespace zelto
