#pragma once

#include "screens/banner/banner_state.h"
#include "screens/browse/preview_player.h"
#include "sources/item.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class AppState;
class ItemListModel;
class MpvPlayer;
class Timer;

// The browse tab's banner: one page per entry, turning every 9 s, the arrows stepping through
// the pages from its buttons, and the preview clip of the current page on a player of its own.
// Seen takes in the application being active and the view having drawn its first frame too;
// the 900 ms tick follows what it cannot be told of (a page over it), and starts and stops the
// clip.
class HeroState : public zelto::BannerState
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("playback/mpv/mpv_player.h")
    Q_MOC_INCLUDE("state/item_list_model.h")
    Q_PROPERTY(zelto::ItemListModel *entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(int clipIndex READ clipIndex NOTIFY clipChanged)
    Q_PROPERTY(bool clipShown READ clipShown NOTIFY clipChanged)
    Q_PROPERTY(bool sound READ sound NOTIFY soundChanged)
    Q_PROPERTY(zelto::MpvPlayer *previewPlayer READ previewPlayer NOTIFY previewPlayerChanged)
    // The kind pill's words in capitals: "FILM" and "SHOW" in the current language.
    Q_PROPERTY(QString movieLabel READ movieLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString showLabel READ showLabel NOTIFY labelsChanged)

public:
    static constexpr int turnEveryMs = 9000;
    static constexpr int clipTickMs = 900;

    explicit HeroState(QObject *parent = nullptr);
    ~HeroState() override;

    ItemListModel *entries() const { return m_entries; }
    void setEntries(ItemListModel *entries);
    int count() const override;
    int clipIndex() const { return m_clipIndex; }
    bool clipShown() const { return m_clipShown; }
    bool sound() const { return m_sound; }
    MpvPlayer *previewPlayer() const { return m_player ? m_player->player() : nullptr; }
    QString movieLabel() const;
    QString showLabel() const;

    // The view has drawn its first frame: the clip of the first page may start.
    Q_INVOKABLE void start();
    // A key pressed inside the banner with the focus on "watch", "details", "sound" or elsewhere
    // (""); true when it stepped to another page.
    Q_INVOKABLE bool key(int key, bool autoRepeat, const QString &focused);
    // Opens the title of a page over the page that from lies on.
    Q_INVOKABLE void open(int page, QQuickItem *from);
    // Preview sound for this banner only; the setting stays.
    Q_INVOKABLE void toggleSound();

    // Starts, keeps or stops the current page's clip as the banner is seen and previews are on.
    void syncClip();

signals:
    void entriesChanged();
    void clipChanged();
    void soundChanged();
    void previewPlayerChanged();
    void labelsChanged();

protected:
    bool computeSeen() const override;
    void onSeenChanged() override { syncClip(); }
    void onPageShown() override { syncClip(); }

private:
    void stopClip();
    QCoro::Task<void> startClip(int page, Item entry);
    void makePlayer();
    void onPicture();
    void followLifecycle(AppState *state);

    QPointer<ItemListModel> m_entries;
    std::unique_ptr<Timer> m_clipTick;
    std::unique_ptr<PreviewPlayer> m_player;
    QList<QMetaObject::Connection> m_entryWatch;
    int m_clipIndex = -1;
    bool m_clipShown = false;
    bool m_resumed = true;
    bool m_started = false;
    bool m_sound;
};

} // namespace zelto
