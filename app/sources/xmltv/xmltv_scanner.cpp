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

XmltvScanner::XmltvScanner(QSet<QByteArray> wanted, XmltvWindow window) : m_wanted(std::move(wanted)), m_window(window)
{}

size_t XmltvScanner::scan(Span text, bool final)
{
    size_t pos = 0;
    while (true) {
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
        if (close == Span::npos)
            return final ? text.size() : open; // no complete entry follows (yet)
        readEntry(text.substr(attributesStart, attributesEnd - attributesStart),
                  text.substr(attributesEnd + 1, close - attributesEnd - 1));
        pos = close + closeTag.size();
    }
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
    Entries *entries = entriesOf(channel);
    if (!entries)
        return;
    const auto startMs = readXmltvTime(start);
    const auto stopMs = readXmltvTime(stop);
    if (!startMs || !stopMs || *stopMs < m_window.fromMs || *startMs > m_window.toMs)
        return;
    entries->push_back({*startMs, *stopMs, quint32(m_texts.size() / 2)});
    appendElementText(body, "<title", "</title>", m_texts);
    appendElementText(body, "<desc", "</desc>", m_texts);
}

XmltvScanner::Entries *XmltvScanner::entriesOf(Span channel)
{
    if (m_hasLast && channel == m_lastChannel)
        return m_lastEntries;
    m_lastChannel.assign(channel);
    m_hasLast = true;
    const bool wanted =
        m_wanted.isEmpty() || m_wanted.contains(QByteArray::fromRawData(channel.data(), qsizetype(channel.size())));
    m_lastEntries = wanted ? &m_byChannel[m_lastChannel] : nullptr;
    return m_lastEntries;
}

XmltvGuide XmltvScanner::takeGuide()
{
    XmltvGuide::Channels channels;
    channels.reserve(qsizetype(m_byChannel.size()));
    for (auto &[channel, entries] : m_byChannel) {
        if (entries.empty())
            continue;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const XmltvGuide::Entry &a, const XmltvGuide::Entry &b) { return a.startMs < b.startMs; });
        channels.insert(toText(channel), std::move(entries));
    }
    m_byChannel.clear();
    m_hasLast = false;
    return XmltvGuide(std::move(channels), std::move(m_texts));
}

} // namespace zelto
