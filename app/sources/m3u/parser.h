#pragma once

#include "sources/item.h"
#include "sources/m3u/span.h"

namespace zelto {

// One stream address of a playlist with what the lines before it said about it. The spans
// point into the playlist bytes.
struct M3uRow {
    Kind kind = Kind::live;
    Span name;
    Span logo;
    Span group; // trimmed, never empty
    Span url;
    Span tvgId;
};

// Reads an extended M3U playlist row by row, in one pass over its bytes: lines end at "\n",
// "\r\n" or "\r"; "#EXTM3U" lines may name the guide, "#EXTINF" and "#EXTGRP" lines describe
// the next address, other "#" lines are ignored and so are section titles (a line without a
// scheme that holds white space or no letter or digit); every other line is an address.
class M3uParser
{
public:
    explicit M3uParser(Span text);

    // The next row, false at the end of the playlist.
    bool next(M3uRow &row);
    // The guide address of the header; complete once next() gave false.
    Span headerEpg() const { return m_headerEpg; }

private:
    // Attributes of the "#EXTINF" line waiting for its address; a span with no data is absent.
    struct Pending {
        Span name;
        Span tvgName;
        Span logo;
        Span group;
        Span tvgId;
    };

    bool nextLine(Span &line);
    void readHeader(Span line);
    void readInfo(Span line);
    void readGroup(Span line);
    void makeRow(Span url, M3uRow &row) const;

    const char *m_pos;
    const char *m_end;
    const char *m_nextLf;
    const char *m_nextCr;
    Pending m_pending;
    Span m_headerEpg;
};

} // namespace zelto
