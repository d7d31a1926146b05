/*
 * Entry point of the demo service. It parses the options and then does one of two things. With
 * --make-media it makes the media and exits without serving. Otherwise it checks the port and
 * starts a DemoService with newly generated credentials. It then runs the event loop and prints
 * each logged line. An invalid port ends with help and exit code 2, and a failed start ends with
 * the problem on stderr and exit code 1.
 */
#include "demo_service.h"
#include "media_maker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// The demo service of this machine: "devservice" serves until it is stopped and prints its
// addresses and the demo sign-in first; "devservice --make-media DIR" makes the media it plays.

namespace {

// Converts to the local 8-bit encoding and flushes at once, so each line shows up right away even
// when stdout is a pipe.
void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Returns the process exit code: 1 with the maker's problem on stderr, or 0 with the count of
// files ffmpeg made.
int makeMedia(const QString &folder)
{
    zelto::demo::MediaMaker maker(folder);
    if (!maker.make()) {
        std::fprintf(stderr, "devservice: %s\n", qPrintable(maker.problem()));
        return 1;
    }
    print(QStringLiteral("demo media in %1: %2 made, the rest up to date\n")
              .arg(folder, QString::number(maker.madeCount())));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devservice"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A stand-in of the Zelto TV service and of an Xtream Codes panel, an M3U playlist and a MAG "
                       "portal on 127.0.0.1, for trying the player."));
    parser.addHelpOption();
    // The default "0" asks for any free port, as the help text says.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The service's port (default: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    // The default folder comes from the compile-time definition ZELTO_DEMO_MEDIA.
    const QCommandLineOption media(QStringLiteral("media"), QStringLiteral("The folder of the made media."),
                                   QStringLiteral("folder"), QStringLiteral(ZELTO_DEMO_MEDIA));
    const QCommandLineOption makeMediaOption(QStringLiteral("make-media"),
                                             QStringLiteral("Make the media into the folder with ffmpeg and end."),
                                             QStringLiteral("folder"));
    const QCommandLineOption release(QStringLiteral("release"),
                                     QStringLiteral("Offer a newer release of the player under this version."),
                                     QStringLiteral("version"));
    const QCommandLineOption forced(QStringLiteral("forced-release"),
                                    QStringLiteral("Make the offered release a mandatory update."));
    parser.addOptions({port, media, makeMediaOption, release, forced});
    parser.process(application);

    // Checked before the port, so a bad --port does not block making media.
    if (parser.isSet(makeMediaOption))
        return makeMedia(parser.value(makeMediaOption));
    bool portRead = false;
    // toUInt fails on negative or non-numeric text. Values above 65535 would wrap in the quint16
    // cast below, so they are rejected too. showHelp prints the help and ends the process with
    // code 2.
    const uint portNumber = parser.value(port).toUInt(&portRead);
    if (!portRead || portNumber > 65535)
        parser.showHelp(2);

    zelto::demo::DemoService::Options options;
    options.port = quint16(portNumber);
    options.mediaFolder = parser.value(media);
    // Left unset when the option is absent, so Options keeps its default.
    if (parser.isSet(release))
        options.release = parser.value(release);
    options.forcedRelease = parser.isSet(forced);
    // New credentials are generated on every run.
    zelto::demo::DemoService service(options, zelto::demo::DemoCredentials::generate());
    if (!service.start()) {
        std::fprintf(stderr, "devservice: %s\n", qPrintable(service.problem()));
        return 1;
    }
    // Each logged line is printed with a newline appended.
    QObject::connect(&service, &zelto::demo::DemoService::logged, [](const QString &line) { print(line + u'\n'); });
    print(service.startText());
    return QCoreApplication::exec();
}
