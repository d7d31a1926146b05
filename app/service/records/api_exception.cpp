/*
 * Builds the service-call failure and passes the viewer message to std::runtime_error too, so
 * what() returns it.
 */
#include "service/records/api_exception.h"

namespace zelto {

ApiException::ApiException(QString error, QString message, int status)
    : std::runtime_error(message.toStdString()), error(std::move(error)), message(std::move(message)), status(status)
{}

} // namespace zelto
