/*
 * Checks that I18nTranslator routes QML qsTr calls through L. A key gives the text of the current
 * language and other text passes through. Bindings already created pick up a later language change
 * without the object being made again.
 */
#include "settings/translations.h"
#include "settings/translator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

using namespace zelto;

namespace {

TEST(I18nTranslator, QmlTextsFollowTheLanguage)
{
    L::setLang(QStringLiteral("en"));
    QQmlEngine engine;
    I18nTranslator::install(&engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "    property string label: qsTr(\"retry\")\n"
                      "    property string plain: qsTr(\"Not a key\")\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> screen(component.create());
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    EXPECT_EQ(screen->property("label").toString(), QStringLiteral("Try again"));
    EXPECT_EQ(screen->property("plain").toString(), QStringLiteral("Not a key"));

    // The same object, not a new one, must now show Danish.
    L::setLang(QStringLiteral("da"));
    EXPECT_EQ(screen->property("label").toString(), QStringLiteral("Prøv igen"));
    L::setLang(QStringLiteral("tr"));
    EXPECT_EQ(screen->property("label").toString(), QStringLiteral("Tekrar dene"));
}

} // namespace
