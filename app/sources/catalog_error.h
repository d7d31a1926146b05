#pragma once

#include <QString>
#include <stdexcept>

namespace zelto {

// A failure of a content source: "HTTP <status>" for a bad answer, or a source's own text. The
// text never carries an address (provider addresses hold user names and passwords).
class CatalogError : public std::runtime_error
{
public:
    explicit CatalogError(const QString &message);
    static CatalogError httpStatus(int status);
};

} // namespace zelto
