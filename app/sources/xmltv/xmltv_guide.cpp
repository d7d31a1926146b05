/*
 * Answers queries on a kept guide. Each channel's entries are sorted by start and hold an index
 * into one block of texts, and programmeOf turns an entry into QStrings only when it is asked for.
 */
#include "sources/xmltv/xmltv_guide.h"

namespace zelto {

QList<XmltvProgramme> XmltvGuide::upcoming(const QString &channel, qint64 nowMs, int limit) const
{
    QList<XmltvProgramme> found;
    const auto entries = m_channels.constFind(channel);
    if (entries == m_channels.constEnd())
        return found;
    for (const Entry &entry : *entries) {
        // The check comes before each append, so a limit of 0 gives an empty list.
        if (found.size() == limit)
            break;
        // The entries are sorted by start, not by stop, so every entry is tested. One that started
        // before nowMs but stops after it still counts.
        if (entry.stopMs > nowMs)
            found.append(programmeOf(entry));
    }
    return found;
}

QList<XmltvProgramme> XmltvGuide::entriesOf(const QString &channel) const
{
    QList<XmltvProgramme> found;
    for (const Entry &entry : m_channels.value(channel))
        found.append(programmeOf(entry));
    return found;
}

qsizetype XmltvGuide::entryCount() const
{
    qsizetype count = 0;
    for (const auto &entries : m_channels)
        count += qsizetype(entries.size());
    return count;
}

XmltvProgramme XmltvGuide::programmeOf(const Entry &entry) const
{
    return {m_texts.textAt(2 * size_t(entry.text)), m_texts.textAt(2 * size_t(entry.text) + 1), entry.startMs,
            entry.stopMs};
}

} // namespace zelto
