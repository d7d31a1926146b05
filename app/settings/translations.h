#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <span>

namespace zelto {

// One row of the built-in translation table.
struct Translation {
    const char *key;
    const char *tr;
    const char *en;
    const char *de;
    const char *da;
};

// The interface texts in Turkish, English, German and Danish, and the current language. All
// members are static; the one instance tells listeners when the language changes.
class L : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)

public:
    using Placeholders = QMap<QString, QString>;

    static L *instance();

    // "tr", "en", "de" or "da"; "tr" when the process starts.
    static QString lang();
    static void setLang(const QString &code);

    // The key's text in the current language, else in Turkish, else the key itself. Every
    // "{name}" with a value is replaced in one pass, so a value is never filled again.
    static QString t(const QString &key, const Placeholders &values = {});
    // Whether the table has a row for key.
    static bool has(const QString &key);

    static std::span<const Translation> table();

signals:
    void langChanged();

private:
    L() = default;

    QString m_lang = QStringLiteral("tr");
};

} // namespace zelto
