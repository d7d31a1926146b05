#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class Timer;

// The keypad logic of the profile PIN dialog: up to four digits, "<" takes the last one back.
// The fourth digit ends the entry: 120 ms later, while the dialog is still open, entered() is
// sent once, and every key meanwhile is ignored. The PIN is held only here, never stored.
class PinPad : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int length READ length NOTIFY pinChanged)

public:
    static constexpr int digits = 4;
    static constexpr int closeDelayMs = 120;

    explicit PinPad(QObject *parent = nullptr);
    ~PinPad() override;

    int length() const { return int(m_pin.size()); }

    // A digit "0" to "9" or "<".
    Q_INVOKABLE void key(const QString &key);

signals:
    void pinChanged();
    void entered(const QString &pin);

private:
    QString m_pin;
    std::unique_ptr<Timer> m_closing;
};

} // namespace zelto
