/*
 * Turns a provider body into a ProviderValue. A body above limits.wholeBytes is first offered to
 * ProviderWindows to be read where it lies. Otherwise, or when that gives no root, the body is
 * parsed whole into a new shared document.
 */
#include "sources/json/provider_json.h"

#include "sources/json/provider_document.h"
#include "sources/json/provider_parse.h"
#include "sources/json/provider_windows.h"

namespace zelto {

QByteArray ProviderJson::repairedUtf8(const QByteArray &body)
{
    return ProviderParse::repairedUtf8(body);
}

ProviderValue ProviderJson::parse(const QByteArray &body, const ProviderLimits &limits)
{
    if (body.size() > limits.wholeBytes) {
        if (std::optional<ProviderValue> root = ProviderWindows::root(body, limits))
            return *root;
    }
    auto document = std::make_shared<ProviderDocument>();
    ProviderParse::into(*document, body);
    // The value shares the document it points into, so its copied element handle stays valid while
    // any copy of the value lives.
    return ProviderValue(document, &document->root);
}

QCoro::Task<ProviderValue> ProviderJson::parseBody(QByteArray body)
{
    if (!decodesInWorker(body.size()))
        co_return parse(body);
    auto work = [body] { return parse(body); };
    QCoro::Task<ProviderValue> task = inWorker(std::move(work));
    ProviderValue value = co_await task;
    co_return value;
}

} // namespace zelto
