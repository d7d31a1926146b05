/*
 * Rethrows the captured failure to sort it by type: an ApiException yields the service's own
 * message, and any other exception yields the translated "loading_error" text.
 */
#include "ui/widgets/failure_text.h"

#include "service/records/api_exception.h"
#include "settings/translations.h"

namespace zelto {

QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &refused) {
        return refused.message;
    } catch (...) {
        return L::t(QStringLiteral("loading_error"));
    }
}

} // namespace zelto
