#pragma once

#include "screens/browse/preview_player.h"
#include "sources/item.h"
#include "ui/widgets/item_in_view.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class AppState;
class ItemListModel;
class MpvPlayer;
class Timer;

// The browse tab's banner: one page per entry, turning every 9 s while it is seen and the focus
// is elsewhere, the arrows stepping through the pages from its buttons, and the preview clip of
// the current page on a player of its own. It moves only while it is seen: its tab shown, some
// of it scrolled into view, its page the navigator's current one, the application active; the
// 900 ms tick follows what it cannot be told of (a page over it), and starts and stops the clip.
class HeroState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("playback/mpv/mpv_player.h")
    Q_MOC_INCLUDE("state/item_list_model.h")
    Q_PROPERTY(zelto::ItemListModel *entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int clipIndex READ clipIndex NOTIFY clipChanged)
    Q_PROPERTY(bool clipShown READ clipShown NOTIFY clipChanged)
    Q_PROPERTY(bool sound READ sound NOTIFY soundChanged)
    Q_PROPERTY(zelto::MpvPlayer *previewPlayer READ previewPlayer NOTIFY previewPlayerChanged)
    Q_PROPERTY(bool interacting READ interacting WRITE setInteracting NOTIFY interactingChanged)
    // The banner's part of the view is shown (its tab is the current one).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The banner can be seen now: its picture zooms and it turns only then.
    Q_PROPERTY(bool seen READ seen NOTIFY seenChanged)
    // The pager, whose current page's watch button takes the focus after a step by key.
    Q_PROPERTY(QQuickItem *pager READ pager WRITE setPager NOTIFY pagerChanged)
    // The kind pill's words in capitals: "FILM" and "SHOW" in the current language.
    Q_PROPERTY(QString movieLabel READ movieLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString showLabel READ showLabel NOTIFY labelsChanged)

public:
    static constexpr int turnEveryMs = 9000;
    static constexpr int clipTickMs = 900;
    static constexpr int turnMs = 700;
    static constexpr int stepMs = 380;

    explicit HeroState(QObject *parent = nullptr);
    ~HeroState() override;

    ItemListModel *entries() const { return m_entries; }
    void setEntries(ItemListModel *entries);
    int page() const { return m_page; }
    int count() const;
    int clipIndex() const { return m_clipIndex; }
    bool clipShown() const { return m_clipShown; }
    bool sound() const { return m_sound; }
    MpvPlayer *previewPlayer() const { return m_player ? m_player->player() : nullptr; }
    bool interacting() const { return m_interacting; }
    void setInteracting(bool interacting);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QQuickItem *pager() const { return m_pager; }
    void setPager(QQuickItem *pager);
    QString movieLabel() const;
    QString showLabel() const;

    // The view has drawn its first frame: the clip of the first page may start.
    Q_INVOKABLE void start();
    // A key pressed inside the banner with the focus on "watch", "details", "sound" or elsewhere
    // (""); true when it stepped to another page.
    Q_INVOKABLE bool key(int key, bool autoRepeat, const QString &focused);
    // The viewer swiped to page.
    Q_INVOKABLE void swipedTo(int page);
    // Opens the title of a page over the page that from lies on.
    Q_INVOKABLE void open(int page, QQuickItem *from);
    // Preview sound for this banner only; the setting stays.
    Q_INVOKABLE void toggleSound();

    bool seen() const { return m_seen; }
    // Starts, keeps or stops the current page's clip as the banner is seen and previews are on.
    void syncClip();

signals:
    void entriesChanged();
    void pageChanged();
    void clipChanged();
    void soundChanged();
    void previewPlayerChanged();
    void interactingChanged();
    void shownChanged();
    void seenChanged();
    void pagerChanged();
    void labelsChanged();
    // The pager is to scroll to page over durationMs, easing out (a step) or in and out (a turn).
    void scrollRequested(int page, int durationMs, bool step);

private:
    bool computeSeen() const;
    // Takes up whether the banner is seen, and starts or stops the clip as that changed.
    void refreshSeen();
    void turn();
    void show(int page, int durationMs, bool step);
    void clampPage();
    void stopClip();
    QCoro::Task<void> startClip(int page, Item entry);
    void makePlayer();
    void onPicture();
    void focusWatchAfterFrame();
    void followLifecycle(AppState *state);

    QPointer<ItemListModel> m_entries;
    std::unique_ptr<Timer> m_rotation;
    std::unique_ptr<Timer> m_clipTick;
    std::unique_ptr<PreviewPlayer> m_player;
    QPointer<QQuickItem> m_pager;
    ItemInView m_inView;
    QList<QMetaObject::Connection> m_entryWatch;
    int m_page = 0;
    int m_clipIndex = -1;
    bool m_clipShown = false;
    bool m_resumed = true;
    bool m_interacting = false;
    bool m_shown = false;
    bool m_seen = false;
    bool m_started = false;
    bool m_sound;
};

} // namespace zelto
