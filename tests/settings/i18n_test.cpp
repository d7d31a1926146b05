/*
 * Checks the L translation table and its lookups. Every key needs Turkish, English, German and
 * Danish text. The current language changes with a signal, an unknown language falls back to
 * Turkish, and an unknown key falls back to the key itself. {name} placeholders are filled in.
 * LTest puts the shared language back to Turkish after each test, because the next test expects to
 * start in Turkish.
 */
#include "settings/translations.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zelto;

namespace {

class LTest : public ::testing::Test
{
protected:
    ~LTest() override { L::setLang(QStringLiteral("tr")); }
};

// Collects the distinct {name} markers, lowercase letters only; a set ignores order and repeats.
QSet<QString> placeholdersOf(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{[a-z]+\\}"));
    QSet<QString> found;
    for (const auto &match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

TEST(TranslationTable, EveryKeyHasFourTextsWithTheEnglishPlaceholders)
{
    static const QRegularExpression snakeCase(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)*$"));
    QSet<QString> keys;
    for (const Translation &row : L::table()) {
        const QString key = QString::fromUtf8(row.key);
        SCOPED_TRACE(key.toStdString());
        // Keys must be lowercase snake_case.
        EXPECT_TRUE(snakeCase.match(key).hasMatch());
        EXPECT_FALSE(keys.contains(key)) << "duplicate key";
        keys.insert(key);
        const QSet<QString> english = placeholdersOf(QString::fromUtf8(row.en));
        for (const char *text : {row.tr, row.en, row.de, row.da}) {
            ASSERT_NE(text, nullptr);
            EXPECT_STRNE(text, "");
            // A translation may add placeholders but must keep every one the English text uses.
            EXPECT_TRUE(placeholdersOf(QString::fromUtf8(text)).contains(english)) << text;
        }
    }
    // The table must hold exactly 263 keys, so adding or removing a row means changing this
    // number.
    EXPECT_EQ(keys.size(), 263);
}

TEST_F(LTest, LanguageStartsTurkishAndChangesAreAnnounced)
{
    EXPECT_EQ(L::lang(), QStringLiteral("tr"));
    QSignalSpy announced(L::instance(), &L::langChanged);
    L::setLang(QStringLiteral("de"));
    // Setting the same language twice announces it only once.
    L::setLang(QStringLiteral("de"));
    EXPECT_EQ(L::lang(), QStringLiteral("de"));
    EXPECT_EQ(L::instance()->property("lang").toString(), QStringLiteral("de"));
    EXPECT_EQ(announced.count(), 1);
}

TEST_F(LTest, LookUpFallsBackToTurkishThenToTheKey)
{
    struct Row {
        const char *lang;
        const char *key;
        QString expected;
    };
    // fr and an empty code are unknown, so both fall back to Turkish. An unknown key comes back as
    // itself in any language.
    for (const Row &row : {
             Row{"da", "retry", QStringLiteral("Prøv igen")},
             Row{"en", "retry", QStringLiteral("Try again")},
             Row{"de", "guest_name", QStringLiteral("Gast")},
             Row{"tr", "guest_profile", QStringLiteral("Ben")},
             Row{"fr", "retry", QStringLiteral("Tekrar dene")},
             Row{"", "lines_limit", QStringLiteral("En fazla 20 hat ekleyebilirsin.")},
             Row{"en", "no_such_key", QStringLiteral("no_such_key")},
             Row{"fr", "no_such_key", QStringLiteral("no_such_key")},
         }) {
        L::setLang(QString::fromLatin1(row.lang));
        EXPECT_EQ(L::t(QString::fromLatin1(row.key)).toStdString(), row.expected.toStdString())
            << row.lang << " " << row.key;
    }
    EXPECT_TRUE(L::has(QStringLiteral("retry")));
    EXPECT_FALSE(L::has(QStringLiteral("no_such_key")));
}

TEST_F(LTest, PlaceholdersAreFilledInTheCurrentLanguage)
{
    struct Row {
        const char *lang;
        const char *key;
        L::Placeholders values;
        QString expected;
    };
    const QString n = QStringLiteral("n"), a = QStringLiteral("a"), b = QStringLiteral("b");
    // A placeholder without a value stays as written, and values for names the text lacks are
    // ignored. A key missing from the table is filled like plain text, so "{n}" gives "x".
    for (const Row &row : {
             Row{"tr", "min_left", {{n, "12"}}, QStringLiteral("12 dk kaldı")},
             Row{"en", "min_left", {{n, "12"}}, QStringLiteral("12 min left")},
             Row{"de", "min_left", {{n, "12"}}, QStringLiteral("noch 12 Min.")},
             Row{"da", "min_left", {{n, "12"}}, QStringLiteral("12 min tilbage")},
             Row{"en", "cats_shown", {{a, "3"}, {b, "10"}}, QStringLiteral("3/10 categories shown")},
             Row{"en", "cats_shown", {{b, "10"}}, QStringLiteral("{a}/10 categories shown")},
             Row{"en", "cats_shown", {{n, "7"}}, QStringLiteral("{a}/{b} categories shown")},
             Row{"en", "retry", {{n, "7"}}, QStringLiteral("Try again")},
             // A value is never filled again, whatever the map's order.
             Row{"en",
                 "engine_switch",
                 {{a, "{b}"}, {b, "mpv"}},
                 QStringLiteral("{b} could not open the stream, trying mpv…")},
             Row{"en",
                 "engine_switch",
                 {{a, "mpv"}, {b, "{a}"}},
                 QStringLiteral("mpv could not open the stream, trying {a}…")},
             Row{"de",
                 "line_remove_text",
                 {{n, "{{n}}"}},
                 QStringLiteral("„{{n}}“ wird aus dem Konto und von allen Geräten entfernt.")},
             Row{"en", "{n}", {{n, "x"}}, QStringLiteral("x")},
         }) {
        L::setLang(QString::fromLatin1(row.lang));
        EXPECT_EQ(L::t(QString::fromLatin1(row.key), row.values).toStdString(), row.expected.toStdString())
            << row.lang << " " << row.key;
    }
}

TEST_F(LTest, BracesThatNameNoValueStayAsTheyAre)
{
    // Only "{name}" with a value changes; stray braces around it are kept.
    L::setLang(QStringLiteral("en"));
    const L::Placeholders values{{QStringLiteral("n"), QStringLiteral("5")}};
    // In "{{n}" only the inner {n} is a name, so the result is "{5" with the outer brace kept.
    EXPECT_EQ(L::t(QStringLiteral("{{n}"), values), QStringLiteral("{5"));
    EXPECT_EQ(L::t(QStringLiteral("{n}}{"), values), QStringLiteral("5}{"));
    EXPECT_EQ(L::t(QStringLiteral("{ {n} {"), values), QStringLiteral("{ 5 {"));
}

} // namespace
