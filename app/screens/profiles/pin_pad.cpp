/*
 * Builds the PIN one key at a time and, when the fourth digit arrives, hands it to entered() from
 * a single-shot timer instead of at once.
 */
#include "screens/profiles/pin_pad.h"

#include "support/clock.h"

namespace zelto {

PinPad::PinPad(QObject *parent) : QObject(parent), m_closing(makeTimer())
{
    m_closing->setSingleShot(true);
    connect(m_closing.get(), &Timer::timeout, this, [this] { emit entered(m_pin); });
}

PinPad::~PinPad() = default;

void PinPad::key(const QString &key)
{
    // A full PIN also ignores "<", so the timer's later entered() carries exactly the four digits
    // typed.
    if (m_pin.size() >= digits)
        return;
    if (key == QLatin1String("<")) {
        if (m_pin.isEmpty())
            return;
        m_pin.chop(1);
    } else if (key.size() == 1 && key.front().isDigit() && key.front().unicode() < 0x80) {
        m_pin.append(key);
    } else {
        return;
    }
    emit pinChanged();
    if (m_pin.size() == digits)
        m_closing->start(closeDelayMs);
}

} // namespace zelto
