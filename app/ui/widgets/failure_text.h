#pragma once

#include <QString>
#include <exception>

namespace zelto {

// What a notice says about a failed service call: the service's own message when it refused,
// else the general "could not load" text.
QString failureText(std::exception_ptr failure);

} // namespace zelto
