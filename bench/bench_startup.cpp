// Start-up of the built program as a viewer starts it on the X display, without a stored
// session: the time from its start to its mapped window and to the drawn sign-in screen over
// warm runs (median, fastest and slowest run, and the processor time it had used by then), then
// its resident memory and processor use while it idles at the sign-in screen. Beside it, run for
// run, the floor: a bare Qt Quick window that draws a picture like the sign-in screen
// (startup_floor). The player's secure store is a Secret Service of the bench's own, its service
// the fake one. Usage: bench_startup [--runs N] [--idle-s S] <ZeltoTV> <startup_floor>
// (bench_startup.sh builds both and gives them a display of their own). Each case also gives the
// machine's load when the runs began and ended.
#include "report.h"

#include "fakes/service/fake_service.h"
#include "secret_service_session.h"
#include "window_pictures.h"
#include "x11_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace zelto;

namespace {

constexpr int boundMs = 30000;
// A photograph of the window takes a while: the sign-in screen is looked for this often.
constexpr int pictureEveryMs = 20;
// The program's own work right after the sign-in screen (the keychain, the image cache) is over
// by then; the idle figures are taken after it.
constexpr int settleMs = 3000;

// The sign-in screen: the logo above its title, the wide gold sign-in button below.
bool showsTheSignInScreen(const QImage &picture)
{
    const std::optional<int> top = topOfGold(picture);
    return top && *top < picture.height() / 2 - 40 && hasGoldRun(picture, 300);
}

// A field of /proc/<pid>/status in MiB ("VmRSS", "RssAnon", "RssFile").
double statusMib(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Processor time the process has used so far, user and system, in ms.
double cpuMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold spaces, begin with the state (field 3);
    // utime and stime are fields 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return 1000 * (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The machine's load over the last minute (/proc/loadavg): the figures are worth only as much
// as the machine was idle while they were taken.
double loadAverage()
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (!loadavg.open(QIODevice::ReadOnly))
        return 0;
    return loadavg.readAll().split(' ').value(0).toDouble();
}

// The load when the runs began and when they ended.
struct Load {
    double before = 0;
    double after = 0;
};

// What the programs start in: the X display, the Secret Service, the fake service and a
// throw-away home for their settings and caches.
class StartSetting
{
public:
    QString failure() const { return m_display.isOpen() ? m_keyring.failure() : QStringLiteral("no X display"); }
    const X11Display &display() const { return m_display; }
    QString logFile() const { return m_home.filePath(QStringLiteral("output.log")); }

    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("ZELTO_SERVICE_BASE"), m_service.baseUrl());
        environment.insert(QStringLiteral("ZELTO_SERVICE_TOKEN"), testing::FakeService::accessToken);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        return environment;
    }

private:
    X11Display m_display;
    SecretServiceSession m_keyring;
    testing::FakeService m_service;
    QTemporaryDir m_home;
};

// The runs of one program, and their figures.
class ProgramRuns
{
public:
    ProgramRuns(const StartSetting &setting, QString program) : m_setting(setting), m_program(std::move(program))
    {
        m_process.setProcessEnvironment(setting.environment());
        m_process.setStandardOutputFile(setting.logFile());
        m_process.setStandardErrorFile(setting.logFile(), QIODevice::Append);
    }

    // Starts the program and waits for its window and then its sign-in screen; the program
    // stays open. Whether both came; the figures count from the second run on (the first one
    // warms the page cache and the font and shader caches).
    bool start()
    {
        QElapsedTimer clock;
        clock.start();
        m_process.start(m_program, {});
        std::optional<xcb_window_t> window;
        const bool mapped = bench::runUntil(
            [&] {
                window = m_setting.display().findShownWindow(m_process.processId(), "Zelto TV");
                return window || m_process.state() == QProcess::NotRunning;
            },
            boundMs);
        if (!mapped || !window)
            return false;
        const double mappedMs = clock.nsecsElapsed() / 1e6;
        const double mappedCpuMs = cpuMsOf(m_process.processId());
        m_window = *window;
        qint64 lastPicture = -pictureEveryMs;
        const bool signIn = bench::runUntil(
            [&] {
                if (clock.elapsed() - lastPicture < pictureEveryMs)
                    return false;
                lastPicture = clock.elapsed();
                return showsTheSignInScreen(m_setting.display().grab(m_window));
            },
            boundMs);
        if (!signIn)
            return false;
        if (m_warm) {
            m_mapped.push_back(mappedMs);
            m_mappedCpu.push_back(mappedCpuMs);
            m_signIn.push_back(clock.nsecsElapsed() / 1e6);
            m_signInCpu.push_back(cpuMsOf(m_process.processId()));
        }
        m_warm = true;
        return true;
    }

    // Resident memory and processor use over idleMs at the sign-in screen.
    void measureIdle(int idleMs)
    {
        const qint64 pid = m_process.processId();
        bench::runUntil([] { return false; }, settleMs);
        const double cpuBefore = cpuMsOf(pid);
        QElapsedTimer clock;
        clock.start();
        bench::runUntil([] { return false; }, idleMs);
        m_cpuPercent = 100.0 * (cpuMsOf(pid) - cpuBefore) / (clock.nsecsElapsed() / 1e6);
        m_residentMib = statusMib(pid, "VmRSS");
        m_anonMib = statusMib(pid, "RssAnon");
        m_fileMib = statusMib(pid, "RssFile");
    }

    bool close()
    {
        m_setting.display().requestClose(m_window);
        const bool ended = m_process.waitForFinished(boundMs);
        if (!ended)
            m_process.kill();
        m_process.waitForFinished(boundMs);
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    QString failure(const QString &what) const
    {
        QFile log(m_setting.logFile());
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("%1: %2\n%3").arg(m_program, what, QString::fromLocal8Bit(log.readAll().right(4000)));
    }

    const std::vector<double> &mapped() const { return m_mapped; }
    const std::vector<double> &mappedCpu() const { return m_mappedCpu; }
    const std::vector<double> &signIn() const { return m_signIn; }
    const std::vector<double> &signInCpu() const { return m_signInCpu; }
    double residentMib() const { return m_residentMib; }
    double anonMib() const { return m_anonMib; }
    double fileMib() const { return m_fileMib; }
    double cpuPercent() const { return m_cpuPercent; }

private:
    const StartSetting &m_setting;
    QString m_program;
    QProcess m_process;
    xcb_window_t m_window = 0;
    bool m_warm = false;
    std::vector<double> m_mapped;
    std::vector<double> m_mappedCpu;
    std::vector<double> m_signIn;
    std::vector<double> m_signInCpu;
    double m_residentMib = 0;
    double m_anonMib = 0;
    double m_fileMib = 0;
    double m_cpuPercent = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall time beside the floor's, with the fastest and the slowest run and the
// median processor times.
bench::CaseResult timesCase(const QString &name, const std::vector<double> &times, const std::vector<double> &cpu,
                            const std::vector<double> &floorTimes, const std::vector<double> &floorCpu,
                            const Load &load)
{
    const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
    return {name,
            median(times),
            0,
            bench::peakMib(),
            static_cast<qint64>(times.size()),
            QStringLiteral("qt_quick_floor"),
            median(floorTimes),
            static_cast<qint64>(floorTimes.size()),
            {{QStringLiteral("min_ms"), *fastest},
             {QStringLiteral("max_ms"), *slowest},
             {QStringLiteral("cpu_ms"), median(cpu)},
             {QStringLiteral("peer_cpu_ms"), median(floorCpu)},
             {QStringLiteral("load_before"), load.before},
             {QStringLiteral("load_after"), load.after}}};
}

bench::CaseResult idleCase(const ProgramRuns &player, const ProgramRuns &floor, const Load &load)
{
    return {QStringLiteral("startup/idle_at_sign_in"),
            0,
            0,
            bench::peakMib(),
            1,
            QStringLiteral("qt_quick_floor"),
            0,
            1,
            {{QStringLiteral("resident_mib"), player.residentMib()},
             {QStringLiteral("anon_mib"), player.anonMib()},
             {QStringLiteral("file_mib"), player.fileMib()},
             {QStringLiteral("cpu_percent"), player.cpuPercent()},
             {QStringLiteral("peer_resident_mib"), floor.residentMib()},
             {QStringLiteral("peer_cpu_percent"), floor.cpuPercent()},
             {QStringLiteral("load_before"), load.before},
             {QStringLiteral("load_after"), load.after}}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int runs = 5;
    int idleSeconds = 5;
    while (arguments.size() > 2 && arguments.first().startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        const int value = arguments.takeFirst().toInt();
        if (option == QLatin1String("--runs"))
            runs = std::max(1, value);
        else if (option == QLatin1String("--idle-s"))
            idleSeconds = std::max(1, value);
    }
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--idle-s S] <ZeltoTV> <startup_floor>\n");
        return 2;
    }
    const StartSetting setting;
    if (!setting.failure().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(setting.failure()));
        return 1;
    }
    ProgramRuns player(setting, arguments.at(0));
    ProgramRuns floor(setting, arguments.at(1));
    Load load{loadAverage()};
    // Run for run in turn, so that both see the machine as busy as it is.
    for (int run = 0; run <= runs; ++run) {
        for (ProgramRuns *program : {&player, &floor}) {
            if (!program->start()) {
                std::fprintf(stderr, "%s\n", qPrintable(program->failure(QStringLiteral("no sign-in screen"))));
                return 1;
            }
            if (run == runs)
                program->measureIdle(idleSeconds * 1000);
            if (!program->close()) {
                std::fprintf(stderr, "%s\n", qPrintable(program->failure(QStringLiteral("no clean end"))));
                return 1;
            }
        }
    }
    load.after = loadAverage();
    bench::printCase(timesCase(QStringLiteral("startup/window_mapped"), player.mapped(), player.mappedCpu(),
                               floor.mapped(), floor.mappedCpu(), load));
    bench::printCase(timesCase(QStringLiteral("startup/sign_in_drawn"), player.signIn(), player.signInCpu(),
                               floor.signIn(), floor.signInCpu(), load));
    bench::printCase(idleCase(player, floor, load));
    return 0;
}
