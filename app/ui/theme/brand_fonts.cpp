/*
 * Registers every .woff file found directly in the bundled font folder with the application's font
 * database, logs each file that fails and goes on with the rest.
 */
#include "ui/theme/brand_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace zelto {

namespace {

Q_LOGGING_CATEGORY(fontsLog, "zelto.fonts")

const QString fontFolder = QStringLiteral(":/qt/qml/ZeltoTV/assets/fonts");

} // namespace

void registerBrandFonts()
{
    const QStringList files = QDir(fontFolder).entryList({QStringLiteral("*.woff")}, QDir::Files);
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(fontFolder + QLatin1Char('/') + file) < 0)
            qCWarning(fontsLog) << "The font file" << file << "could not be loaded";
    }
}

} // namespace zelto
