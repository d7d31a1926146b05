/*
 * Builds the refusal that is thrown when every stream slot is taken. It is made from the service's
 * list of busy streams and the line's slot count.
 */
#include "service/records/screen_busy.h"

#include "service/records/fields.h"
#include "support/json_read.h"

namespace zelto {

ScreenBusy::ScreenBusy(QList<BusyStream> busy, qint64 screens)
    : std::runtime_error("every stream slot is taken"), busy(std::move(busy)), screens(screens)
{}

ScreenBusy ScreenBusy::fromJson(const QJsonObject &reply)
{
    QList<BusyStream> busy;
    // Entries that are not objects are skipped. A missing "screens" counts as one slot.
    for (const QJsonValue &entry : field::list(reply, u"busy")) {
        if (!entry.isObject())
            continue;
        const QJsonObject stream = entry.toObject();
        busy.append({json::text(stream, u"profile"), json::text(stream, u"device"), json::text(stream, u"title")});
    }
    return ScreenBusy(std::move(busy), field::integer(reply, u"screens", 1));
}

} // namespace zelto
