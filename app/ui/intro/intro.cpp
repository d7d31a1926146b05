/*
 * Decides whether the intro clip is due, opens its page on the navigator of the caller's screen,
 * and builds the path of the bundled file. A process-wide flag remembers that a live clip has
 * played.
 */
#include "ui/intro/intro.h"

#include "playback/mpv/stream_url.h"
#include "settings/settings.h"
#include "ui/navigator/navigator.h"

namespace zelto {

namespace {

const QString pageUrl = QStringLiteral("qrc:/qt/qml/ZeltoTV/ui/intro/IntroPage.qml");

} // namespace

// Set only by play() for live clips and never reset, so due(true) stays false for the rest of the
// run.
bool Intro::s_livePlayed = false;

bool Intro::due(bool live)
{
    return Settings::intro() && !(live && s_livePlayed);
}

QCoro::Task<void> Intro::play(QObject *context, bool live)
{
    // Set before the navigator is looked up, so a live clip counts as played even when no page can
    // open.
    if (live)
        s_livePlayed = true;
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    const QVariantMap noProperties;
    co_await navigator->open(pageUrl, noProperties);
}

QString Intro::clipPath()
{
    return bundledAssetsDir() + QStringLiteral("/intro.mp4");
}

} // namespace zelto
