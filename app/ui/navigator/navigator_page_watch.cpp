#include "ui/navigator/navigator_page_watch.h"

namespace zelto {

NavigatorPageWatch::NavigatorPageWatch(QObject *page)
{
    // Queued: the awaiting code must not run inside the page's destructor.
    connect(page, &QObject::destroyed, this, &NavigatorPageWatch::finished, Qt::QueuedConnection);
}

} // namespace zelto
