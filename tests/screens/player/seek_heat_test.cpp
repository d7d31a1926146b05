// The viewing heat of a title against the fake service: which titles get one, the load with
// its range checks, the minute report of the bins watched, frames grabbed 1.4 s into a bin and
// uploaded where the service has no thumbnail, the nearest preview; and the seek bar's curve
// and preview in the player.
#include "overlay_fixture.h"
#include "playback/seek_heat.h"
#include "settings/settings.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>

using namespace zelto;
using namespace zelto::testing;

namespace {

constexpr qint64 second = 1000;
// 100 bins of 2 s.
constexpr qint64 length = 200 * second;

// Fills a 640x360 picture with one colour and encodes it as JPEG, so a fake engine can hand out a
// frame whose colour survives lossy encoding well enough to be checked later.
QByteArray jpegOf(QColor colour)
{
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return jpeg;
}

// Alternates 0.2 on even indexes and 0.9 on odd ones, so the heat line has a known length and two
// distinct levels.
QJsonArray values(int count)
{
    QJsonArray line;
    for (int i = 0; i < count; ++i)
        line.append(i % 2 ? 0.9 : 0.2);
    return line;
}

class SeekHeatTest : public StateTest
{
protected:
    void SetUp() override { startWatching(addProfile("Ayşe")); }

    // Every heat under test streams the same HTTP address from host media.example, which the load
    // later sends as its host query value.
    std::unique_ptr<SeekHeat> heatOf(const QString &key = "movie:42", bool television = false)
    {
        return SeekHeat::of(key, "http://media.example:8080/movie/u/p/42.mkv", state.get(), television);
    }
    // Playback moves into the bin at position and the engine notifies.
    void at(SeekHeat &heat, qint64 positionMs)
    {
        engine.moveTo(positionMs);
        heat.tick(&engine);
    }
    // Keeps only the posts the fake service received that carry the given field, so bin reports
    // ("bins") and thumbnail uploads ("img") can be counted apart.
    QList<QJsonObject> posts(const char *key)
    {
        QList<QJsonObject> found;
        for (const QJsonObject &post : service.heatPosts())
            if (post.contains(QLatin1String(key)))
                found.append(post);
        return found;
    }

    // One engine serves every test in the suite; the television case makes its own so its frame
    // count starts at zero.
    FakeEngine engine{EngineKind::zelto};
};

TEST_F(SeekHeatTest, OnlyMoviesAndEpisodesStreamedFromAHostHaveHeat)
{
    const auto heat = heatOf("ep:7");
    ASSERT_TRUE(heat);
    // Each pair is expected to yield no heat: a series key, local file, generated source, HTTP
    // without a host, portal addresses in either case, an empty id and an id too large for its
    // number type.
    for (const auto &[key, address] : std::vector<std::pair<QString, QString>>{
             {"series:12", "http://h/x.mkv"},
             {"movie:42", "file:///home/me/film.mkv"},
             {"movie:42", "av://lavfi:testsrc"},
             {"movie:42", "http:///x.mkv"},
             {"movie:42", "mag://movie/3"}, // a portal's title before it hands out its link
             {"movie:42", "MAG://movie/3"},
             {"movie:", "http://h/x.mkv"},
             {"movie:99999999999999999999", "http://h/x.mkv"},
         })
        EXPECT_FALSE(SeekHeat::of(key, address, state.get(), false))
            << key.toStdString() << " " << address.toStdString();
    // Without a state there is no heat, even for an address whose scheme would otherwise qualify.
    EXPECT_FALSE(SeekHeat::of("movie:42", "https://h/x.mkv", nullptr, false));
    // Schemes are accepted regardless of letter case, and streaming protocols other than HTTP
    // count as streamed from a host.
    for (const QString address : {"HTTPS://h/x.mkv", "http://h/x.mkv", "rtmp://h/vod/x", "rtsp://h:554/x.mkv",
                                  "udp://239.0.0.1:1234", "rtp://h:5004"}) {
        const auto reported = SeekHeat::of("movie:42", address, state.get(), false);
        EXPECT_TRUE(reported) << address.toStdString();
    }
    // A position at the very end falls in the last bin, 99, rather than a 101st; 3 s over 2 s bins
    // gives bin 1.
    EXPECT_EQ(SeekHeat::binOf(length, length), 99);
    EXPECT_EQ(SeekHeat::binOf(3 * second, length), 1);
}

TEST_F(SeekHeatTest, LoadsTheLineAndTheThumbnailsTheServiceHasWithinRange)
{
    // Thumbnail numbers include 7.9 and the out-of-range 250 and -1, which lie outside bins 0 to
    // 99 of a 100-bin title.
    service.setHeat("m", 42,
                    {{"base", "https://cdn.example/t/"}, {"th", QJsonArray{3, 7.9, 250, -1}}, {"heat", values(11)}});
    const auto heat = heatOf();
    QSignalSpy loaded(heat.get(), &SeekHeat::loaded);
    awaitTask(heat->load());
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(heat->heatLine().size(), 11);
    const RecordedRequest request = service.requestsTo("/vod/heat").last();
    EXPECT_EQ(request.queryValue("host"), "media.example");
    // 0.035 of the title is bin 3, which has its own thumbnail; 0.09 is bin 9, whose nearest
    // thumbnail is bin 7.
    EXPECT_EQ(heat->previewAt(0.035).address, "https://cdn.example/t/3.webp");
    EXPECT_EQ(heat->previewAt(0.09).address, "https://cdn.example/t/7.webp"); // two bins away
    EXPECT_EQ(heat->previewAt(0.2).address, "");                              // nothing within three bins
    EXPECT_EQ(heat->previewAt(0.995).address, "");                            // 250 is no bin

    // The same service with ten values instead of eleven checks the lower bound on the heat line's
    // length.
    service.setHeat("e", 7, {{"base", "https://cdn.example/t/"}, {"heat", values(10)}});
    const auto episode = heatOf("ep:7");
    awaitTask(episode->load());
    EXPECT_TRUE(episode->heatLine().isEmpty()); // ten values draw no curve
}

TEST_F(SeekHeatTest, ReportsTheBinsEnteredOnceAMinuteAtMostTwicePerBin)
{
    const auto heat = heatOf();
    engine.startPlaying(0, length);
    // Twenty ticks half a second apart cover bins 0 to 4, four ticks per bin, yet each bin is
    // reported once.
    for (qint64 position = 0; position < 10 * second; position += second / 2)
        at(*heat, position); // bins 0 to 4
    heat->flush();
    ASSERT_TRUE(waitUntil([&] { return posts("bins").size() == 1; }));
    const QJsonObject first = posts("bins").first();
    EXPECT_EQ(first.value("bins").toObject(), (QJsonObject{{"0", 1}, {"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}}));
    EXPECT_TRUE(first.value("first").toBool());
    // The duration is sent in whole seconds: 200 s for the 200 000 ms title.
    EXPECT_EQ(first.value("dur").toInt(), 200);
    EXPECT_EQ(first.value("kind").toString(), "m");
    EXPECT_EQ(first.value("id").toInt(), 42);

    // A flush with no bin entered since the last report must post nothing, or the wait below for a
    // second post would pass too early.
    heat->flush(); // nothing new
    // Bins 2 and 4 were already reported in the first post; entering them again counts each once
    // more in the second post.
    for (const qint64 position : {4 * second, 8 * second, 4 * second, 8 * second, 4 * second})
        at(*heat, position); // bin 2 thrice, bin 4 twice
    heat->flush();
    ASSERT_TRUE(waitUntil([&] { return posts("bins").size() == 2; }));
    EXPECT_EQ(posts("bins").last().value("bins").toObject(), (QJsonObject{{"2", 1}, {"4", 1}}));
    EXPECT_FALSE(posts("bins").last().value("first").toBool());
    // Letting pending work run shows that no third post follows, so the repeated visits to bin 2
    // add nothing beyond its second report.
    settle();
    EXPECT_EQ(posts("bins").size(), 2);
}

TEST_F(SeekHeatTest, ATitleShorterThanAMinuteIsNeitherCountedNorGrabbed)
{
    const auto heat = heatOf();
    engine.frameJpeg = jpegOf(Qt::red);
    // 59 s is just under a minute, the limit below which the title is neither reported nor
    // grabbed.
    engine.startPlaying(0, 59 * second);
    at(*heat, 10 * second);
    clock.advance(SeekHeat::grabAfterMs);
    heat->flush();
    settle();
    EXPECT_TRUE(service.heatPosts().isEmpty());
    EXPECT_EQ(engine.framesTaken, 0);
}

TEST_F(SeekHeatTest, AFrameIsGrabbedInABinStillPlayingAndUploadedWhereTheServiceHasNone)
{
    service.setHeat("m", 42, {{"base", "https://cdn.example/t/"}, {"th", QJsonArray{6}}});
    const auto heat = heatOf();
    awaitTask(heat->load());
    engine.frameJpeg = jpegOf(Qt::blue);
    // Playback starts at 10 s, which is bin 5 of the 2 s bins.
    engine.startPlaying(10 * second, length); // bin 5
    heat->tick(&engine);
    // One millisecond short of the grab delay takes no frame; the last millisecond triggers it.
    clock.advance(SeekHeat::grabAfterMs - 1);
    EXPECT_EQ(engine.framesTaken, 0);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return posts("img").size() == 1; }));
    const QJsonObject upload = posts("img").first();
    EXPECT_EQ(upload.value("bin").toInt(), 5);
    QImage sent;
    // The engine gave a JPEG, but the upload is read back as base64 PNG, scaled to the picture
    // width.
    ASSERT_TRUE(sent.loadFromData(QByteArray::fromBase64(upload.value("img").toString().toLatin1()), "PNG"));
    EXPECT_EQ(sent.width(), SeekHeat::pictureWidth);
    // 0.05 is bin 5, where the grabbed frame is kept locally; 0.065 falls in bin 6, where the
    // service's thumbnail is served.
    EXPECT_EQ(heat->previewAt(0.05).picture.width(), SeekHeat::pictureWidth);
    EXPECT_EQ(heat->previewAt(0.065).address, "https://cdn.example/t/6.webp"); // the service's at the bin

    // A frame is still taken in bin 6 and kept for its preview, but it is not uploaded since the
    // service already has one there.
    at(*heat, 12 * second); // bin 6: the service has it
    clock.advance(SeekHeat::grabAfterMs);
    // Taken and made small off the UI thread: the grab has ended once its picture is kept.
    ASSERT_TRUE(waitUntil([&] { return !heat->previewAt(0.065).picture.isNull(); }));
    EXPECT_EQ(engine.framesTaken, 2);
    // Pausing in bin 7 before the delay ends cancels the grab: no frame is taken and the upload
    // count stays at one.
    at(*heat, 14 * second); // bin 7, paused before the grab
    engine.pauseHere();
    clock.advance(SeekHeat::grabAfterMs);
    settle();
    EXPECT_EQ(engine.framesTaken, 2);
    EXPECT_EQ(posts("img").size(), 1);
}

TEST_F(SeekHeatTest, AtMostThirtyThumbnailsAreUploadedAndATelevisionGrabsNone)
{
    const auto heat = heatOf();
    engine.frameJpeg = jpegOf(Qt::green);
    engine.startPlaying(0, length);
    QSignalSpy pictures(heat.get(), &SeekHeat::pictureAdded);
    // Thirty-one bins, 0 to 30, each entered for the full grab delay; waiting for every picture
    // keeps the grabs from overlapping.
    for (int bin = 0; bin < 31; ++bin) {
        at(*heat, bin * 2 * second);
        clock.advance(SeekHeat::grabAfterMs);
        ASSERT_TRUE(waitUntil([&] { return pictures.size() == bin + 1; }));
    }
    settle();
    EXPECT_EQ(posts("img").size(), SeekHeat::maxUploads);
    // 0.305 is bin 30, the 31st grab: it is beyond the upload limit yet its picture still serves
    // the preview locally.
    EXPECT_FALSE(heat->previewAt(0.305).picture.isNull()); // the 31st serves its preview here

    FakeEngine other(EngineKind::zelto);
    other.frameJpeg = jpegOf(Qt::green);
    other.startPlaying(0, length);
    // The television heat counts bins and reports them on flush, but takes no frame even after the
    // full grab delay.
    const auto onTv = heatOf("movie:42", true);
    onTv->tick(&other);
    clock.advance(SeekHeat::grabAfterMs);
    onTv->flush();
    ASSERT_TRUE(waitUntil([&] { return posts("bins").size() == 1; })); // counted and reported
    EXPECT_EQ(other.framesTaken, 0);
}

class HeatInThePlayerTest : public OverlayTest
{
};

TEST_F(HeatInThePlayerTest, TheSeekBarDrawsTheCurveAndShowsThePreviewWhileSeeking)
{
    // A thumbnail of the service, served on loopback.
    QDir(TestMedia::get().folder()).mkpath("heat");
    // The thumbnail is 176x99 and stored as PNG data under a .webp name, matching the address the
    // heat builds from the base.
    QImage thumbnail(176, 99, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkCyan);
    ASSERT_TRUE(thumbnail.save(TestMedia::get().folder() + "/heat/50.webp", "PNG"));
    service.setHeat("m", 42, {{"base", media.url("heat/")}, {"th", QJsonArray{50}}, {"heat", values(20)}});
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    // Playback starts at 95 s, bin 47; the seek lands at 105 s, bin 52, whose nearest thumbnail is
    // that of bin 50.
    engine->startPlaying(95 * second, length);
    ASSERT_TRUE(waitFor([&] { return shown("seekHeat"); }));
    EXPECT_EQ(screen().item("seekHeat")->property("values").toList().size(), 20);
    EXPECT_FALSE(shown("seekPreview"));
    focusControls();
    screen().click(Qt::Key_Right); // to 1:45, bin 52
    ASSERT_TRUE(shown("seekPreview"));
    EXPECT_EQ(screen().item("seekPreviewThumbnail")->property("url").toString(), media.url("heat/50.webp"));
    const QQuickItem *picture = screen().item("netImagePicture");
    ASSERT_TRUE(waitFor([&] { return picture->opacity() == 1.0; })); // loaded and faded in
    const QQuickItem *bar = screen().item("seekBar");
    const QQuickItem *preview = screen().item("seekPreview");
    // 105 s of 200 s is 0.525 of the bar; the preview is centred there, so its left edge lies half
    // its 176 width, 88, to the left.
    EXPECT_NEAR(preview->x(), bar->width() * 0.525 - 88, 0.5);
    EXPECT_EQ(preview->width(), 176);
    EXPECT_EQ(preview->height(), 99);
    saveScreenshot("seek_heat_preview");
    // Once the seek delay ends the preview hides, and bin 52 becomes one the playback entered.
    clock.advance(PlayerScreenState::seekAfterMs);
    EXPECT_FALSE(shown("seekPreview"));
    player()->leave(); // the close reports the bins watched
    ASSERT_TRUE(waitFor([&] { return !service.heatPosts().isEmpty(); }));
    // The report on leaving holds the starting bin 47 and the bin 52 reached by the seek.
    EXPECT_EQ(service.heatPosts().first().value("bins").toObject(), (QJsonObject{{"47", 1}, {"52", 1}}));
}

TEST_F(HeatInThePlayerTest, APictureGrabbedWhilePlayingIsThePreviewNearIt)
{
    // A 5 s seek step moves 100 s to 105 s, bin 52, two bins past the grabbed frame of bin 50.
    awaitTask(Settings::setSeekStep(5));
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->frameJpeg = jpegOf(Qt::magenta);
    engine->startPlaying(100 * second, length); // bin 50
    // The progress item exposes its heat only once the player has made one for the title, so the
    // clock must not advance before that.
    ASSERT_TRUE(waitFor([&] { return player()->progress()->heat() != nullptr; }));
    clock.advance(SeekHeat::grabAfterMs);
    // 0.5 of the title is bin 50, where the grabbed frame is kept once taken and made small.
    ASSERT_TRUE(waitFor([&] { return !player()->progress()->heat()->previewAt(0.5).picture.isNull(); }));
    focusControls();
    screen().click(Qt::Key_Right); // to 1:45, bin 52: the frame of bin 50 is the nearest
    ASSERT_TRUE(shown("seekPreviewPicture"));
    EXPECT_FALSE(shown("seekPreviewThumbnail"));
    const QQuickItem *preview = screen().item("seekPreview");
    const QPointF centre = preview->mapToScene(QPointF(preview->width() / 2, preview->height() / 2));
    // Near magenta: the frame went through JPEG.
    const auto drawn = [&] {
        const QColor colour = screen().window().grabWindow().pixelColor(centre.toPoint());
        return colour.red() > 200 && colour.green() < 60 && colour.blue() > 200;
    };
    EXPECT_TRUE(waitFor(drawn)) << screen().window().grabWindow().pixelColor(centre.toPoint()).name().toStdString();
}

} // namespace
