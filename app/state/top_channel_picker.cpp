/*
 * Chooses one channel for each group of channel keys by scoring every matching channel on how
 * Turkish it looks and on its picture quality. Names and category titles are checked against
 * case-insensitive patterns for Turkish tags and foreign words, and the lower-cased name against
 * quality tags. pick keeps the highest score per group, and on equal scores the channel listed
 * first.
 */
#include "state/top_channel_picker.h"

#include "sources/catalog_names.h"
#include "sources/catalog_pattern.h"

#include <optional>
#include <vector>

namespace zelto {

namespace {

using Pattern = CatalogPattern;

const Pattern &turkishTag()
{
    static const Pattern pattern(QStringLiteral(R"(^\s*[\[(]?tr\b)"), Pattern::insensitive);
    return pattern;
}

const Pattern &turkishTitle()
{
    // Besides a leading "tr" tag, Turkish words anywhere in a category title count.
    static const Pattern pattern(QStringLiteral(R"(^\s*[\[(]?tr\b|türk|turk|ulusal|yerel)"), Pattern::insensitive);
    return pattern;
}

const Pattern &leadingTag()
{
    // Matches a leading two- or three-letter tag with optional brackets and a ":", "|" or "-"
    // after it, such as "[FR] : ".
    static const Pattern pattern(QStringLiteral(R"(^\s*[\[(]?[a-z]{2,3}[\])]?\s*[:|\-]\s*)"), Pattern::insensitive);
    return pattern;
}

const Pattern &foreignWord()
{
    static const Pattern pattern(
        QStringLiteral(R"(\b(fr|france|french|ar|arab|arabic|mena|uk|en|de|nl|es|it|pt|pl|ru|usa|us)\b)"),
        Pattern::insensitive);
    return pattern;
}

const Pattern &bestQuality()
{
    // The quality patterns are case-sensitive; qualityScore matches them against the lower-cased
    // name.
    static const Pattern pattern(QStringLiteral(R"(\b(fhd|uhd|4k)\b)"));
    return pattern;
}

const Pattern &highQuality()
{
    static const Pattern pattern(QStringLiteral(R"(\bhd\b)"));
    return pattern;
}

const Pattern &standardQuality()
{
    static const Pattern pattern(QStringLiteral(R"(\bsd\b)"));
    return pattern;
}

// Group index of every wanted key; a key keeps the first group that names it.
QHash<QString, int> groupOfKeys(const QList<QStringList> &groups)
{
    QHash<QString, int> wanted;
    for (int group = 0; group < groups.size(); ++group)
        for (const QString &key : groups.at(group))
            if (!wanted.contains(key))
                wanted.insert(key, group);
    return wanted;
}

} // namespace

int TopChannelPicker::turkishScore(const QString &name, const QString &categoryTitle)
{
    int score = 0;
    if (turkishTag().matches(name))
        score += 20;
    if (turkishTitle().matches(categoryTitle))
        score += 20;
    // The name's own leading tag is removed first: "FR: TF1 HD" leaves "TF1 HD", which has no
    // foreign word, so the category title is checked next.
    if (foreignWord().matches(leadingTag().removeFirst(name)))
        score -= 15;
    else if (foreignWord().matches(categoryTitle) && !categoryTitle.toLower().contains(QLatin1String("tr")))
        score -= 15;
    return score;
}

int TopChannelPicker::qualityScore(const QString &name)
{
    const QString lower = name.toLower();
    if (bestQuality().matches(lower))
        return 3;
    if (highQuality().matches(lower))
        return 2;
    if (standardQuality().matches(lower))
        return 0;
    return 1;
}

QList<Item> TopChannelPicker::pick(const QList<QStringList> &groups, const QList<Item> &channels,
                                   const QHash<QString, QString> &categoryTitles)
{
    struct Choice {
        int score;
        qsizetype channel;
    };
    const QHash<QString, int> wanted = groupOfKeys(groups);
    std::vector<std::optional<Choice>> chosen(size_t(groups.size()));
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const Item &channel = channels.at(i);
        const auto group = wanted.constFind(CatalogNames::chKey(channel.name));
        if (group == wanted.constEnd())
            continue;
        // "TR: ATV HD" in category "Ulusal" scores 20 + 20 + 2 = 42, and "ATV SD" in "Turkish"
        // scores 0 + 20 + 0 = 20.
        const int score =
            turkishScore(channel.name, categoryTitles.value(channel.category)) + qualityScore(channel.name);
        std::optional<Choice> &choice = chosen[size_t(*group)];
        // An equal score keeps the channel listed first.
        if (!choice || choice->score < score)
            choice = Choice{score, i};
    }
    QList<Item> top;
    // The result follows the order of the groups, and groups with no matching channel are left
    // out.
    for (const std::optional<Choice> &choice : chosen)
        if (choice)
            top.append(channels.at(choice->channel));
    return top;
}

} // namespace zelto
