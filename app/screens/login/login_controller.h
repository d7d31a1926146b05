#pragma once

#include "ui/root/app_state_reader.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// The logic of the sign-in screen: the typed texts, one sign-in at a time with the one-time
// code step when the account asks for it, guest start with the lines saved on this device and
// the interface language. Nothing the viewer types is logged.
// The base is named in full: QML's type registration finds it only so.
class LoginController : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY textsChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY textsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY progressChanged)
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY progressChanged)
    Q_PROPERTY(QString error READ error NOTIFY progressChanged)
    // Whether lines of a guest are saved on this device, as it was when the screen was made.
    Q_PROPERTY(bool hasLocalLines READ hasLocalLines NOTIFY localLinesChanged)
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)

public:
    explicit LoginController(QObject *parent = nullptr);

    const QString &login() const { return m_login; }
    void setLogin(const QString &login) { setText(m_login, login); }
    const QString &password() const { return m_password; }
    void setPassword(const QString &password) { setText(m_password, password); }
    const QString &code() const { return m_code; }
    void setCode(const QString &code) { setText(m_code, code); }
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    bool busy() const { return m_busy; }
    bool codeStep() const { return m_codeStep; }
    const QString &error() const { return m_error; }
    bool hasLocalLines() const { return m_hasLocalLines; }
    QString lang() const;

    // The main button and the submit of the password or code field.
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void resumeGuest();
    Q_INVOKABLE void setLang(const QString &code);

signals:
    void textsChanged();
    void passwordHiddenChanged();
    void progressChanged();
    void langChanged();
    void localLinesChanged();

protected:
    void stateChanged() override;

private:
    QCoro::Task<void> go();
    void setText(QString &field, const QString &text);
    void setProgress(bool busy, bool codeStep, const QString &error);

    QString m_login;
    QString m_password;
    QString m_code;
    bool m_passwordHidden = true;
    bool m_busy = false;
    bool m_codeStep = false;
    QString m_error;
    bool m_hasLocalLines = false;
    bool m_seenState = false;
};

} // namespace zelto
