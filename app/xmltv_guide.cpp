/*
 * Answers lookups over a guide that is already split by channel and sorted by start.
 */
#include "xmltv_guide.h"

namespace zelto {

QList<XmltvProgramme> XmltvGuide::upcoming(const QString &channel, qint64 nowMs, int limit) const
{
    QList<XmltvProgramme> found;
    const auto entries = m_channels.constFind(channel);
    if (entries == m_channels.constEnd())
        return found;
    for (const XmltvProgramme &entry : *entries) {
        // A limit of 0 gives nothing; a negative limit never matches the size, so every upcoming
        // entry is kept.
        if (found.size() == limit)
            break;
        // The test is on stop, so a programme still running counts: at 10:00, an entry from 09:30
        // to 10:30 is kept.
        if (entry.stopMs > nowMs)
            found.append(entry);
    }
    return found;
}

qsizetype XmltvGuide::entryCount() const
{
    qsizetype count = 0;
    for (const auto &entries : m_channels)
        count += entries.size();
    return count;
}

} // namespace zelto
