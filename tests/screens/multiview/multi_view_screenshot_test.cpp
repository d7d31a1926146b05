// Pictures of the screen for a person to look at, in the real window on the Xvfb display with
// the real texts: two, four (in every language) and six tiles playing test patterns, the turns
// of a single connection, and the channel dialog over a grid with a stream that fails.
#include "multi_view_fixture.h"
#include "playback/test_media.h"
#include "settings/translator.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace zelto;
using namespace zelto::testing;

namespace {

// The lavfi sources, one per pattern file. Channels past the sixth reuse them by index modulo this
// size.
const QStringList patterns{"testsrc", "smptebars", "testsrc2", "rgbtestsrc", "smptehdbars", "yuvtestsrc"};
// Each logo takes the two characters after the four-character prefix, so "TR: Show TV" gives "SH".
const QStringList names{"TR: TRT 1 HD", "TR: Show TV", "DE: Das Erste", "TR: Kanal D",
                        "UK: BBC One",  "TR: ATV",     "TR: Star TV",   "TR: Habertürk"};

// Six moving test patterns of 20 s and a logo per channel, made once for the suite.
class ScreenshotMedia
{
public:
    // A function-local static, built on first use, so ffmpeg runs once per test process. If the
    // constructor throws, the next call tries again.
    static const ScreenshotMedia &get()
    {
        static const ScreenshotMedia media;
        return media;
    }
    QString folder() const { return m_folder.path(); }

private:
    ScreenshotMedia()
    {
        for (int i = 0; i < patterns.size(); ++i) {
            QProcess ffmpeg;
            ffmpeg.setWorkingDirectory(folder());
            // Each pattern is 20 s of H.264 at 480x270 and 25 frames per second in MPEG-TS, with a
            // key frame every 25 frames, written as patternN.ts into the temporary folder.
            ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                    patterns.at(i) + "=size=480x270:rate=25:duration=20", "-c:v", "libx264", "-preset",
                                    "ultrafast", "-pix_fmt", "yuv420p", "-g", "25", "-f", "mpegts",
                                    QStringLiteral("pattern%1.ts").arg(i)});
            // A run that takes over 60 s or exits non-zero throws, so no suite goes on with
            // missing media.
            if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
                throw std::runtime_error("ffmpeg failed");
        }
        // Hues step by 45 degrees, so the eight logos get hues 0 to 315.
        for (int i = 0; i < names.size(); ++i)
            logo(names.at(i), QColor::fromHsv(i * 45, 160, 220))
                .save(m_folder.filePath(QStringLiteral("logo%1.png").arg(i)));
    }

    // A 256 by 256 transparent image holding a filled circle in the given colour, with the name's
    // two letters in bold white at its centre.
    static QImage logo(const QString &name, const QColor &colour)
    {
        QImage image(256, 256, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(image.rect());
        painter.setPen(Qt::white);
        painter.setFont(QFont("Barlow", 72, QFont::Bold));
        painter.drawText(image.rect(), Qt::AlignCenter, name.mid(4, 2).toUpper());
        return image;
    }

    // The folder and the files made in it are removed when this object is destroyed, which for the
    // static is at program exit.
    QTemporaryDir m_folder;
};

class MultiViewScreenshotTest : public MultiViewTest
{
protected:
    // Television by default; the desktop subclass passes false.
    explicit MultiViewScreenshotTest(bool tv = true) : MultiViewTest(tv) {}

    void SetUp() override
    {
        MultiViewTest::SetUp();
        // Installs the translator so the shots carry real texts. TearDown switches back to English
        // so the next test does not inherit another language.
        I18nTranslator::install(&screen().engine());
    }

    void TearDown() override
    {
        L::setLang(QStringLiteral("en"));
        MultiViewTest::TearDown();
    }

    // The named channels, the first six on their own pattern; failing channels get an address
    // that is not served.
    MultiViewScreen namedChannels(int connections, QList<int> failing = {})
    {
        // Channel ids are i + 1; urlOf turns an id back into its index with id - 1.
        MultiViewScreen screen;
        for (int i = 0; i < names.size(); ++i)
            screen.channels.append(
                Item{Kind::live, i + 1, names.at(i), patternServer.url(QStringLiteral("logo%1.png").arg(i))});
        // failing is captured by copy. gone.ts is never made, so those channels get an address the
        // server cannot answer.
        screen.urlOf = [this, failing](const Item &channel) {
            const int index = int(channel.id) - 1;
            if (failing.contains(index))
                return patternServer.url(QStringLiteral("gone.ts"));
            return patternServer.url(QStringLiteral("pattern%1.ts").arg(index % patterns.size()));
        };
        screen.connections = connections;
        return screen;
    }

    // Shot once every tile that plays has shown a few pictures.
    void shoot(const QString &name)
    {
        // Waits ten frames so every playing tile has drawn pictures before the shot.
        for (int frames = 0; frames < 10; ++frames)
            screen().waitForFrame();
        saveScreenshot(name);
    }

    // The first fixture built triggers the media creation, and every test then serves the same
    // folder.
    MediaServer patternServer{ScreenshotMedia::get().folder()};
};

TEST_F(MultiViewScreenshotTest, FourTilesInEveryLanguage)
{
    open(namedChannels(4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    screen().click(Qt::Key_Right);
    for (const char *lang : {"en", "tr", "de", "da"}) {
        L::setLang(QString::fromLatin1(lang));
        // Compares the hint with L::t of its key after each language change, so the shot shows the
        // texts of that language.
        EXPECT_EQ(screen().item(QStringLiteral("multiviewHint"))->property("text").toString(),
                  L::t(QStringLiteral("multiview_keys")));
        shoot(QStringLiteral("multiview-4-tiles-%1").arg(lang));
    }
}

TEST_F(MultiViewScreenshotTest, SixTiles)
{
    open(namedChannels(6));
    QMetaObject::invokeMethod(screen().item(QStringLiteral("multiviewCount6")), "clicked");
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3, 4, 5}));
    shoot(QStringLiteral("multiview-6-tiles-en"));
}

TEST_F(MultiViewScreenshotTest, TurnsOfOneConnection)
{
    open(namedChannels(1));
    ASSERT_TRUE(waitUntilPlaying({0}));
    // With one connection, one turn moves playback from tile 0 to tile 1. Tile 0 must still hold
    // its last frame before the shot.
    clock.advance(MultiViewState::turnEveryMs);
    ASSERT_TRUE(waitUntilPlaying({1}));
    ASSERT_TRUE(tileData(0, MultiViewTileModel::HasFrameRole).toBool());
    L::setLang(QStringLiteral("de"));
    shoot(QStringLiteral("multiview-turns-de"));
}

TEST_F(MultiViewScreenshotTest, TheChannelDialogOverAFailedTile)
{
    // Tile 3's channel fails. The shot waits for its failed state and for the other three engines
    // to start.
    open(namedChannels(4, {3}));
    ASSERT_TRUE(waitFor([this] { return tileData(3, MultiViewTileModel::FailedRole).toBool(); }));
    for (const int index : {0, 1, 2})
        ASSERT_TRUE(waitFor([&] { return tileEngine(index) && tileEngine(index)->started(); })) << index;
    shoot(QStringLiteral("multiview-failed-tile-en"));
    // The menu key opens the channel dialog. Its first row must have focus before switching to
    // Turkish and shooting again.
    screen().click(Qt::Key_Menu);
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("multiviewPickRow0")));
    L::setLang(QStringLiteral("tr"));
    shoot(QStringLiteral("multiview-picker-tr"));
}

class MultiViewDesktopScreenshotTest : public MultiViewScreenshotTest
{
protected:
    MultiViewDesktopScreenshotTest() : MultiViewScreenshotTest(false) {}
};

TEST_F(MultiViewDesktopScreenshotTest, TwoTiles)
{
    open(namedChannels(2));
    ASSERT_TRUE(waitUntilPlaying({0, 1}));
    shoot(QStringLiteral("multiview-2-tiles-en"));
}

} // namespace
