/*
 * Runs the player as a child process for end-to-end tests: it starts the player with its output
 * sent to a file, finds its window on the X display, sends keys to it and grabs pictures of it.
 * Every wait polls readLog, which scans only the new whole lines of that file and updates shared
 * state: the focused item, the count of focus moves, the app's key count and its last focus
 * report, and the frames drawn. Before sending keys, the key methods note the app's key count and
 * the frame count, so expectFocusSeen waits for a report after the last key and photograph waits
 * for two fresh frames. start resets all of this and must come before the other calls.
 */
#include "player_window.h"
#include "common/wait_for.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <utility>

using zelto::testing::pollUntil;
using zelto::testing::waitFor;

namespace {

// "activeFocusItem <from> -> <to> in QQuickDeliveryAgent(...)": the item that has the keys now.
const QRegularExpression focusMove(QStringLiteral(R"(activeFocusItem .* -> (.*) in QQuickDeliveryAgent)"));

// The focus check's lines: a key reached the window; the focus came to rest after one.
const QRegularExpression keySeen(QStringLiteral(R"(focus check: key (\d+))"));
const QRegularExpression focusChecked(QStringLiteral(R"(focus at rest after key (\d+): (.*))"));

// A frame the threaded or the basic render loop has drawn.
const QRegularExpression frameDrawn(QStringLiteral(R"(syncAndRender: frame rendered|Frame rendered with)"));

// Whether two pictures of the same size are alike within the region.
bool alikeIn(const QImage &first, const QImage &second, const QRegion &region)
{
    // A null first picture, as on the first grab in photograph, or a change of size counts as
    // different, so a resize restarts the wait for a still picture.
    if (first.isNull() || first.size() != second.size())
        return false;
    // Both pictures are painted onto the same black RGB32 canvas through the clip, so pixels
    // outside the region are black in both and only the region decides the comparison.
    const auto part = [&](const QImage &picture) {
        QImage within(picture.size(), QImage::Format_RGB32);
        within.fill(Qt::black);
        QPainter painter(&within);
        painter.setClipRegion(region);
        painter.drawImage(0, 0, picture);
        return within;
    };
    return part(first) == part(second);
}

} // namespace

QString PlayerWindow::loggingRules()
{
    // These categories produce the focus moves, the render loop's frame lines and the app's key
    // and focus report lines that the patterns above read; without them every wait runs to its
    // bound.
    return QStringLiteral("qt.quick.focus=true\nqt.scenegraph.time.renderloop=true\nzelto.tv.focus.debug=true");
}

PlayerWindow::PlayerWindow(const X11Display &display, const X11Keyboard &keyboard, const QString &screenshots)
    : m_display(display), m_keyboard(keyboard), m_screenshots(screenshots)
{
    // Qt logs to stderr, so merging the channels sends those lines into the same file as stdout.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

PlayerWindow::~PlayerWindow()
{
    m_process.kill();
    m_process.waitForFinished(30000);
}

bool PlayerWindow::start(const QString &program, const QProcessEnvironment &environment, int boundMs)
{
    // Resetting every counter lets a second start compare against the new run's log and not the
    // old run's counts.
    m_window = 0;
    m_log.clear();
    m_scanned = 0;
    m_focused.clear();
    m_focusMoves = 0;
    m_keysSeen = 0;
    m_checkedKey = 0;
    m_focusReport.clear();
    m_frames = 0;
    m_framesAtKeys = 0;
    // The program writes to a file, never a pipe: a pipe the test is slow to empty would hold
    // whichever of its threads logs next, and with the render thread the video stands still.
    QDir().mkpath(m_screenshots);
    const QString output = QDir(m_screenshots).filePath(QStringLiteral("window-output.log"));
    // The old file is closed and removed before the process writes a new one, so reading starts at
    // its beginning, matching m_scanned of 0.
    m_output.close();
    QFile::remove(output);
    m_process.setStandardOutputFile(output);
    m_process.setProcessEnvironment(environment);
    m_process.start(program, {});
    m_output.setFileName(output);
    std::optional<xcb_window_t> window;
    const bool shown = waitFor(
        [&] {
            readLog();
            window = m_display.findShownWindow(m_process.processId(), "Zelto TV");
            return window.has_value();
        },
        boundMs);
    if (!shown)
        return false;
    m_window = *window;
    // The keyboard is given the window once, so later presses and typing reach it.
    m_keyboard.focus(m_window);
    return true;
}

int PlayerWindow::close(int boundMs)
{
    // m_window is 0 when start failed; then this only waits for the process to end.
    if (m_window)
        m_display.requestClose(m_window);
    const bool ended = waitFor(
        [&] {
            readLog();
            return m_process.state() == QProcess::NotRunning;
        },
        boundMs);
    // One last read picks up lines written between the final poll and the exit.
    readLog();
    m_window = 0;
    // A timeout or a crash gives -1; otherwise the program's own code, such as 0 for a clean exit.
    return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool PlayerWindow::press(std::initializer_list<xcb_keysym_t> keys)
{
    readLog();
    // photograph later waits until m_frames reaches this value plus 2.
    m_framesAtKeys = m_frames;
    const int before = m_keysSeen;
    // all_of stops at the first failed press, and then no focus report is awaited.
    const bool pressed = std::all_of(keys.begin(), keys.end(), [&](xcb_keysym_t key) { return m_keyboard.press(key); });
    if (pressed)
        expectFocusSeen(before, qsizetype(keys.size()));
    return pressed;
}

bool PlayerWindow::type(const QString &text)
{
    readLog();
    m_framesAtKeys = m_frames;
    const int before = m_keysSeen;
    const bool typed = m_keyboard.type(text);
    // A capital letter comes with its shift key: the report may follow any key from the last
    // letter on.
    if (typed && !text.isEmpty())
        expectFocusSeen(before, text.size());
    return typed;
}

void PlayerWindow::expectFocusSeen(int after, qsizetype keys)
{
    // Generous, as the bounds of the tests that use the window.
    constexpr int boundMs = 60000;
    const int last = after + int(keys);
    const bool reported = waitFor(
        [&] {
            readLog();
            // The report must follow the last expected key and also every key the app has counted:
            // typing "Ab" from 5 gives last 7, but with shift the app may count 8, so the wait
            // goes on until the report on key 8.
            return m_checkedKey >= last && m_checkedKey >= m_keysSeen;
        },
        boundMs);
    EXPECT_TRUE(reported) << "the focus came to no rest after key " << last << " on " << focusedName().toStdString();
    // This is checked only when a report came, so a timeout fails once and not twice.
    EXPECT_TRUE(!reported || m_focusReport.endsWith(QLatin1String(" seen whole")))
        << "after a key, " << m_focusReport.toStdString();
}

void PlayerWindow::readLog()
{
    // The file is opened on the first read, because the process creates it. Unbuffered, so each
    // readAll returns what has been written since.
    if (!m_output.isOpen() && !m_output.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    m_log += QString::fromLocal8Bit(m_output.readAll());
    // Only whole lines: a focus move may arrive in two reads.
    const qsizetype end = m_log.lastIndexOf(u'\n') + 1;
    const QStringView fresh = QStringView(m_log).mid(m_scanned, end - m_scanned);
    // The scene may name the item that keeps the keys again: only a change is a move.
    for (auto moves = focusMove.globalMatch(fresh); moves.hasNext();) {
        const QString focused = moves.next().captured(1);
        if (focused != m_focused)
            ++m_focusMoves;
        m_focused = focused;
    }
    for (auto keys = keySeen.globalMatch(fresh); keys.hasNext();)
        m_keysSeen = std::max(m_keysSeen, keys.next().captured(1).toInt());
    for (auto reports = focusChecked.globalMatch(fresh); reports.hasNext();) {
        const QRegularExpressionMatch report = reports.next();
        // The last report in the new lines wins.
        m_checkedKey = report.captured(1).toInt();
        m_focusReport = report.captured(2);
    }
    for (auto frames = frameDrawn.globalMatch(fresh); frames.hasNext(); frames.next())
        ++m_frames;
    m_scanned = std::max(m_scanned, end);
}

const QString &PlayerWindow::log()
{
    readLog();
    return m_log;
}

bool PlayerWindow::waitForFocus(const QString &objectName, int boundMs)
{
    const QString named = QStringLiteral("name=\"%1\"").arg(objectName);
    return waitFor(
        [&] {
            readLog();
            return m_focused.contains(named);
        },
        boundMs);
}

QString PlayerWindow::waitForFocusMatching(const QRegularExpression &objectName, int boundMs)
{
    const bool matched = waitFor(
        [&] {
            readLog();
            return objectName.match(focusedName()).hasMatch();
        },
        boundMs);
    return matched ? focusedName() : QString();
}

QString PlayerWindow::focusedName() const
{
    // Empty when the focus log named no item or the item has no name.
    static const QRegularExpression named(QStringLiteral(R"x(name="([^"]*)")x"));
    return named.match(m_focused).captured(1);
}

QString PlayerWindow::moveToMatching(xcb_keysym_t key, const QRegularExpression &objectName, int presses, int boundMs)
{
    // The focus is checked before each press, so an item already focused returns with no press.
    // With presses 3, there are three presses, each followed by a check, before giving up.
    for (int press = 0;; ++press) {
        readLog();
        if (objectName.match(focusedName()).hasMatch())
            return focusedName();
        const int moves = m_focusMoves;
        // A press whose focus does not move within the bound ends the search instead of pressing
        // on.
        if (press == presses || !this->press({key}) ||
            !waitFor(
                [&] {
                    readLog();
                    return m_focusMoves > moves;
                },
                boundMs))
            return {};
    }
}

bool PlayerWindow::moveTo(xcb_keysym_t key, const QString &objectName, int presses, int boundMs)
{
    // Escaped and anchored so the name matches literally and whole.
    const QRegularExpression exactly(QStringLiteral("^%1$").arg(QRegularExpression::escape(objectName)));
    return !moveToMatching(key, exactly, presses, boundMs).isEmpty();
}

bool PlayerWindow::waitForLog(const QString &text, int boundMs, qsizetype from)
{
    // from lets a caller skip earlier text, for example the log's size taken before an action.
    return waitFor([&] { return log().indexOf(text, from) >= 0; }, boundMs);
}

QImage PlayerWindow::photograph(const QString &name, const Picture &expected, int boundMs, Motion motion,
                                const Held &held)
{
    const auto heldOf = [&](const QImage &picture) { return held ? held(picture) : QRegion(picture.rect()); };
    QImage picture;
    QImage previous;
    const bool shown = pollUntil(
        [&] {
            readLog();
            // The first round has a null previous, so Still and Changed need at least two grabs.
            previous = std::exchange(picture, m_display.grab(m_window));
            if (picture.isNull() || m_frames < m_framesAtKeys + 2)
                return false;
            // Only the part held in both grabs must match.
            if (motion != Motion::Moving && !alikeIn(previous, picture, heldOf(previous) & heldOf(picture)))
                return false;
            // The first photograph meets a null m_lastPhotograph and passes this test.
            if (motion == Motion::Changed &&
                alikeIn(m_lastPhotograph, picture, heldOf(m_lastPhotograph) & heldOf(picture)))
                return false;
            return expected(picture);
        },
        boundMs, X11Display::grabEveryMs);
    // The picture is kept and saved even when it never matched, so the next Changed picture
    // compares against it.
    m_lastPhotograph = picture;
    QDir().mkpath(m_screenshots);
    const QString file = QDir(m_screenshots).filePath(name + QStringLiteral(".png"));
    picture.save(file);
    std::printf("screenshot: %s%s\n", qPrintable(file), shown ? "" : " (not the expected picture)");
    return shown ? picture : QImage();
}
