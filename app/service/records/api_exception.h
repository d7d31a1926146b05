#pragma once

#include <QString>
#include <stdexcept>

namespace zelto {

// The failure of a service call. The message is the service's text (or one of ours) and is
// shown to the viewer as plain text.
class ApiException : public std::runtime_error
{
public:
    ApiException(QString error, QString message, int status);

    QString error;   // the service's code, or "bad_response", "limit", "no_service"
    QString message; // for the viewer
    int status;      // the HTTP status of the reply
};

} // namespace zelto
