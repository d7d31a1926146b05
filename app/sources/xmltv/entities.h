#pragma once

#include "sources/m3u/span.h"

#include <string>

namespace zelto {

// Appends raw to out with the five predefined entities decoded, each once ("&amp;lt;" gives
// "&lt;"); numeric references, other entities and CDATA stay as written.
void appendEntitiesDecoded(Span raw, std::string &out);

} // namespace zelto
