#pragma once

#include <QUrl>

namespace zelto {

// Opens an address in the system browser; only http and https are accepted.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual bool open(const QUrl &url) = 0;
};

} // namespace zelto
