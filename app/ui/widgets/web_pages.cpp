/*
 * Keeps one launcher and one site for the whole process in a function-local static, so every
 * WebPages instance and both static calls share whatever install set last.
 */
#include "ui/widgets/web_pages.h"

namespace zelto {

namespace {

struct Installed {
    std::shared_ptr<UrlLauncher> launcher;
    QUrl site;
};

Installed &installed()
{
    static Installed pages;
    return pages;
}

} // namespace

WebPages::WebPages(QObject *parent) : QObject(parent) {}

void WebPages::install(std::shared_ptr<UrlLauncher> launcher, QUrl site)
{
    installed() = {std::move(launcher), std::move(site)};
}

void WebPages::open(const QString &path) const
{
    const Installed &pages = installed();
    if (!pages.launcher || pages.site.isEmpty())
        return;
    QUrl page = pages.site;
    // The path is appended to the site's own path, so a site path "/tr" with "/iletisim" gives
    // "/tr/iletisim".
    page.setPath(pages.site.path() + path);
    pages.launcher->open(page);
}

void WebPages::openOutside(const QUrl &address)
{
    if (const Installed &pages = installed(); pages.launcher)
        pages.launcher->open(address);
}

} // namespace zelto
