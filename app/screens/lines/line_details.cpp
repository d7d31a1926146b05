/*
 * Builds the text of a line's card from its subscription, one translated word per requested
 * LineWord. Words that do not apply come out empty and are skipped, so the separator is never
 * doubled.
 */
#include "screens/lines/line_details.h"

#include "settings/translations.h"

#include <QStringList>

namespace zelto {
namespace {

QString withNumber(const char *key, qint64 n)
{
    // Fills the "{n}" placeholder of the translated key.
    return L::t(QString::fromLatin1(key), {{QStringLiteral("n"), QString::number(n)}});
}

QString firstSentence(const QString &text)
{
    // Text with no period is kept whole; "A. B" reads "A".
    const qsizetype stop = text.indexOf(u'.');
    return stop < 0 ? text : text.left(stop);
}

// The word for the line, empty when it does not apply.
QString wordOf(const Subscription &line, LineWord word)
{
    switch (word) {
    case LineWord::state:
        return L::t(line.active() ? QStringLiteral("active") : QStringLiteral("expired"));
    case LineWord::trial:
        return line.isTrial ? L::t(QStringLiteral("trial")) : QString();
    case LineWord::daysLeftWhileActive:
        if (!line.active())
            return {};
        // An active line goes on to the days left; an expired one says nothing.
        [[fallthrough]];
    case LineWord::daysLeft:
        // A missing or negative count says nothing.
        return line.daysLeft && *line.daysLeft >= 0 ? withNumber("days_left", *line.daysLeft) : QString();
    case LineWord::screens:
        return withNumber("screens_n", line.screens);
    case LineWord::screensAtOnce:
        return firstSentence(withNumber("screens_title", line.screens));
    }
    // Not reached for the listed words, but keeps every path returning.
    return {};
}

} // namespace

QString lineDetails(const Subscription &line, std::initializer_list<LineWord> words)
{
    QStringList said;
    for (const LineWord word : words) {
        const QString text = wordOf(line, word);
        // For an active line without trial, {state, trial} gives just the state word.
        if (!text.isEmpty())
            said.append(text);
    }
    return said.join(QStringLiteral(" · "));
}

} // namespace zelto
