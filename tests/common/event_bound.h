#pragma once

namespace zelto::testing {

// How long a test waits for what it expects before it fails. Generous, since the suite also
// runs on loaded machines of two cores under the sanitizers; a passing test waits only as long
// as the event takes.
inline constexpr int eventBoundMs = 30000;

} // namespace zelto::testing
