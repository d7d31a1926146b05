#pragma once

#include "sources/m3u/texts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace zelto {

// One guide entry; times in ms since the epoch (UTC).
struct XmltvProgramme {
    QString title;
    QString description;
    qint64 startMs = 0;
    qint64 stopMs = 0;
};

// The part of a guide that was kept: each channel's entries sorted by start. The texts stay
// UTF-8 in one block and become QStrings only for the entries asked for.
class XmltvGuide
{
public:
    // A kept entry; its title and description are texts 2 * text and 2 * text + 1.
    struct Entry {
        qint64 startMs;
        qint64 stopMs;
        quint32 text;
    };
    using Channels = QHash<QString, std::vector<Entry>>;

    XmltvGuide() = default;
    XmltvGuide(Channels channels, M3uTexts texts) : m_channels(std::move(channels)), m_texts(std::move(texts)) {}

    // The channel's first `limit` entries whose stop is after nowMs, in start order.
    QList<XmltvProgramme> upcoming(const QString &channel, qint64 nowMs, int limit) const;
    // Every kept entry of the channel, in start order.
    QList<XmltvProgramme> entriesOf(const QString &channel) const;
    QStringList channelIds() const { return m_channels.keys(); }
    qsizetype entryCount() const;

private:
    XmltvProgramme programmeOf(const Entry &entry) const;

    Channels m_channels;
    M3uTexts m_texts;
};

} // namespace zelto
