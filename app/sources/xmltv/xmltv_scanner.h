#pragma once

#include "sources/m3u/span.h"
#include "sources/xmltv/xmltv_guide.h"

#include <QByteArray>
#include <QSet>
#include <limits>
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
// none are named) that overlap the window. An entry without a stop (XMLTV makes it optional)
// ends where the next entry of its channel starts; the last one of a channel is left out.
// An entry longer than the entry cap is skipped and the reading goes on after it, so that one
// that never ends holds no more than the cap; a channel keeps at most channelEntryCap entries,
// the first ones read, so that a guide of millions of tiny entries holds no more than that.
class XmltvScanner
{
public:
    // A week's description many times over: only a broken or hostile guide has a longer entry.
    static constexpr size_t entryCap = 1 << 20;
    // An entry every half minute of the window a source asks for: real guides keep a few
    // hundred a channel in it.
    static constexpr size_t channelEntryCap = 2000;

    XmltvScanner(QSet<QByteArray> wanted, XmltvWindow window, size_t maxEntryBytes = entryCap);

    // Reads the complete entries of text and returns how many of its bytes are done with; the
    // rest must be given again, with more after it. With final, all of text is done with.
    size_t scan(Span text, bool final);
    // The kept entries, each channel's sorted by start.
    XmltvGuide takeGuide();

private:
    // A channel's kept entries, and of those left out by the window the starts that can end an
    // entry without a stop: the latest of the ones that ended before the window, the earliest
    // of the ones that start after it.
    struct Channel {
        std::vector<XmltvGuide::Entry> entries;
        qint64 lastStartBefore = std::numeric_limits<qint64>::min();
        qint64 firstStartAfter = std::numeric_limits<qint64>::max();
        bool hasOpenEntries = false;
    };

    // How far the skipping of an entry past the cap has come.
    enum class Skip { none, toStartTagEnd, toEndTag };

    // Moves pos on through the entry being skipped; true once past its end.
    bool skipped(Span text, size_t &pos);
    void readEntry(Span attributes, Span body);
    Channel *channelOf(Span id);
    void endOpenEntries(Channel &channel) const;

    QSet<QByteArray> m_wanted;
    XmltvWindow m_window;
    size_t m_maxEntryBytes;
    Skip m_skip = Skip::none;
    std::unordered_map<std::string, Channel> m_byChannel;
    M3uTexts m_texts; // titles and descriptions, decoded, in pairs
    // Guides list a channel's entries together: the last channel's answer is kept at hand.
    std::string m_lastChannel;
    Channel *m_lastKept = nullptr;
    bool m_hasLast = false;
};

} // namespace zelto
