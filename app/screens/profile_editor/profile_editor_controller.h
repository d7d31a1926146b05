#pragma once

#include "screens/profile_editor/avatar_choice_model.h"
#include "screens/profile_editor/color_choice_model.h"
#include "ui/root/app_state_reader.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <qcorotask.h>

namespace zelto {

// The logic of the profile editor: a new profile or an existing one with its name, picture,
// colour, children's and adult switches, bound line and PIN, saved as one request; deleting a
// profile after the viewer confirms. The form starts from the profile and the state when the
// editor is made and is not reset by later changes of the state; the choices follow the state.
// The base is named in full: QML's type registration finds it only so.
class ProfileEditorController : public zelto::AppStateReader, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // 0 for a new profile; set when the editor is made. A number as QML knows it: ids stay far
    // below 2^53.
    Q_PROPERTY(double profileId READ profileIdNumber WRITE setProfileIdNumber NOTIFY profileIdChanged)
    // The page the editor closes once the service has the change.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY componentsChanged)
    // Asks whether the profile goes; closes with true for yes.
    Q_PROPERTY(QQmlComponent *confirmDelete READ confirmDelete WRITE setConfirmDelete NOTIFY componentsChanged)

    Q_PROPERTY(bool isNew READ isNew NOTIFY choicesChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY choicesChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY choicesChanged)
    Q_PROPERTY(bool showLines READ showLines NOTIFY choicesChanged)
    Q_PROPERTY(QStringList lineLabels READ lineLabels NOTIFY choicesChanged)
    Q_PROPERTY(int lineIndex READ lineIndex NOTIFY formChanged)
    Q_PROPERTY(QAbstractListModel *avatars READ avatars CONSTANT)
    Q_PROPERTY(QAbstractListModel *colors READ colors CONSTANT)

    Q_PROPERTY(int nameLength READ nameLimit CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString avatarKey READ avatarKey NOTIFY formChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY formChanged)
    Q_PROPERTY(QString color READ color NOTIFY formChanged)
    Q_PROPERTY(QColor colorValue READ colorValue NOTIFY formChanged)
    Q_PROPERTY(bool kids READ kids WRITE setKids NOTIFY formChanged)
    Q_PROPERTY(bool adult READ adult WRITE setAdult NOTIFY formChanged)
    Q_PROPERTY(bool removePin READ removePin WRITE setRemovePin NOTIFY formChanged)
    Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY formChanged)
    Q_PROPERTY(QString currentPin READ currentPin WRITE setCurrentPin NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    static constexpr int nameLength = 20;

    explicit ProfileEditorController(QObject *parent = nullptr);

    qint64 profileId() const { return m_profileId; }
    void setProfileId(qint64 profileId);
    double profileIdNumber() const { return double(m_profileId); }
    void setProfileIdNumber(double profileId) { setProfileId(qint64(profileId)); }
    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    QQmlComponent *confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(QQmlComponent *dialog);

    bool isNew() const { return !m_profile.has_value(); }
    bool locked() const { return m_profile && m_profile->locked; }
    bool canDelete() const;
    bool showLines() const;
    QStringList lineLabels() const;
    int lineIndex() const;
    QAbstractListModel *avatars() { return &m_avatars; }
    QAbstractListModel *colors() { return &m_colors; }

    int nameLimit() const { return nameLength; }
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QString &avatarKey() const { return m_avatarKey; }
    const QString &avatarUrl() const { return m_avatarUrl; }
    const QString &color() const { return m_color; }
    QColor colorValue() const;
    bool kids() const { return m_kids; }
    void setKids(bool kids);
    bool adult() const { return m_adult; }
    void setAdult(bool adult);
    bool removePin() const { return m_removePin; }
    void setRemovePin(bool remove);
    const QString &newPin() const { return m_newPin; }
    void setNewPin(const QString &pin);
    const QString &currentPin() const { return m_currentPin; }
    void setCurrentPin(const QString &pin);
    bool saving() const { return m_saving; }

    Q_INVOKABLE void chooseAvatar(int row);
    Q_INVOKABLE void chooseColor(int row);
    // index 0 is any line, then the usable lines in order.
    Q_INVOKABLE void chooseLine(int index);
    Q_INVOKABLE void save();
    Q_INVOKABLE void remove();

    // What a save sends for the form as it is.
    QJsonObject fields() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void profileIdChanged();
    void componentsChanged();
    void choicesChanged();
    void formChanged();
    void savingChanged();

protected:
    void stateChanged() override;

private:
    void startForm();
    void refreshChoices();
    QList<Subscription> usableLines() const;
    // A problem the viewer can fix before anything is sent; empty when there is none.
    QString formProblem() const;
    QCoro::Task<void> send();
    QCoro::Task<void> deleteAfterConfirm();
    void close();
    void setSaving(bool saving);
    void showNotice(const QString &text);
    template <typename T> void setField(T &field, const T &value);

    AvatarChoiceModel m_avatars;
    ColorChoiceModel m_colors;
    QPointer<QQuickItem> m_page;
    QPointer<QQmlComponent> m_confirmDelete;
    qint64 m_profileId = 0;
    bool m_complete = false;
    bool m_formStarted = false;
    std::optional<Profile> m_profile;

    QString m_name;
    // Empty: the picture stays as it is (a profile whose picture is none of the choices).
    QString m_avatarKey;
    QString m_avatarUrl;
    QString m_color;
    bool m_kids = false;
    bool m_adult = false;
    bool m_removePin = false;
    qint64 m_lineValue = 0;
    QString m_newPin;
    QString m_currentPin;
    bool m_saving = false;
};

} // namespace zelto
