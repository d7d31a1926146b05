/*
 * Queues notices and shows them one at a time. show enqueues and puts the head up at once when
 * nothing is shown. The single-shot timer calls hideCurrent, which moves on to the next notice or
 * signals that the area is empty.
 */
#include "ui/widgets/notices.h"

#include "support/clock.h"
#include "ui/engine_singleton.h"

namespace zelto {

Notices::Notices(QObject *parent) : QObject(parent), m_timer(makeTimer())
{
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &Timer::timeout, this, &Notices::hideCurrent);
}

Notices::~Notices() = default;

Notices *Notices::of(const QObject *member)
{
    return engineSingleton<Notices>(member, "Notices");
}

void Notices::show(const QString &text, int durationMs)
{
    m_waiting.enqueue({text, durationMs});
    if (!m_shown)
        showNext();
}

void Notices::hideCurrent()
{
    m_timer->stop();
    // The last text stays in place after hiding; only shown turns false.
    m_shown = false;
    if (!m_waiting.isEmpty())
        showNext();
    else
        emit changed();
}

void Notices::showNext()
{
    const Notice next = m_waiting.dequeue();
    m_text = next.text;
    m_shown = true;
    m_timer->start(next.durationMs);
    emit changed();
}

} // namespace zelto
