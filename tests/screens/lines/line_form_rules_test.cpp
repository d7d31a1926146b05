// The line form's own rules: what it refuses before anything is sent, and the fields it hands
// on.
#include "screens/lines/line_form_state.h"
#include "settings/translations.h"

#include <gtest/gtest.h>

using namespace zelto;

namespace {

// The MAC "00:1A:79:" is too short, yet the xtream and m3u cases below still pass, because only
// mag lines have their MAC judged.
LineFormFields xtream(const QString &server, const QString &user = "u", const QString &password = "p")
{
    return {"xtream", "", server, user, password, "00:1A:79:", ""};
}

LineFormFields mag(const QString &portal, const QString &mac, const QString &epg = "")
{
    // Portal fields have no username or password. The portal, the MAC and the guide address are
    // what get checked.
    return {"mag", "", portal, "", "", mac, epg};
}

LineFormFields m3u(const QString &address, const QString &epg = "")
{
    return {"m3u", "", address, "", "", "00:1A:79:", epg};
}

TEST(LineFormRules, FirstBrokenRuleInTheOrderOfTheForm)
{
    // Each case gives the fields, whether a stored line is being edited, and the first rule key
    // expected, or "" when none is broken. A blank username counts as empty. An empty password
    // passes only when editing. An address without a scheme passes, but ftp, file, upper-case
    // HTTP, a missing host and a space in the host are refused. A MAC must be six hex pairs, with
    // or without separators.
    const struct {
        LineFormFields fields;
        bool editing;
        QString rule;
    } cases[] = {
        {xtream(""), false, "line_fill"},
        {xtream("http://panel.example.com", " "), false, "line_fill"},
        {xtream("http://panel.example.com", "u", ""), false, "line_fill"},
        {xtream("http://panel.example.com", "u", ""), true, ""}, // keeps the stored password
        {xtream("panel.example.com:8080/player_api.php?username=a"), false, ""},
        {xtream("ftp://panel.example.com"), false, "line_address_bad"},
        {xtream("HTTP://panel.example.com"), false, "line_address_bad"},
        {xtream("http://"), false, "line_address_bad"},
        {xtream("http://panel example.com"), false, "line_address_bad"},
        {m3u("  "), false, "line_fill"},
        {m3u("https://list.example.com/get.php?username=a&type=m3u_plus"), false, ""},
        {m3u("file:///etc/passwd"), false, "line_address_bad"},
        {m3u("list.example.com/tv.m3u", "javascript://guide"), false, "line_epg_bad"},
        {m3u("list.example.com/tv.m3u", "guide.example.com/x.xml"), false, ""},
        {mag("", "00:1A:79:12:34:56"), false, "line_fill"},
        {mag("http://portal.example.com/c", "00:1A:79:"), false, "line_mac_bad"},
        {mag("http://portal.example.com/c", "00-1a-79-12-34-56"), false, ""},
        {mag("http://portal.example.com/c", "001A79123456"), false, ""},
        {mag("http://portal.example.com/c", "00 1A 79 12 34 56"), false, ""},
        {mag("http://portal.example.com/c", "00.1A.79.12.34.56"), false, ""},
        {mag("http://portal.example.com/c", "00:1A:79:12:34:5G"), false, "line_mac_bad"},
        {mag("http://portal.example.com/c", "00:1A:79:12:34:56:78"), false, "line_mac_bad"},
        {mag("http://portal.example.com/c", "00:1A:79:12:34:56", "ftp://guide"), false, "line_epg_bad"},
    };
    // The failure message names kind, server, MAC and guide so that a failing case can be told
    // apart.
    for (const auto &c : cases)
        EXPECT_EQ(LineFormState::brokenRule(c.fields, c.editing), c.rule)
            << c.fields.kind.toStdString() << " " << c.fields.server.toStdString() << " " << c.fields.mac.toStdString()
            << " " << c.fields.epg.toStdString();
}

TEST(LineFormRules, TheFieldsGoOnTrimmedWithThePasswordAsTypedAndThePortalsMac)
{
    // Each field is trimmed except the password. The MAC is rewritten as six upper-case pairs
    // joined by colons.
    LineFormFields typed = mag(" http://portal.example.com/c ", " 00-1a-79-ab-cd-ef ", " http://g.example.com/x.xml ");
    typed.label = "  Salon ";
    typed.username = " someone ";
    typed.password = " p w ";
    const QJsonObject map = LineFormState::fieldsMap(typed);
    EXPECT_EQ(map, (QJsonObject{{"kind", "mag"},
                                {"label", "Salon"},
                                {"server", "http://portal.example.com/c"},
                                {"username", "someone"},
                                {"password", " p w "},
                                {"mac", "00:1A:79:AB:CD:EF"},
                                {"epg", "http://g.example.com/x.xml"}}));
    // Dots, spaces and a slash mixed in one MAC are all dropped before the colons go in.
    typed.mac = "00.1a.79 ab/cd ef";
    EXPECT_EQ(LineFormState::fieldsMap(typed).value("mac"), "00:1A:79:AB:CD:EF");
    // Other kinds carry the MAC field as it stands: the state reads it only for a portal.
    EXPECT_EQ(LineFormState::fieldsMap(m3u("http://l.example.com")).value("mac"), "00:1A:79:");
}

TEST(LineFormRules, TheTestsAnswerInTheViewersWords)
{
    // Compared in English. No result gives empty text, a known code gives its translation, and a
    // "status:" code puts the status value into the sentence.
    L::setLang("en");
    EXPECT_EQ(LineFormState::testMessage(std::nullopt), "");
    EXPECT_EQ(LineFormState::testMessage(QString("auth")), L::t("line_test_auth"));
    EXPECT_EQ(LineFormState::testMessage(QString("net")), L::t("line_test_net"));
    EXPECT_EQ(LineFormState::testMessage(QString("status:Expired")), "The line is not active (status: Expired).");
}

} // namespace
