#pragma once

#include "ui/root/app_state_reader.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// What the root view shows: the splash until the state is ready, the sign-in screen without
// a session, then the line picker, the profile chooser or the shell of the entered profile.
// The base is named in full: QML's type registration finds it only so.
class RootRouter : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Route route READ route NOTIFY routeChanged)
    // "subs", "who" or "p" and the profile id; empty for the splash and the sign-in screen.
    Q_PROPERTY(QString key READ key NOTIFY routeChanged)
    // Whether the last change is shown with the cross-fade: only between two keyed views.
    Q_PROPERTY(bool crossFade READ crossFade NOTIFY routeChanged)

public:
    // Capitalised, as QML reads enumerators.
    enum class Route { Splash, SignIn, SubPick, Profiles, Shell };
    Q_ENUM(Route)

    struct Choice {
        Route route = Route::Splash;
        QString key;
        bool operator==(const Choice &) const = default;
    };

    using AppStateReader::AppStateReader;

    static Choice choose(const AppState &state);

    Route route() const { return m_choice.route; }
    const QString &key() const { return m_choice.key; }
    bool crossFade() const { return m_crossFade; }

signals:
    void routeChanged();

protected:
    void stateChanged() override;

private:
    // Pages above the shell belong to it: they close when the shell goes or is built anew.
    void closePagesAbove() const;

    Choice m_choice;
    bool m_crossFade = false;
};

} // namespace zelto
