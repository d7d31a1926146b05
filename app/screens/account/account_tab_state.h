#pragma once

#include "screens/account/subscription_card_model.h"
#include "ui/root/app_state_reader.h"

#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

class Updater;

// The logic of the account tab: who is signed in, the entered profile, the service's
// subscriptions with the choice of the one to watch with, the interface language, sign-out,
// deleting the account after the password, and the update row over the app's updater. It
// keeps nothing of its own but whether a release check it started is running.
// The base is named in full: QML's type registration finds it only so.
class AccountTabState : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userInitial READ userInitial NOTIFY accountChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY accountChanged)
    Q_PROPERTY(QString email READ email NOTIFY accountChanged)
    Q_PROPERTY(bool guest READ guest NOTIFY accountChanged)
    Q_PROPERTY(bool showProfile READ showProfile NOTIFY accountChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY accountChanged)
    Q_PROPERTY(QString profileAvatar READ profileAvatar NOTIFY accountChanged)
    Q_PROPERTY(QColor profileColor READ profileColor NOTIFY accountChanged)
    Q_PROPERTY(QString profileNote READ profileNote NOTIFY accountChanged)
    Q_PROPERTY(QAbstractListModel *subscriptions READ subscriptions CONSTANT)
    Q_PROPERTY(QStringList languageNames READ languageNames CONSTANT)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY accountChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateChanged)
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY updateChanged)
    Q_PROPERTY(QString updateSubtitle READ updateSubtitle NOTIFY updateChanged)
    Q_PROPERTY(bool updateBusy READ updateBusy NOTIFY updateChanged)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY accountChanged)
    // The profile editor's page, opened with the entered profile's id.
    Q_PROPERTY(QQmlComponent *editor READ editor WRITE setEditor NOTIFY componentsChanged)
    // Asks the password for deleting the account; closes with it, or with nothing.
    Q_PROPERTY(QQmlComponent *deleteDialog READ deleteDialog WRITE setDeleteDialog NOTIFY componentsChanged)

public:
    explicit AccountTabState(QObject *parent = nullptr);

    QString userInitial() const;
    QString userName() const;
    QString email() const;
    bool guest() const;
    bool showProfile() const;
    QString profileName() const;
    QString profileAvatar() const;
    QColor profileColor() const;
    QString profileNote() const;
    QAbstractListModel *subscriptions() { return &m_subscriptions; }
    QStringList languageNames() const;
    int languageIndex() const;
    bool updateAvailable() const;
    QString updateTitle() const;
    QString updateSubtitle() const;
    bool updateBusy() const { return m_updateBusy; }
    QString versionLine() const;
    QQmlComponent *editor() const { return m_editor; }
    void setEditor(QQmlComponent *editor);
    QQmlComponent *deleteDialog() const { return m_deleteDialog; }
    void setDeleteDialog(QQmlComponent *dialog);

    Q_INVOKABLE void editProfile();
    Q_INVOKABLE void switchProfile();
    Q_INVOKABLE void useSubscription(int row);
    Q_INVOKABLE void chooseLanguage(int index);
    Q_INVOKABLE void logout();
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void checkForUpdate();
    Q_INVOKABLE void installUpdate();

signals:
    void accountChanged();
    void updateChanged();
    void componentsChanged();

protected:
    void stateChanged() override;

private:
    QCoro::Task<void> openEditor(qint64 profileId);
    QCoro::Task<void> askAndDeleteAccount();
    QCoro::Task<void> check();
    QCoro::Task<void> install();
    SubscriptionCardRow cardOf(const Subscription &line) const;
    void setUpdateBusy(bool busy);
    void showNotice(const QString &text);

    SubscriptionCardModel m_subscriptions;
    QPointer<Updater> m_updater;
    QPointer<QQmlComponent> m_editor;
    QPointer<QQmlComponent> m_deleteDialog;
    bool m_updateBusy = false;
};

} // namespace zelto
