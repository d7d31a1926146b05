/*
 * Picks the running and the following programme from a channel's guide list, measures how far the
 * running one has got, and formats times as hours and minutes.
 */
#include "screens/channels/now_next.h"

#include <algorithm>

namespace zelto {

NowNext NowNext::at(const QList<Programme> &programmes, const QDateTime &t)
{
    NowNext pair;
    const auto running = std::find_if(programmes.cbegin(), programmes.cend(),
                                      [&t](const Programme &p) { return p.start < t && p.stop > t; });
    if (running != programmes.cend())
        pair.now = *running;
    // next is searched from now's stop, so a programme overlapping now is passed over: with now at
    // 20:00–21:00, an entry at 20:30 is skipped for one at 21:00.
    const QDateTime after = pair.now ? pair.now->stop : t;
    const auto coming =
        std::find_if(programmes.cbegin(), programmes.cend(), [&after](const Programme &p) { return p.start >= after; });
    if (coming != programmes.cend())
        pair.next = *coming;
    return pair;
}

double NowNext::progressAt(const QDateTime &t) const
{
    if (!now)
        return 0;
    const qint64 elapsed = (t.toMSecsSinceEpoch() - now->start.toMSecsSinceEpoch()) / 1000;
    // A zero-length programme counts as 1 s so the division never fails; 15 minutes into an hour
    // gives 900 / 3600 = 0.25.
    const qint64 length = std::max<qint64>(1, (now->stop.toMSecsSinceEpoch() - now->start.toMSecsSinceEpoch()) / 1000);
    return std::clamp(double(elapsed) / double(length), 0.0, 1.0);
}

QString hm(const QDateTime &time)
{
    const QTime clock = time.time();
    return QStringLiteral("%1:%2")
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace zelto
