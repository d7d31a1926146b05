#pragma once

#include "screens/profiles/profile_tile_model.h"
#include "ui/root/app_state_reader.h"

#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// The logic of the profile chooser: the profiles as tiles, entering one (with its PIN when it
// is locked) one at a time, manage mode, where a tile opens the profile editor, the way back to
// the line picker and the reload of the list. It lives as long as the screen is shown.
// The base is named in full: QML's type registration finds it only so.
class ProfilesController : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(bool manage READ manage WRITE setManage NOTIFY manageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY listChanged)
    Q_PROPERTY(int profileCount READ profileCount NOTIFY listChanged)
    Q_PROPERTY(int maxProfiles READ maxProfiles NOTIFY listChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY listChanged)
    // More than one usable line: the line picker can come back and tiles name their line.
    Q_PROPERTY(bool severalLines READ severalLines NOTIFY listChanged)
    // The screens of the current line, 1 without one.
    Q_PROPERTY(int screens READ screens NOTIFY listChanged)
    // The dialog that asks a locked profile's PIN and closes with it, and the editor's page.
    Q_PROPERTY(QQmlComponent *pinDialog READ pinDialog WRITE setPinDialog NOTIFY componentsChanged)
    Q_PROPERTY(QQmlComponent *editor READ editor WRITE setEditor NOTIFY componentsChanged)

public:
    static constexpr int noticeMs = 4000;

    explicit ProfilesController(QObject *parent = nullptr);

    QAbstractListModel *profiles() { return &m_profiles; }
    bool manage() const { return m_manage; }
    void setManage(bool manage);
    bool busy() const { return m_busy; }
    bool loadFailed() const { return m_loadFailed; }
    bool loaded() const;
    int profileCount() const { return int(m_profiles.rows().size()); }
    int maxProfiles() const;
    bool canAdd() const { return profileCount() < maxProfiles(); }
    bool severalLines() const;
    int screens() const;
    QQmlComponent *pinDialog() const { return m_pinDialog; }
    void setPinDialog(QQmlComponent *dialog);
    QQmlComponent *editor() const { return m_editor; }
    void setEditor(QQmlComponent *editor);

    // The edge of every tile for a screen of this width.
    Q_INVOKABLE qreal tileSize(qreal screenWidth) const;

    // Pressing the tile of the profile at row: enters it, or in manage mode opens its editor.
    Q_INVOKABLE void open(int row);
    // The add tile: the editor for a new profile.
    Q_INVOKABLE void add();
    Q_INVOKABLE void changeSub();
    Q_INVOKABLE void reload();

signals:
    void manageChanged();
    void busyChanged();
    void loadFailedChanged();
    void listChanged();
    void componentsChanged();

protected:
    void stateChanged() override;

private:
    QCoro::Task<void> openProfile(Profile profile);
    // The PIN the viewer typed for a locked profile; none when the dialog was cancelled.
    QCoro::Task<std::optional<QString>> askPin(Profile profile);
    QCoro::Task<void> loadProfiles();
    void edit(const std::optional<Profile> &profile);
    // 0 for a new profile.
    QCoro::Task<void> showEditor(qint64 profileId);
    void setBusy(bool busy);
    void setLoadFailed(bool failed);
    void showNotice(const QString &text);

    ProfileTileModel m_profiles;
    QPointer<QQmlComponent> m_pinDialog;
    QPointer<QQmlComponent> m_editor;
    bool m_manage = false;
    bool m_busy = false;
    bool m_loadFailed = false;
    bool m_reloadedOnce = false;
};

} // namespace zelto
