/*
 * Checks mpvPlayableUrl: stream URLs of the network schemes come back as given, every other libmpv
 * protocol, bare or relative path and malformed or padded text gives nullopt, and a local file is
 * accepted only when it exists in the bundled assets folder, as a fully encoded file URL.
 */
#include "playback/mpv/stream_url.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zelto;

namespace {

// The scheme matches regardless of case and the query string is kept, with no rewriting.
TEST(MpvPlayableUrl, PassesStreamAddressesUnchanged)
{
    for (const QString url :
         {"http://panel.example:8080/live/u/p/1.ts", "HTTPS://cdn.example/a.m3u8?x=1", "udp://@239.0.0.1:1234",
          "rtp://239.1.1.1:5004", "rtsp://cam.example/stream", "rtmp://live.example/app/key"})
        EXPECT_EQ(mpvPlayableUrl(url), url) << url.toStdString();
}

TEST(MpvPlayableUrl, RefusesWhatLibmpvWouldOpenByItself)
{
    for (const QString url :
         {"av://dshow:video=Integrated Camera", "edl://%10%/etc/passwd", "memory://hello", "file:///etc/passwd",
          "/etc/passwd", "clip.ts", "ytdl://x", "lavf://http://a", "ffmpeg://concat:a|b", "fd://0",
          " http://leading.space/", "-http://x", "slice://0-10@http://a/b", "http:/no-slashes", ""})
        EXPECT_EQ(mpvPlayableUrl(url), std::nullopt) << url.toStdString();
}

// A plain path and its file URL give the same fully encoded file URL.
TEST(MpvPlayableUrl, AcceptsOnlyFilesOfTheBundledAssets)
{
    QDir().mkpath(bundledAssetsDir());
    const QString clip = bundledAssetsDir() + "/intro-test.mp4";
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(mpvPlayableUrl(clip), QUrl::fromLocalFile(clip).toString(QUrl::FullyEncoded));
    EXPECT_EQ(mpvPlayableUrl(QUrl::fromLocalFile(clip).toString()),
              QUrl::fromLocalFile(clip).toString(QUrl::FullyEncoded));
    EXPECT_EQ(mpvPlayableUrl(bundledAssetsDir() + "/../../intro-test.mp4"), std::nullopt);
    // A missing file inside the folder is refused as well, so an accepted path must name an
    // existing file in the folder.
    EXPECT_EQ(mpvPlayableUrl(bundledAssetsDir() + "/missing.mp4"), std::nullopt);
    // Removed so that later runs start without it.
    QFile::remove(clip);
}

} // namespace
