#include "sources/xmltv/xmltv_scanner.h"

#include "sources/m3u/attributes.h"
#include "sources/xmltv/entities.h"
#include "sources/xmltv/time.h"

#include <algorithm>
#include <cstring>

namespace zelto {

namespace {

constexpr Span openTag = "<programme";
constexpr Span closeTag = "</programme>";
// The stop of a kept entry that has none until its channel's next start is known.
constexpr qint64 openStop = std::numeric_limits<qint64>::min();

// Text of the first "<tag...>text</tag>" of body, or an empty span.
Span elementText(Span body, Span openName, Span closeName)
{
    const size_t open = body.find(openName);
    if (open == Span::npos)
        return {};
    const size_t textStart = body.find('>', open + openName.size());
    if (textStart == Span::npos)
        return {};
    const size_t close = body.find(closeName, textStart + 1);
    if (close == Span::npos)
        return {};
    return body.substr(textStart + 1, close - textStart - 1);
}

// The text of the element, trimmed and with its entities decoded, added to texts.
void appendElementText(Span body, Span openName, Span closeName, M3uTexts &texts)
{
    const Span raw = trimmed(elementText(body, openName, closeName));
    if (raw.find('&') == Span::npos) {
        texts.append(raw);
        return;
    }
    thread_local std::string decoded;
    decoded.clear();
    appendEntitiesDecoded(raw, decoded);
    texts.append(decoded);
}

} // namespace

XmltvScanner::XmltvScanner(QSet<QByteArray> wanted, XmltvWindow window, size_t maxEntryBytes)
    : m_wanted(std::move(wanted)), m_window(window), m_maxEntryBytes(maxEntryBytes)
{}

size_t XmltvScanner::scan(Span text, bool final)
{
    size_t pos = 0;
    while (true) {
        if (m_skip != Skip::none) {
            if (!skipped(text, pos)) // a split end tag is looked for again with what follows
                return final ? text.size() : std::max(pos, text.size() - std::min(text.size(), closeTag.size() - 1));
            continue;
        }
        const size_t open = text.find(openTag, pos);
        if (open == Span::npos)
            return final ? text.size() : std::max(pos, text.size() - std::min(text.size(), openTag.size()));
        const size_t attributesStart = open + openTag.size();
        if (attributesStart == text.size())
            return final ? text.size() : open;
        if (isAsciiWordChar(text[attributesStart])) { // "<programmes" is another tag
            pos = attributesStart;
            continue;
        }
        const size_t attributesEnd = text.find('>', attributesStart);
        const size_t close = attributesEnd == Span::npos ? Span::npos : text.find(closeTag, attributesEnd + 1);
        if (close == Span::npos) {
            if (final)
                return text.size(); // no complete entry follows
            if (text.size() - open <= m_maxEntryBytes)
                return open; // read once the rest has come
            // Past the cap before its end came: let it go as it comes.
            m_skip = attributesEnd == Span::npos ? Skip::toStartTagEnd : Skip::toEndTag;
            pos = attributesEnd == Span::npos ? attributesStart : attributesEnd + 1;
            continue;
        }
        const size_t end = close + closeTag.size();
        if (end - open <= m_maxEntryBytes)
            readEntry(text.substr(attributesStart, attributesEnd - attributesStart),
                      text.substr(attributesEnd + 1, close - attributesEnd - 1));
        pos = end;
    }
}

bool XmltvScanner::skipped(Span text, size_t &pos)
{
    if (m_skip == Skip::toStartTagEnd) {
        const size_t tagEnd = text.find('>', pos);
        if (tagEnd == Span::npos)
            return false;
        m_skip = Skip::toEndTag;
        pos = tagEnd + 1; // the end tag is looked for after the start tag, as in an entry read whole
    }
    const size_t close = text.find(closeTag, pos);
    if (close == Span::npos)
        return false;
    m_skip = Skip::none;
    pos = close + closeTag.size();
    return true;
}

void XmltvScanner::readEntry(Span attributes, Span body)
{
    Span channel, start, stop;
    M3uAttributes reader(attributes);
    M3uAttribute attribute;
    while (reader.next(attribute)) {
        if (attribute.key == "channel")
            channel = attribute.value;
        else if (attribute.key == "start")
            start = attribute.value;
        else if (attribute.key == "stop")
            stop = attribute.value;
    }
    if (channel.empty())
        return;
    Channel *kept = channelOf(channel);
    if (!kept)
        return;
    const bool open = stop.data() == nullptr; // no stop attribute at all
    const auto startMs = readXmltvTime(start);
    const auto stopMs = open ? std::optional<qint64>(openStop) : readXmltvTime(stop);
    if (!startMs || !stopMs)
        return;
    if (*startMs > m_window.toMs) {
        kept->firstStartAfter = std::min(kept->firstStartAfter, *startMs);
        return;
    }
    if (!open && *stopMs < m_window.fromMs) {
        kept->lastStartBefore = std::max(kept->lastStartBefore, *startMs);
        return;
    }
    if (kept->entries.size() == channelEntryCap)
        return;
    kept->hasOpenEntries = kept->hasOpenEntries || open;
    kept->entries.push_back({*startMs, *stopMs, quint32(m_texts.size() / 2)});
    appendElementText(body, "<title", "</title>", m_texts);
    appendElementText(body, "<desc", "</desc>", m_texts);
}

XmltvScanner::Channel *XmltvScanner::channelOf(Span id)
{
    if (m_hasLast && id == m_lastChannel)
        return m_lastKept;
    m_lastChannel.assign(id);
    m_hasLast = true;
    const bool wanted =
        m_wanted.isEmpty() || m_wanted.contains(QByteArray::fromRawData(id.data(), qsizetype(id.size())));
    m_lastKept = wanted ? &m_byChannel[m_lastChannel] : nullptr;
    return m_lastKept;
}

// Each entry without a stop ends at the next start of its channel (in start order), and is left
// out when that is before the window or when it has no next entry.
void XmltvScanner::endOpenEntries(Channel &channel) const
{
    auto &entries = channel.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        XmltvGuide::Entry &entry = entries[i];
        if (entry.stopMs != openStop || channel.lastStartBefore > entry.startMs)
            continue; // an entry that ended before the window starts before this one's end
        const qint64 next = i + 1 < entries.size() ? entries[i + 1].startMs : channel.firstStartAfter;
        if (next != std::numeric_limits<qint64>::max() && next >= m_window.fromMs)
            entry.stopMs = next;
    }
    std::erase_if(entries, [](const XmltvGuide::Entry &entry) { return entry.stopMs == openStop; });
}

XmltvGuide XmltvScanner::takeGuide()
{
    XmltvGuide::Channels channels;
    channels.reserve(qsizetype(m_byChannel.size()));
    for (auto &[id, channel] : m_byChannel) {
        auto &entries = channel.entries;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const XmltvGuide::Entry &a, const XmltvGuide::Entry &b) { return a.startMs < b.startMs; });
        if (channel.hasOpenEntries)
            endOpenEntries(channel);
        if (!entries.empty())
            channels.insert(toText(id), std::move(entries));
    }
    m_byChannel.clear();
    m_hasLast = false;
    return XmltvGuide(std::move(channels), std::move(m_texts));
}

} // namespace zelto
