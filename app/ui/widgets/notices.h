#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class Timer;

// The app's notice area: short messages shown one at a time at the bottom of the screen, each
// for its own time, in the order they were asked for.
class Notices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    static constexpr int defaultMs = 4000;

    explicit Notices(QObject *parent = nullptr);
    ~Notices() override;

    // The notices of the engine that made member.
    static Notices *of(const QObject *member);

    QString text() const { return m_text; }
    bool shown() const { return m_shown; }

    Q_INVOKABLE void show(const QString &text, int durationMs = defaultMs);
    // Ends the notice on screen at once; the next one follows.
    Q_INVOKABLE void hideCurrent();

signals:
    void changed();

private:
    struct Notice {
        QString text;
        int durationMs;
    };

    void showNext();

    QQueue<Notice> m_waiting;
    QString m_text;
    bool m_shown = false;
    std::unique_ptr<Timer> m_timer;
};

} // namespace zelto
