#include "sources/m3u/parser.h"

#include "sources/m3u/attributes.h"
#include "sources/m3u/sxe.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace zelto {

namespace {

constexpr Span otherGroup = "Diğer";
constexpr Span videoEndings[] = {".mp4", ".mkv", ".avi", ".mov", ".m4v", ".wmv", ".flv"};

bool isPresent(Span value)
{
    return value.data() != nullptr;
}

// The next position of c in [from, end), or end; looked up again only once passed.
const char *nextOf(char c, const char *from, const char *end)
{
    if (from == end)
        return end;
    const auto *found = static_cast<const char *>(std::memchr(from, c, end - from));
    return found ? found : end;
}

// The path of an address by the generic split of RFC 3986 (which takes any text): after the
// scheme and the authority, up to the query or the fragment.
Span pathOf(Span url)
{
    const size_t schemeEnd = findAnyOf<':', '/', '?', '#'>(url);
    if (schemeEnd != Span::npos && schemeEnd > 0 && url[schemeEnd] == ':')
        url.remove_prefix(schemeEnd + 1);
    if (url.starts_with("//")) {
        const size_t authorityEnd = findAnyOf<'/', '?', '#'>(url, 2);
        url.remove_prefix(authorityEnd == Span::npos ? url.size() : authorityEnd);
    }
    return url.substr(0, findAnyOf<'?', '#'>(url));
}

bool hasFolder(Span path, Span folder)
{
    for (size_t slash = path.find('/'); slash != Span::npos; slash = path.find('/', slash + 1)) {
        if (equalsIgnoringAsciiCase(path.substr(slash, folder.size()), folder))
            return true;
    }
    return false;
}

bool isVideo(Span path)
{
    for (Span ending : videoEndings) {
        if (endsWithIgnoringAsciiCase(path, ending))
            return true;
    }
    return false;
}

// "scheme:" as RFC 3986 spells it: a letter, then letters, digits, "+", "-" or ".".
bool hasScheme(Span line)
{
    if (line.empty() || !isAsciiLetter(line.front()))
        return false;
    for (const char c : line.substr(1)) {
        if (c == ':')
            return true;
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// Whether text holds a letter or a digit, decoded a piece at a time so that a line of any
// length costs no copy of itself.
bool holdsLetterOrDigit(Span text)
{
    constexpr size_t pieceBytes = 4096;
    QStringDecoder decoder(QStringDecoder::Utf8);
    for (size_t at = 0; at < text.size(); at += pieceBytes) {
        const QString piece =
            decoder(QByteArrayView(text.data() + at, qsizetype(std::min(pieceBytes, text.size() - at))));
        if (std::any_of(piece.cbegin(), piece.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            return true;
    }
    return false;
}

// Whether a line that is no comment can be a stream address. Playlists put section titles
// between their entries ("=====", "----- SPORTS -----"): a line without a scheme is taken only
// when it holds a letter or digit and no white space, as a bare path does.
bool canBeAddress(Span line)
{
    if (hasScheme(line))
        return true;
    for (size_t i = 0; i < line.size(); ++i) {
        if (spaceLengthAt(line.substr(i)) > 0)
            return false;
    }
    return holdsLetterOrDigit(line);
}

Kind kindOf(Span url, Span name)
{
    const Span path = pathOf(url);
    const bool video = isVideo(path);
    if (hasFolder(path, "/series/") || (video && matchSxe(name)))
        return Kind::series;
    if (video || hasFolder(path, "/movie/"))
        return Kind::movie;
    return Kind::live;
}

} // namespace

M3uParser::M3uParser(Span text)
    : m_pos(text.data()), m_end(text.data() + text.size()), m_nextLf(nextOf('\n', m_pos, m_end)),
      m_nextCr(nextOf('\r', m_pos, m_end))
{}

bool M3uParser::next(M3uRow &row)
{
    Span line;
    while (nextLine(line)) {
        if (line.empty())
            continue;
        if (line.starts_with("#EXTM3U"))
            readHeader(line);
        else if (line.starts_with("#EXTINF"))
            readInfo(line);
        else if (line.starts_with("#EXTGRP:"))
            readGroup(line);
        else if (line.front() != '#' && canBeAddress(line)) {
            makeRow(line, row);
            m_pending = {};
            return true;
        }
    }
    return false;
}

bool M3uParser::nextLine(Span &line)
{
    if (m_pos >= m_end)
        return false;
    if (m_nextLf < m_pos)
        m_nextLf = nextOf('\n', m_pos, m_end);
    if (m_nextCr < m_pos)
        m_nextCr = nextOf('\r', m_pos, m_end);
    const char *lineEnd = m_nextLf < m_nextCr ? m_nextLf : m_nextCr;
    line = trimmed(Span(m_pos, lineEnd - m_pos));
    // "\r\n" leaves an empty line between its two ends, which is skipped like any empty line.
    m_pos = lineEnd + 1;
    return true;
}

void M3uParser::readHeader(Span line)
{
    M3uAttributes attributes(line);
    M3uAttribute attribute;
    while (m_headerEpg.empty() && attributes.next(attribute)) {
        if (attribute.key == "url-tvg" || attribute.key == "x-tvg-url")
            m_headerEpg = trimmed(attribute.value.substr(0, attribute.value.find(',')));
    }
}

void M3uParser::readInfo(Span line)
{
    m_pending = {};
    M3uAttributes attributes(line);
    M3uAttribute attribute;
    while (attributes.next(attribute)) {
        const Span key = attribute.key;
        if (equalsIgnoringAsciiCase(key, "tvg-name"))
            m_pending.tvgName = attribute.value;
        else if (equalsIgnoringAsciiCase(key, "tvg-logo"))
            m_pending.logo = attribute.value;
        else if (equalsIgnoringAsciiCase(key, "group-title"))
            m_pending.group = attribute.value;
        else if (equalsIgnoringAsciiCase(key, "tvg-id"))
            m_pending.tvgId = attribute.value;
    }
    // The name follows the first comma after the last attribute, so commas inside quoted
    // values and inside the name itself both stay where they belong.
    const char *afterAttributes = attributes.lastEnd() ? attributes.lastEnd() : line.data();
    const Span tail(afterAttributes, line.data() + line.size() - afterAttributes);
    const size_t comma = tail.find(',');
    if (comma != Span::npos)
        m_pending.name = trimmed(tail.substr(comma + 1));
    else if (isPresent(m_pending.tvgName))
        m_pending.name = m_pending.tvgName;
}

void M3uParser::readGroup(Span line)
{
    if (m_pending.group.empty())
        m_pending.group = trimmed(line.substr(std::strlen("#EXTGRP:")));
}

void M3uParser::makeRow(Span url, M3uRow &row) const
{
    row.url = url;
    row.name = m_pending.name;
    if (row.name.empty())
        row.name = isPresent(m_pending.tvgName) ? m_pending.tvgName : url.substr(url.rfind('/') + 1);
    const Span group = trimmed(m_pending.group);
    row.group = group.empty() ? otherGroup : group;
    row.logo = m_pending.logo;
    row.tvgId = m_pending.tvgId;
    row.kind = kindOf(url, row.name);
}

} // namespace zelto
