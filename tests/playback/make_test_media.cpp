// Makes the media the tests play, once when the tests are built: ffmpeg encodes it into the
// folder named on the command line, and a file "made" tells the tests it is complete.
#include "playback/test_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <stdexcept>

using zelto::testing::TestMedia;

namespace {

// Runs ffmpeg inside the folder, so relative output names such as "hls/index.m3u8" land in it;
// "-y" overwrites outputs of an earlier run, and the log level keeps standard error to errors
// only, which then become the exception text.
void ffmpeg(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    // waitForFinished is also false when ffmpeg could not start, so a missing ffmpeg fails here
    // too; the limit is 120 s per call.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + process.readAllStandardError().toStdString());
}

// Both inputs last 4 s: pattern is 320x240 at 25 pictures a second, tone a 440 Hz sine.
const QStringList pattern{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=4"};
const QStringList tone{"-f", "lavfi", "-i", "sine=frequency=440:duration=4"};
// At 25 pictures a second "-g 25" gives one key frame a second, so each 1 s HLS segment below can
// begin on one.
const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25"};

// A playlist without its end and its type is a live one to a player.
void makeLivePlaylist(const QString &folder)
{
    // Reads the VOD playlist written just before; both playlists sit in "hls", so the segment
    // names in the copy resolve the same.
    QFile vod(folder + u'/' + TestMedia::hlsName());
    QFile live(folder + u'/' + TestMedia::liveName());
    if (!vod.open(QIODevice::ReadOnly) || !live.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the live playlist");
    // Split on a trailing newline yields an empty last line, so the copy ends with one extra blank
    // line, which a player ignores.
    for (const QByteArray &line : vod.readAll().split('\n')) {
        if (!line.startsWith("#EXT-X-ENDLIST") && !line.startsWith("#EXT-X-PLAYLIST-TYPE"))
            live.write(line + '\n');
    }
}

void makeClips(const QString &folder)
{
    // The clip comes first because the HLS step reads it.
    ffmpeg(folder, pattern + tone + h264 + QStringList{"-c:a", "aac", "-f", "mpegts", TestMedia::clipName()});
    QDir(folder).mkdir(QStringLiteral("hls"));
    // Stream copy cuts the clip into 1 s segments without encoding again; the VOD type writes the
    // type and end lines that makeLivePlaylist later removes.
    ffmpeg(folder, QStringList{"-i", TestMedia::clipName(), "-c", "copy", "-f", "hls", "-hls_time", "1",
                               "-hls_playlist_type", "vod", TestMedia::hlsName()});
    makeLivePlaylist(folder);
    // drawbox fills y 120 to 240 blue, so the upper half stays red and the lower half is blue;
    // there is no audio.
    ffmpeg(folder, QStringList{"-f", "lavfi", "-i", "color=c=red:size=320x240:rate=25:duration=4", "-vf",
                               "drawbox=x=0:y=120:w=320:h=120:color=blue:t=fill"} +
                       h264 + QStringList{"-f", "mpegts", TestMedia::patternName()});
    ffmpeg(folder, QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=1:duration=4"} + tone + h264 +
                       QStringList{"-c:a", "aac", "-f", "mpegts", TestMedia::slowName()});
    // At 10 pictures a second "-g 10" again gives a key frame every second, across 120 s.
    ffmpeg(folder,
           QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=120", "-c:v", "libx264", "-preset",
                       "ultrafast", "-pix_fmt", "yuv420p", "-g", "10", "-f", "mpegts", TestMedia::longName()});
}

void makeTrackFiles(const QString &folder)
{
    QStringList tones;
    for (const char *frequency : {"300", "400", "500", "600"})
        tones << "-f"
              << "lavfi"
              << "-i" << QStringLiteral("sine=frequency=%1:duration=4").arg(frequency);
    // "-map N" takes input N's streams: the pattern as video, then tones 300 to 600 Hz as audio
    // tracks 0 to 3; track 3 gets neither title nor language.
    ffmpeg(folder, pattern + tones + h264 +
                       QStringList{"-map",
                                   "0",
                                   "-map",
                                   "1",
                                   "-map",
                                   "2",
                                   "-map",
                                   "3",
                                   "-map",
                                   "4",
                                   "-c:a",
                                   "aac",
                                   "-metadata:s:a:0",
                                   "title=English",
                                   "-metadata:s:a:0",
                                   "language=eng",
                                   "-metadata:s:a:1",
                                   "title=English (eng)",
                                   "-metadata:s:a:1",
                                   "language=eng",
                                   "-metadata:s:a:2",
                                   "language=tur",
                                   TestMedia::audioTracksName()});
    QFile srt(folder + QStringLiteral("/subtitle.srt"));
    if (!srt.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the subtitle file");
    srt.write("1\n00:00:00,000 --> 00:00:03,000\nHello subtitle\n");
    // Closed before ffmpeg reads it, so the cue is on disk.
    srt.close();
    // "-c:s srt" keeps the cue as a text subtitle stream, tagged English.
    ffmpeg(folder,
           QStringList{"-f", "lavfi", "-i", "color=c=blue:size=320x240:rate=25:duration=4", "-i", "subtitle.srt"} +
               h264 + QStringList{"-c:s", "srt", "-metadata:s:s:0", "language=eng", TestMedia::subtitledName()});
}

} // namespace

// Exits 2 on wrong arguments, 1 when any step throws, 0 once the mark is written.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_media FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        // The mark goes first, so a run that fails or stops midway leaves a folder that TestMedia
        // refuses.
        QFile::remove(folder + QStringLiteral("/made"));
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot make the folder");
        makeClips(folder);
        makeTrackFiles(folder);
        // Reached only if every ffmpeg call above succeeded, since each failure throws past it.
        QFile made(folder + QStringLiteral("/made"));
        if (!made.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the mark of complete media");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "test media: %s\n", error.what());
        return 1;
    }
    return 0;
}
