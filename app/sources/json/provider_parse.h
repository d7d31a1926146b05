#pragma once

#include "sources/json/provider_document.h"

#include <QByteArray>

namespace zelto {

// Parses one JSON text into a document as provider answers must be read: UTF-8 checked and
// repaired only when invalid (malformed sequences become U+FFFD), whole numbers wider than 64
// bits read as real numbers, a lone surrogate escape in a text ("\ud83d" without its pair) as
// U+FFFD. A text that is no JSON, holds a number beyond the range of a double or nests deeper
// than maxDepth throws std::runtime_error.
class ProviderParse
{
public:
    // Levels of lists and objects an answer may nest, counted from its root.
    static constexpr int maxDepth = 1024;

    static void into(ProviderDocument &document, const QByteArray &text, int depth = maxDepth);
    // The text with malformed UTF-8 sequences replaced by U+FFFD.
    static QByteArray repairedUtf8(const QByteArray &text);

private:
    static void repairedInto(ProviderDocument &document, const QByteArray &text, int depth);
    // False when the text is no valid UTF-8; std::range_error for a number beyond 64 bits.
    static bool utf8Into(ProviderDocument &document, const QByteArray &text, int depth);
};

} // namespace zelto
