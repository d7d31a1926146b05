#include "screens/search/search_names.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringMatcher>
#include <algorithm>

namespace zelto {

namespace {

// Never part of a folded word, so no match runs from one name into the next.
constexpr QChar separator = u'\0';
constexpr QChar combiningDotAbove = u'\u0307';

QChar plainLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'ı':
        return u'i';
    case u'ş':
        return u's';
    case u'ğ':
        return u'g';
    case u'ü':
        return u'u';
    case u'ö':
        return u'o';
    case u'ç':
        return u'c';
    default:
        return letter;
    }
}

} // namespace

SearchNames::SearchNames(QList<Item> items) : m_items(std::move(items))
{
    const qsizetype count = m_items.size();
    qsizetype length = 0;
    for (const Item &item : std::as_const(m_items))
        length += item.name.size() + 1;
    m_names.reserve(length);
    m_starts.reserve(count + 1);
    m_earlier.reserve(count);
    m_repeated.reserve(count);
    QHash<qint64, int> lastRowOfId;
    lastRowOfId.reserve(count);
    for (qsizetype row = 0; row < count; ++row) {
        const Item &item = m_items.at(row);
        m_starts.push_back(m_names.size());
        m_names += fold(item.name).remove(separator);
        m_names += separator;
        m_repeated.push_back(0);
        auto last = lastRowOfId.find(item.id);
        if (last == lastRowOfId.end()) {
            m_earlier.push_back(-1);
            lastRowOfId.insert(item.id, int(row));
        } else {
            m_earlier.push_back(*last);
            m_repeated[*last] = 1;
            *last = int(row);
        }
    }
    m_starts.push_back(m_names.size());
}

QString SearchNames::fold(const QString &text)
{
    const QString lower = text.toLower();
    QString folded;
    folded.reserve(lower.size());
    for (qsizetype at = 0; at < lower.size(); ++at) {
        const QChar letter = plainLetter(lower.at(at));
        folded += letter;
        // A dotted i, as the capital İ lower-cases, is a plain i.
        if (letter == u'i' && at + 1 < lower.size() && lower.at(at + 1) == combiningDotAbove)
            ++at;
    }
    return folded;
}

QStringList SearchNames::words(const QString &folded)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return folded.split(spaces, Qt::SkipEmptyParts);
}

void SearchNames::match(const QStringList &words, int limit, QList<int> &leading, QList<int> &trailing) const
{
    if (words.isEmpty() || m_items.isEmpty())
        return;
    // The longest word finds the fewest candidates; the others are checked in each of them.
    const QString &longest = *std::max_element(words.cbegin(), words.cend(),
                                               [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const QStringMatcher matcher(longest);
    std::vector<char> matched(m_items.size(), 0);
    int row = 0;
    qsizetype from = 0;
    while (leading.size() < limit && (from = matcher.indexIn(m_names, from)) >= 0) {
        // Found inside the name that starts last at or before the hit; go on after that name.
        while (m_starts[row + 1] <= from)
            ++row;
        const QStringView name = nameAt(row);
        const bool starts = name.startsWith(words.first());
        QList<int> &group = starts ? leading : trailing;
        // Past the last trailing title, only one that is listed again still has to be marked.
        const bool wanted = group.size() < limit || m_repeated[row];
        if (wanted && holdsAll(name, words) && !listedBefore(row, matched)) {
            matched[row] = 1;
            if (group.size() < limit)
                group.append(row);
        }
        if (++row >= size())
            break;
        from = m_starts[row];
    }
}

QStringView SearchNames::nameAt(int row) const
{
    return QStringView(m_names).mid(m_starts[row], m_starts[row + 1] - m_starts[row] - 1);
}

bool SearchNames::holdsAll(QStringView name, const QStringList &words) const
{
    return std::all_of(words.cbegin(), words.cend(), [name](const QString &word) { return name.contains(word); });
}

bool SearchNames::listedBefore(int row, const std::vector<char> &matched) const
{
    for (int earlier = m_earlier[row]; earlier >= 0; earlier = m_earlier[earlier])
        if (matched[earlier])
            return true;
    return false;
}

} // namespace zelto
