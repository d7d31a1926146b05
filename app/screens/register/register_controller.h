#pragma once

#include "ui/root/app_state_reader.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// What the viewer typed into the registration form.
struct RegisterForm {
    QString username;
    QString email;
    QString password;
    QString repeat;
    QString phone; // without the dialling code
    bool termsAccepted = false;
};

// The logic of the registration screen: the form, its local rules checked in the order the
// viewer reads them, one registration at a time and, once the account exists, the way back to
// the first page with the e-mail notice when the service asks for a verification. The rules
// only spare a request: the service's answer decides.
// The base is named in full: QML's type registration finds it only so.
class RegisterController : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY textsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY textsChanged)
    Q_PROPERTY(QString repeat READ repeat WRITE setRepeat NOTIFY textsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY textsChanged)
    Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY termsAcceptedChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    // The countries of the drop-down as "TR +90", the chosen one, its code and dialling code.
    Q_PROPERTY(QStringList countryChoices READ countryChoices CONSTANT)
    Q_PROPERTY(int countryIndex READ countryIndex WRITE setCountryIndex NOTIFY countryChanged)
    Q_PROPERTY(QString country READ country NOTIFY countryChanged)
    Q_PROPERTY(QString dialCode READ dialCode NOTIFY countryChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY progressChanged)
    Q_PROPERTY(QString error READ error NOTIFY progressChanged)

public:
    static constexpr int verifyNoticeMs = 8000;

    explicit RegisterController(QObject *parent = nullptr);

    // The translation key of the first rule the form breaks; empty when it keeps them all.
    static QString brokenRule(const RegisterForm &form);
    // The country the form starts with for an interface language.
    static QString countryForLanguage(const QString &lang);

    const QString &username() const { return m_form.username; }
    void setUsername(const QString &text) { setText(m_form.username, text); }
    const QString &email() const { return m_form.email; }
    void setEmail(const QString &text) { setText(m_form.email, text); }
    const QString &password() const { return m_form.password; }
    void setPassword(const QString &text) { setText(m_form.password, text); }
    const QString &repeat() const { return m_form.repeat; }
    void setRepeat(const QString &text) { setText(m_form.repeat, text); }
    const QString &phone() const { return m_form.phone; }
    void setPhone(const QString &text) { setText(m_form.phone, text); }
    bool termsAccepted() const { return m_form.termsAccepted; }
    void setTermsAccepted(bool accepted);
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    QStringList countryChoices() const;
    int countryIndex() const { return m_countryIndex; }
    void setCountryIndex(int index);
    QString country() const;
    QString dialCode() const;
    bool busy() const { return m_busy; }
    const QString &error() const { return m_error; }

    // The main button and the submit of the phone field.
    Q_INVOKABLE void signUp();

signals:
    void textsChanged();
    void termsAcceptedChanged();
    void passwordHiddenChanged();
    void countryChanged();
    void progressChanged();

protected:
    void stateChanged() override {}

private:
    void setText(QString &field, const QString &text);
    void setProgress(bool busy, const QString &error);
    QCoro::Task<void> go();

    RegisterForm m_form;
    int m_countryIndex = 0;
    bool m_passwordHidden = true;
    bool m_busy = false;
    QString m_error;
};

} // namespace zelto
