/*
 * Lets Qt's translation hook reach L: every source text is taken as a table key. Each language
 * change sets the engine's interface language and relabels its views.
 */
#include "settings/translator.h"

#include "settings/translations.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace zelto {

void I18nTranslator::install(QQmlEngine *engine)
{
    QCoreApplication::installTranslator(new I18nTranslator(engine));
    engine->setUiLanguage(L::lang());
    connect(L::instance(), &L::langChanged, engine, [engine] {
        engine->setUiLanguage(L::lang());
        engine->retranslate();
    });
}

QString I18nTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    const QString key = QString::fromUtf8(sourceText);
    // A null result tells Qt to keep its own text.
    return L::has(key) ? L::t(key) : QString();
}

} // namespace zelto
