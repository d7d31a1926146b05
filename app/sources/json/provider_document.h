#pragma once

#include <simdjson.h>

namespace zelto {

// The parsed form behind ProviderValue; only the JSON decoder's own files see it.
struct ProviderDocument {
    simdjson::dom::document document;
    simdjson::dom::element root;
};

} // namespace zelto
