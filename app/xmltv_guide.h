#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace zelto {

// One kept guide entry; times in ms since the epoch (UTC).
struct XmltvProgramme {
    QString title;
    QString description;
    qint64 startMs = 0;
    qint64 stopMs = 0;
};

// The part of a guide that was kept: each channel's entries sorted by start.
class XmltvGuide
{
public:
    using Channels = QHash<QString, QList<XmltvProgramme>>;

    XmltvGuide() = default;
    explicit XmltvGuide(Channels channels) : m_channels(std::move(channels)) {}

    // The channel's first `limit` entries whose stop is after nowMs, in start order.
    QList<XmltvProgramme> upcoming(const QString &channel, qint64 nowMs, int limit) const;
    const Channels &channels() const { return m_channels; }
    qsizetype entryCount() const;

private:
    Channels m_channels;
};

} // namespace zelto
