#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zelto {

class EndCredits;
class KeySeek;
class PlayerControlsState;
class PlayerDialogs;
class PlayerSession;
class PlayerZapping;

// Which part of the player holds the keys: the one rule that PlayerScreen.qml binds the focus
// to. What covers the rest wins, in this order: an open dialog, a side list, the error panel,
// the next-episode countdown; under them the part chosen last, by the player (the controls when
// a poke asks for them, the credits pill as it comes on a television, the root when the
// controls hide or a side list closes) or by the viewer, whose moves the views report.
class PlayerKeyOwner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the player's own")
    Q_PROPERTY(Part owner READ owner NOTIFY ownerChanged)

public:
    enum class Part { Root, Controls, Credits, StartOver, Countdown, ErrorPanel, SideList, Dialog };
    Q_ENUM(Part)

    PlayerKeyOwner(const PlayerSession &session, const PlayerControlsState &controls, const KeySeek &keySeek,
                   const PlayerZapping &zapping, const EndCredits &credits, const PlayerDialogs &dialogs,
                   QObject *parent = nullptr);

    Part owner() const { return m_owner; }

    // The keys came to part (the viewer moved them, or the focus kit handed them on).
    Q_INVOKABLE void took(zelto::PlayerKeyOwner::Part part);

signals:
    void ownerChanged();

private:
    bool isOverlay(Part part) const;
    void choose(Part part);
    // A pill over the picture went while it held the keys.
    void pillGone(Part pill);
    void onCredits();
    void update();

    const PlayerSession &m_session;
    const PlayerControlsState &m_controls;
    const KeySeek &m_keySeek;
    const PlayerZapping &m_zapping;
    const EndCredits &m_credits;
    const PlayerDialogs &m_dialogs;
    Part m_chosen = Part::Root;
    Part m_owner = Part::Root;
    bool m_listOpen = false;
    bool m_counting = false;
};

} // namespace zelto
