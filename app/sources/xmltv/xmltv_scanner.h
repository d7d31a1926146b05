#pragma once

#include "sources/m3u/span.h"
#include "sources/xmltv/xmltv_guide.h"

#include <QByteArray>
#include <QSet>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelto {

// The span of time whose entries a guide keeps, in ms since the epoch.
struct XmltvWindow {
    qint64 fromMs = 0;
    qint64 toMs = 0;
};

// Reads the "<programme ...>...</programme>" entries of a guide one by one, without parsing
// the document as XML: whatever lies between entries, a stray "&" or a broken tag elsewhere
// costs nothing but that entry. Keeps the entries of the wanted channels (all channels when
// none are named) that overlap the window.
class XmltvScanner
{
public:
    XmltvScanner(QSet<QByteArray> wanted, XmltvWindow window);

    // Reads the complete entries of text and returns how many of its bytes are done with; the
    // rest must be given again, with more after it. With final, all of text is done with.
    size_t scan(Span text, bool final);
    // The kept entries, each channel's sorted by start.
    XmltvGuide takeGuide();

private:
    using Entries = std::vector<XmltvGuide::Entry>;

    void readEntry(Span attributes, Span body);
    Entries *entriesOf(Span channel);

    QSet<QByteArray> m_wanted;
    XmltvWindow m_window;
    std::unordered_map<std::string, Entries> m_byChannel;
    M3uTexts m_texts; // titles and descriptions, decoded, in pairs
    // Guides list a channel's entries together: the last channel's answer is kept at hand.
    std::string m_lastChannel;
    Entries *m_lastEntries = nullptr;
    bool m_hasLast = false;
};

} // namespace zelto
