#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

class Updater;

// The logic of the update card that covers the whole app while the process's updater offers
// a release: what the card shows, the postponement (for this run, per build; a forced release
// cannot be postponed), the update button and the card's keys.
class UpdateGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool forced READ forced NOTIFY changed)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)

public:
    // What the card does with a key down.
    enum class KeyAnswer { Pass, Take, FocusUpdate };
    Q_ENUM(KeyAnswer)

    explicit UpdateGate(QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    bool forced() const;
    // "1.2.10 → 1.3.0 · 5.2 MB"
    QString versionLine() const;
    QString notes() const;
    QString error() const { return m_error; }
    bool downloading() const;
    double progress() const;
    // "Opening the installer…" once started, else "Downloading %42".
    QString progressText() const;

    // The "later" button.
    Q_INVOKABLE void postpone();
    // The update button: installs the release; a failure shows as the error.
    Q_INVOKABLE void update();
    // A KeyAnswer; focusInside: something inside the card has the focus.
    Q_INVOKABLE int keyDown(int key, bool focusInside);

signals:
    void changed();

private:
    void refresh();
    QCoro::Task<void> install();

    QPointer<Updater> m_updater;
    qint64 m_dismissedBuild = 0;
    QString m_error;
    bool m_shown = false;
};

} // namespace zelto
