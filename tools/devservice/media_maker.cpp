/*
 * Turns the catalogue into a list of recipes and cooks them one by one in the media folder. A
 * recipe is an output path, the ffmpeg arguments, and the text files to write first. findTools
 * must run before recipes are built: it finds ffmpeg, copies a bold font into the folder, and
 * decides whether drawtext is used, which changes the arguments of every recipe. cook compares a
 * recipe with the ".recipe" card saved beside its output and runs ffmpeg only when the output is
 * absent or the card differs. make stops at the first failure with m_problem set.
 */
#include "media_maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zelto::demo {

namespace {

const QSize videoSize(640, 360);
constexpr int framesPerSecond = 25;
// Each single ffmpeg run is allowed ten minutes.
constexpr int ffmpegBoundMs = 10 * 60 * 1000;
// drawtext names the font by this relative name. It resolves because cook runs ffmpeg with the
// media folder as its working directory.
const QString fontFile = QStringLiteral("font.ttf");

QString colourText(const QColor &colour)
{
    // QColor::name gives "#rrggbb"; the "#" is dropped and "0x" put in front, so red becomes
    // "0xff0000".
    return QStringLiteral("0x") + colour.name(QColor::HexRgb).mid(1);
}

QString textFile(const QString &slug)
{
    // Labels go into files that drawtext reads through textfile, so a title's characters never
    // enter the filter string itself.
    return QStringLiteral("text/%1.txt").arg(slug);
}

QString subtitleFile(const QString &slug)
{
    return QStringLiteral("vod/%1.srt").arg(slug);
}

QString srtTime(int seconds)
{
    // Formats seconds as HH:MM:SS,000; for example, 3725 gives "01:02:05,000".
    return QStringLiteral("%1:%2:%3,000")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A cue every six seconds that says whose subtitle it is.
QString subtitles(const QString &label, int seconds)
{
    QString srt;
    // Cue n runs from second 6n+1 to second 6n+5, numbered from 1, and a cue that would end past
    // the clip is left out. For 20 seconds this gives cues at 1–5, 7–11 and 13–17, because the
    // fourth would end at 23. Fewer than 5 seconds gives an empty file.
    for (int cue = 0; cue * 6 + 5 <= seconds; ++cue)
        srt += QStringLiteral("%1\n%2 --> %3\n%4 · altyazı %1\n\n")
                   .arg(cue + 1)
                   .arg(srtTime(cue * 6 + 1), srtTime(cue * 6 + 5), label);
    return srt;
}

QStringList sineInput(int frequency, int seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(frequency).arg(seconds)};
}

QStringList h264()
{
    // The GOP length equals the frames in one live segment, so every segment can start on a
    // keyframe. For example, a 4-second segment gives a keyframe every 100 frames. live() adds
    // -sc_threshold 0 so no extra keyframes appear in between.
    return {QStringLiteral("-c:v"),     QStringLiteral("libx264"),
            QStringLiteral("-preset"),  QStringLiteral("ultrafast"),
            QStringLiteral("-crf"),     QStringLiteral("30"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-g"),       QString::number(framesPerSecond * DemoCatalogue::liveSegmentSeconds)};
}

QString fontMatch()
{
    QProcess fcMatch;
    fcMatch.start(QStringLiteral("fc-match"),
                  {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("DejaVu Sans:bold")});
    // Gives an empty path if fc-match fails to finish within 30 seconds or exits non-zero.
    if (!fcMatch.waitForFinished(30000) || fcMatch.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(fcMatch.readAllStandardOutput()).trimmed();
}

bool ffmpegDraws(const QString &ffmpeg)
{
    QProcess filters;
    filters.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-filters")});
    // The spaces around the name make the check match the drawtext filter's own entry in the
    // listing and not a longer name that contains it.
    return filters.waitForFinished(30000) && filters.readAllStandardOutput().contains(" drawtext ");
}

bool writeText(const QString &path, const QString &text)
{
    // Creates the parent folders first. A failed open or a failed write gives false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString readText(const QString &path)
{
    QFile file(path);
    // An unreadable card gives an empty string, so it can never match a built card, and cook makes
    // the output again.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

MediaMaker::MediaMaker(QString folder) : m_folder(std::move(folder)) {}

bool MediaMaker::make()
{
    // findTools comes first because recipes() reads m_canDraw through drawings().
    if (!findTools())
        return false;
    for (const Recipe &recipe : recipes())
        if (!cook(recipe))
            return false;
    return true;
}

bool MediaMaker::findTools()
{
    m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (m_ffmpeg.isEmpty()) {
        m_problem = QStringLiteral("ffmpeg is not installed (scripts/setup installs it)");
        return false;
    }
    QDir().mkpath(m_folder);
    const QString font = fontMatch();
    const QString copy = QDir(m_folder).filePath(fontFile);
    // The font is copied only once. An existing font.ttf is kept even if fc-match now finds a
    // different file.
    if (!font.isEmpty() && !QFile::exists(copy))
        QFile::copy(font, copy);
    // Drawing needs both the drawtext filter and the copied font. If either is missing, drawings()
    // falls back to the null filter.
    m_canDraw = ffmpegDraws(m_ffmpeg) && QFile::exists(copy);
    return true;
}

QList<MediaMaker::Recipe> MediaMaker::recipes() const
{
    // Orders the recipes as follows: per channel a live stream, a logo and a shot; per movie a
    // clip, a poster and a backdrop; per series a poster, a backdrop and, per episode, a clip and
    // a still; and last the avatars.
    const DemoCatalogue &catalogue = DemoCatalogue::content();
    QList<Recipe> out;
    for (const DemoChannel &channel : catalogue.channels) {
        out.append(live(channel));
        out.append(picture(channel.look, DemoCatalogue::logoSlug(channel), {256, 256}, 30));
        out.append(picture(channel.look, DemoCatalogue::shotSlug(channel), videoSize, 52));
    }
    for (const DemoMovie &movie : catalogue.movies) {
        out.append(clip(movie.look, DemoCatalogue::movieSeconds));
        out.append(picture(movie.look, DemoCatalogue::posterSlug(movie.look.slug), {300, 450}, 34));
        out.append(picture(movie.look, DemoCatalogue::backdropSlug(movie.look.slug), {1280, 720}, 72));
    }
    for (const DemoSeries &series : catalogue.series) {
        out.append(picture(series.look, DemoCatalogue::posterSlug(series.look.slug), {300, 450}, 34));
        out.append(picture(series.look, DemoCatalogue::backdropSlug(series.look.slug), {1280, 720}, 72));
        for (const DemoEpisode &episode : series.episodes) {
            out.append(clip(episode.look, DemoCatalogue::episodeSeconds));
            out.append(picture(episode.look, DemoCatalogue::posterSlug(episode.look.slug), {400, 225}, 30));
        }
    }
    for (const DemoCatalogue::Avatar &avatar : catalogue.avatars) {
        // An avatar has no look of its own, so one is built from its key, with the key in upper
        // case as the label.
        const MediaLook look{DemoCatalogue::avatarSlug(avatar.key), avatar.colour, avatar.key.toUpper()};
        out.append(picture(look, look.slug, {200, 200}, 64));
    }
    return out;
}

QStringList MediaMaker::colourInput(const QColor &colour, QSize size, int seconds) const
{
    QString source = QStringLiteral("color=c=%1:s=%2x%3:r=%4")
                         .arg(colourText(colour))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(framesPerSecond);
    // When seconds is 0 the colour source has no d= and so no end; picture() limits it with
    // -frames:v 1.
    if (seconds > 0)
        source += QStringLiteral(":d=%1").arg(seconds);
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source};
}

// The label in the middle and, for moving pictures, the running time below it.
QString MediaMaker::drawings(const QString &labelFile, int fontSize, bool withClock) const
{
    // "null" passes frames through unchanged, so -vf always gets an argument even when nothing is
    // drawn.
    if (!m_canDraw)
        return QStringLiteral("null");
    QString filters = QStringLiteral("drawtext=fontfile=%1:textfile=%2:fontcolor=white:fontsize=%3:borderw=3:"
                                     "bordercolor=black:x=(w-text_w)/2:y=(h-text_h)/2")
                          .arg(fontFile, labelFile)
                          .arg(fontSize);
    if (withClock)
        filters += QStringLiteral(",drawtext=fontfile=%1:text='%{pts\\:hms}':fontcolor=white:fontsize=%2:borderw=2:"
                                  "bordercolor=black:x=(w-text_w)/2:y=h-text_h-24")
                       .arg(fontFile)
                       .arg(fontSize / 2);
    return filters;
}

MediaMaker::Recipe MediaMaker::live(const DemoChannel &channel) const
{
    const int seconds = DemoCatalogue::liveLoopSeconds;
    const QString folder = QStringLiteral("live/%1").arg(channel.look.slug);
    QStringList arguments = colourInput(channel.look.colour, videoSize, seconds) + sineInput(440, seconds);
    arguments << QStringLiteral("-vf") << drawings(textFile(channel.look.slug), 56, true);
    arguments << h264() << QStringLiteral("-sc_threshold") << QStringLiteral("0");
    arguments << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("64k");
    // -hls_list_size 0 keeps every segment in index.m3u8, which MediaShelf reads whole to build
    // its loop. The segment names are relative to the working directory, so they land in
    // live/<slug>/.
    arguments << QStringLiteral("-f") << QStringLiteral("hls") << QStringLiteral("-hls_time")
              << QString::number(DemoCatalogue::liveSegmentSeconds) << QStringLiteral("-hls_list_size")
              << QStringLiteral("0") << QStringLiteral("-hls_segment_filename") << folder + QStringLiteral("/seg-%d.ts")
              << livePlaylist(channel.look.slug);
    return {livePlaylist(channel.look.slug), arguments, {{textFile(channel.look.slug), channel.look.label}}};
}

// A title with a Turkish and an English sound track (two tones) and Turkish subtitles.
MediaMaker::Recipe MediaMaker::clip(const MediaLook &look, int seconds) const
{
    // The inputs are numbered in order: 0 is the video, 1 the 330 Hz tone, 2 the 550 Hz tone and 3
    // the subtitle file. The maps keep that order, so audio stream 0 is the 330 Hz tone tagged tur
    // and audio stream 1 is the 550 Hz tone tagged eng.
    QStringList arguments =
        colourInput(look.colour, videoSize, seconds) + sineInput(330, seconds) + sineInput(550, seconds);
    arguments << QStringLiteral("-i") << subtitleFile(look.slug);
    for (const char *map : {"0:v", "1:a", "2:a", "3:s"})
        arguments << QStringLiteral("-map") << QString::fromLatin1(map);
    arguments << QStringLiteral("-vf") << drawings(textFile(look.slug), 48, true) << h264();
    arguments << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("64k")
              << QStringLiteral("-c:s") << QStringLiteral("srt");
    arguments << QStringLiteral("-metadata:s:a:0") << QStringLiteral("language=tur")
              << QStringLiteral("-metadata:s:a:0") << QStringLiteral("title=Türkçe")
              << QStringLiteral("-metadata:s:a:1") << QStringLiteral("language=eng")
              << QStringLiteral("-metadata:s:a:1") << QStringLiteral("title=English")
              << QStringLiteral("-metadata:s:s:0") << QStringLiteral("language=tur")
              << QStringLiteral("-metadata:s:s:0") << QStringLiteral("title=Türkçe");
    arguments << video(look.slug);
    // The subtitle text is part of the recipe's files, so cook writes it before ffmpeg reads it. A
    // change of label or length also changes the card and remakes the clip.
    return {video(look.slug),
            arguments,
            {{textFile(look.slug), look.label}, {subtitleFile(look.slug), subtitles(look.label, seconds)}}};
}

MediaMaker::Recipe MediaMaker::picture(const MediaLook &look, const QString &slug, QSize size, int fontSize) const
{
    QStringList arguments = colourInput(look.colour, size, 0);
    // -update 1 writes the single frame to the named file, not to a numbered image sequence.
    arguments << QStringLiteral("-vf") << drawings(textFile(slug), fontSize, false) << QStringLiteral("-frames:v")
              << QStringLiteral("1") << QStringLiteral("-update") << QStringLiteral("1") << image(slug);
    return {image(slug), arguments, {{textFile(slug), look.label}}};
}

bool MediaMaker::cook(const Recipe &recipe)
{
    const QDir folder(m_folder);
    // The card holds the arguments and each file's path and text. Any change to them, such as
    // drawing switching on or off, yields a different card.
    QString card = recipe.arguments.join(u'\n');
    for (const auto &[path, text] : recipe.files)
        card += u'\n' + path + u'\n' + text;
    const QString cardPath = folder.filePath(recipe.output + QStringLiteral(".recipe"));
    // The output is kept only when it exists and its saved card matches exactly.
    if (QFile::exists(folder.filePath(recipe.output)) && readText(cardPath) == card)
        return true;
    QDir().mkpath(QFileInfo(folder.filePath(recipe.output)).absolutePath());
    for (const auto &[path, text] : recipe.files) {
        if (!writeText(folder.filePath(path), text)) {
            m_problem = QStringLiteral("could not write %1").arg(folder.filePath(path));
            return false;
        }
    }
    QProcess ffmpeg;
    // Relative paths in the arguments (outputs, label files and font.ttf) resolve inside the media
    // folder.
    ffmpeg.setWorkingDirectory(m_folder);
    // -y overwrites an old output. -loglevel error keeps stderr to errors only, and that text
    // becomes the problem on failure.
    ffmpeg.start(m_ffmpeg, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                       QStringLiteral("error"), QStringLiteral("-y")} +
                               recipe.arguments);
    // A timeout, a crash or a non-zero exit code each count as failure.
    if (!ffmpeg.waitForFinished(ffmpegBoundMs) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        m_problem = QStringLiteral("ffmpeg could not make %1: %2")
                        .arg(recipe.output, QString::fromLocal8Bit(ffmpeg.readAllStandardError()).trimmed());
        return false;
    }
    // The card is written only after ffmpeg succeeds, so a failed run leaves the old card behind
    // and the output is made again next time.
    ++m_made;
    return writeText(cardPath, card);
}

} // namespace zelto::demo
