#include "ui/intro/intro_screen.h"

#include "playback/desktop_window.h"
#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/intro/intro.h"
#include "ui/navigator/navigator.h"

#include <QKeyEvent>
#include <QPointer>

namespace zelto {

namespace {

// An open waits this long for the view's render context; without one libmpv would play the
// clip without its picture.
constexpr int renderContextWaitMs = 3000;

// Only the bundled clip is played, so libmpv needs no protocol but local files.
MpvPlayer::Options playerOptions()
{
    return {{"hwdec", QStringLiteral("no")},
            {"demuxer-lavf-o", QVariantMap{{QStringLiteral("protocol_whitelist"), QStringLiteral("file")}}}};
}

} // namespace

IntroScreen::IntroScreen(QQuickItem *parent)
    : QQuickItem(parent), m_source(Intro::clipPath()), m_video(new VideoItem(this))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // The clip is short and capped; it plays on while the application is away.
    m_video->setPausesInBackground(false);
}

IntroScreen::~IntroScreen()
{
    m_cap.reset();
    m_skip.reset();
    for (const auto &subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    if (!m_player)
        return;
    m_player->unobserve(m_positionObservation);
    m_video->setPlayer(nullptr);
    fireAndForget(MpvPlayer::stopAndRelease(std::move(m_player)));
}

void IntroScreen::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
}

void IntroScreen::skip()
{
    if (m_canSkip)
        end();
}

void IntroScreen::componentComplete()
{
    QQuickItem::componentComplete();
    start();
}

void IntroScreen::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_video->setSize(newGeometry.size());
}

// Any key down skips once skipping is allowed; before that keys go on as if the page were not there.
void IntroScreen::keyPressEvent(QKeyEvent *event)
{
    if (!m_canSkip || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
    end();
}

void IntroScreen::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(m_canSkip);
}

void IntroScreen::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    skip();
}

void IntroScreen::start()
{
    fireAndForget(DesktopWindow::setFullScreen(true));
    m_player = std::make_unique<MpvPlayer>(playerOptions());
    m_video->setPlayer(m_player.get());
    subscribe();
    fireAndForget(open());

    m_cap = makeTimer();
    m_cap->setSingleShot(true);
    connect(m_cap.get(), &Timer::timeout, this, &IntroScreen::end);
    m_cap->start(capMs);
    m_skip = makeTimer();
    m_skip->setSingleShot(true);
    connect(m_skip.get(), &Timer::timeout, this, [this] {
        m_canSkip = true;
        emit canSkipChanged();
    });
    m_skip->start(skipAfterMs);

    QMetaObject::invokeMethod(
        this, [this] { forceActiveFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void IntroScreen::subscribe()
{
    m_positionObservation = m_player->observe("time-pos");
    m_subscriptions = {
        connect(m_player.get(), &MpvPlayer::propertyChanged, this, &IntroScreen::onPosition),
        connect(m_player.get(), &MpvPlayer::fileEnded, this, &IntroScreen::onFileEnded),
    };
}

QCoro::Task<void> IntroScreen::open()
{
    QPointer self(this);
    co_await m_player->waitForRenderContext(renderContextWaitMs);
    if (!self || !m_player)
        co_return;
    const QVariantMap noOptions;
    const MpvLoad load = co_await m_player->loadFile(m_source, noOptions);
    if (self && load != MpvLoad::opened)
        end();
}

void IntroScreen::onPosition(const QByteArray &name, const QVariant &value)
{
    if (name != "time-pos" || !value.isValid())
        return;
    m_position = value.toDouble();
    if (m_position > 0)
        m_advanced = true;
}

// The end of the clip counts once it has played; an error ends the page only when the clip
// is still at its start after a grace period, since a clip may play on after an error.
void IntroScreen::onFileEnded(bool failed)
{
    if (!failed) {
        if (m_advanced)
            end();
        return;
    }
    Timer *grace = makeTimer().release();
    grace->setParent(this);
    grace->setSingleShot(true);
    connect(grace, &Timer::timeout, this, [this, grace] {
        grace->deleteLater();
        endIfStillAtTheStart();
    });
    grace->start(errorGraceMs);
}

void IntroScreen::endIfStillAtTheStart()
{
    if (!m_ended && m_position == 0)
        end();
}

void IntroScreen::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popIfTop(this);
}

} // namespace zelto
