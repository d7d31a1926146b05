#pragma once

#include <QTranslator>

class QQmlEngine;

namespace zelto {

// Lets QML reach the translation table: qsTr("key") gives the key's text in the current
// language, and every language change relabels the open screens.
class I18nTranslator final : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // Installs a translator owned by engine into the application; on every change of the
    // language engine takes the new code as its interface language and relabels every view.
    static void install(QQmlEngine *engine);

    // Texts outside the table give a null text, so Qt's own strings pass through untouched.
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace zelto
