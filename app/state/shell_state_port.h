#pragma once

#include <QObject>
#include <QtGlobal>

namespace zelto {

// What the shell reads of the application state: changed() after every change of the state
// (the content source, the line and the profile among them), tabRequested() when a screen
// asks for a tab.
class ShellStatePort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the current line has a content source.
    virtual bool hasCatalog() const = 0;
    // Ids of the current line and the entered profile (0 when none).
    virtual qint64 subId() const = 0;
    virtual qint64 profileId() const = 0;
    // The tab a screen asked for (0 home, 1 live, 2 movies, 3 series, 4 account), -1 for none.
    virtual int tabRequest() const = 0;
    // Sets the request back to none once the shell took it.
    virtual void clearTabRequest() = 0;

signals:
    void changed();
    void tabRequested();
};

} // namespace zelto
