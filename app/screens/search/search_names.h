#pragma once

#include "sources/item.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace zelto {

// The titles of one kind as the search finds them: every name folded once and kept end to
// end in one text, so that a query looks for its longest word in one pass over it. Made off
// the UI thread; read-only afterwards.
class SearchNames
{
public:
    SearchNames() = default;
    explicit SearchNames(QList<Item> items);

    // The search's own folding: lower case, with the Turkish letters ı, ş, ğ, ü, ö, ç read as
    // i, s, g, u, o, c and a dotted i (as "İ" lower-cases) read as i.
    static QString fold(const QString &text);
    // The words of a folded query, split at runs of white space.
    static QStringList words(const QString &folded);

    // The rows, in list order, whose folded name holds every word, an item listed again
    // (the same id) only at its first match; rows that start with the first word go to
    // leading, the others to trailing, each up to limit.
    void match(const QStringList &words, int limit, QList<int> &leading, QList<int> &trailing) const;

    const Item &item(int row) const { return m_items.at(row); }
    int size() const { return int(m_items.size()); }

private:
    QStringView nameAt(int row) const;
    bool holdsAll(QStringView name, const QStringList &words) const;
    bool listedBefore(int row, const std::vector<char> &matched) const;

    QList<Item> m_items;
    QString m_names;                 // the folded names, each followed by a separator
    std::vector<qsizetype> m_starts; // where each name starts in m_names
    std::vector<int> m_earlier;      // the row before with the same id, -1 when none
    std::vector<char> m_repeated;    // a row after has the same id
};

} // namespace zelto
