/*
 * Tests NetImagePolicy's address filter and its vector check, then the NetImage QML item installed
 * through NetImageFactory with a temporary disk cache, fed by a FakeHttpServer that serves a small
 * PNG and a 404. A second fixture drives the factory's QNetworkAccessManager directly, as the
 * loader uses it, closing replies at awkward moments. NetworkMisuse records two kinds of Qt
 * network warnings from any thread, and each of those tests requires that none were said or that a
 * later request still completes.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "fakes/fake_http_server.h"
#include "screen_harness.h"
#include "ui/net_image/net_image_factory.h"
#include "ui/net_image/net_image_policy.h"

#include <QBuffer>
#include <QDir>
#include <QHostInfo>
#include <QImage>
#include <QMutex>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using zelto::NetImageFactory;
using zelto::NetImagePolicy;
using zelto::testing::FakeHttpServer;
using zelto::testing::ScreenHarness;
using zelto::testing::ScriptedReply;
using zelto::testing::waitFor;

namespace {

TEST(NetImagePolicy, loadsOnlyHttpAndHttpsAddresses)
{
    // source trims the spaces, lowercases the scheme and returns an empty URL for any other scheme
    // and for an http address without a host.
    const std::pair<const char *, const char *> cases[] = {
        {"http://img.example/a.png", "http://img.example/a.png"},
        {"https://img.example/a.png?size=2", "https://img.example/a.png?size=2"},
        {"  HTTPS://img.example/a.png ", "https://img.example/a.png"},
        {"", ""},
        {"file:///etc/passwd", ""},
        {"/home/user/a.png", ""},
        {"qrc:/qt/qml/ZeltoTV/assets/img/logo-mark.png", ""},
        {"data:image/png;base64,iVBORw0KGgo=", ""},
        {"ftp://img.example/a.png", ""},
        {"javascript:alert(1)", ""},
        {"http:///a.png", ""},
    };
    NetImagePolicy policy;
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(policy.source(QString::fromUtf8(address)), QUrl(QString::fromUtf8(expected))) << address;
}

TEST(NetImagePolicy, vectorPicturesAreTheAddressesWhosePathEndsInSvg)
{
    // The check is case-sensitive and looks only at the path: a query is ignored, and "svg" in a
    // query or as a bare path segment is not enough.
    const std::pair<const char *, bool> cases[] = {
        {"https://img.example/p1.svg", true},           {"https://img.example/p1.svg?v=3", true},
        {"https://img.example/p1.SVG", false},          {"https://img.example/p1.png", false},
        {"https://img.example/svg?name=p1.svg", false}, {"", false},
    };
    NetImagePolicy policy;
    for (const auto &[address, vector] : cases)
        EXPECT_EQ(policy.isVector(QString::fromUtf8(address)), vector) << address;
}

// Encodes an 8x12 red image as PNG in memory, the body the fake server sends for a picture.
QByteArray png()
{
    QImage image(8, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The url alias lets a test change the address later through the root item's property.
const QByteArray picture = R"(
import QtQuick
import ZeltoTV

Item {
    property alias url: image.url
    NetImage { id: image; objectName: "image"; width: 80; height: 120 }
}
)";

// Members are destroyed in reverse order, so the screen goes before the server and the cache
// folder it uses.
class NetImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory has to be installed in the engine before any QML is loaded by show().
        NetImageFactory::install(&screen.engine(), cacheDir.path());
        server.route("GET", "/poster.png", [](const auto &) { return ScriptedReply::text(png(), 200, "image/png"); });
        server.route("GET", "/broken.png", [](const auto &) { return ScriptedReply::text("no", 404); });
    }

    QQuickItem *show(const QString &url) { return screen.loadQml(picture, {{"url", url}}); }

    // netImagePicture and netImageFallback are objects inside the NetImage item, found by name.
    QObject *pictureItem() const { return screen.find("netImagePicture"); }
    bool fallbackShown() const { return screen.item("netImageFallback")->isVisible(); }
    int status() const { return pictureItem()->property("status").toInt(); }
    QUrl source() const { return pictureItem()->property("source").toUrl(); }

    QTemporaryDir cacheDir;
    FakeHttpServer server;
    ScreenHarness screen;
};

// These match QtQuick Image.Status: Null 0, Ready 1, Loading 2, Error 3.
constexpr int imageNull = 0;
constexpr int imageReady = 1;
constexpr int imageError = 3;

// An empty address leaves the picture without a source and the fallback visible; changing the
// address afterwards makes exactly one request.
TEST_F(NetImageTest, noAddressShowsTheFallbackWithoutARequest)
{
    show(QString());
    EXPECT_TRUE(fallbackShown());
    EXPECT_EQ(status(), imageNull);
    EXPECT_TRUE(source().isEmpty()); // nothing to load
    // A later picture is the first request the server sees.
    screen.root()->setProperty("url", server.baseUrl().toString() + QStringLiteral("/poster.png"));
    EXPECT_TRUE(waitFor([&] { return status() == imageReady; }, zelto::testing::eventBoundMs));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/poster.png");
}

// A file URL to a real, readable picture still gives no source.
TEST_F(NetImageTest, localFilesAreRefused)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("local.png"));
    QImage(4, 4, QImage::Format_RGB32).save(path);
    show(QUrl::fromLocalFile(path).toString());
    EXPECT_TRUE(source().isEmpty()); // the picture is never asked to load it
    EXPECT_EQ(status(), imageNull);
    EXPECT_TRUE(fallbackShown());
}

// Once ready, the fallback hides and the picture reaches full opacity; one request was made, and
// the cache folder holds something.
TEST_F(NetImageTest, pictureFadesInOverTheFallbackAndIsKeptOnDisk)
{
    show(server.baseUrl().toString() + QStringLiteral("/poster.png"));
    EXPECT_TRUE(waitFor([&] { return status() == imageReady; }, zelto::testing::eventBoundMs));
    EXPECT_TRUE(waitFor([&] { return !fallbackShown(); }, zelto::testing::eventBoundMs));
    EXPECT_DOUBLE_EQ(pictureItem()->property("opacity").toReal(), 1);
    EXPECT_EQ(server.requestsTo("/poster.png").size(), 1);
    EXPECT_FALSE(QDir(cacheDir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(NetImageTest, failedDownloadKeepsTheFallback)
{
    // The picture tells of the failed transfer as a QML warning.
    EXPECT_NONFATAL_FAILURE(
        {
            show(server.baseUrl().toString() + QStringLiteral("/broken.png"));
            EXPECT_TRUE(waitFor([&] { return status() == imageError; }, zelto::testing::eventBoundMs));
        },
        "Error transferring");
    EXPECT_TRUE(fallbackShown());
}

// What Qt's network layer says of its own misuse, from whichever thread it speaks.
class NetworkMisuse
{
public:
    NetworkMisuse() { s_previous = qInstallMessageHandler(&keep); }
    ~NetworkMisuse()
    {
        // Restores the previous handler and clears the record, so the next test starts with none
        // said.
        qInstallMessageHandler(s_previous);
        QMutexLocker lock(&s_mutex);
        s_said.clear();
    }
    QStringList said() const
    {
        QMutexLocker lock(&s_mutex);
        return s_said;
    }

private:
    // Keeps only the two messages of interest and forwards every message to the previous handler,
    // so the usual output is unchanged.
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("must only be called once")) ||
            message.contains(QLatin1String("could not de-queue request"))) {
            QMutexLocker lock(&s_mutex);
            s_said.append(message);
        }
        s_previous(type, context, message);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_said;
    static inline QtMessageHandler s_previous = nullptr;
};

// The network of the image loader, used as the loader uses it: one request per picture, closed
// when the picture goes away before its answer.
class NetImageNetworkTest : public ::testing::Test
{
protected:
    QNetworkReply *ask(const QUrl &url) { return network->get(QNetworkRequest(url)); }
    // Lists every reply still parented to the manager, including ones the caller no longer holds.
    QList<QNetworkReply *> running() const { return network->findChildren<QNetworkReply *>(); }
    // Ends once the network's replies are all gone, and Qt's address lookup of host with them.
    void settle(const QString &host)
    {
        // waitFor without a bound uses its default.
        ASSERT_TRUE(waitFor([&] { return running().isEmpty(); }));
        // A lookup of a name that is being looked up waits for the first; its end is posted to
        // the network's thread before this one's begins.
        bool looked = false;
        QHostInfo::lookupHost(host, network.get(), [&looked](const QHostInfo &) { looked = true; });
        ASSERT_TRUE(waitFor([&] { return looked; }));
        // A request sent now reaches the network's thread after that end.
        std::unique_ptr<QNetworkReply> after(ask(QUrl(QStringLiteral("http://after.invalid/p.png"))));
        ASSERT_TRUE(waitFor([&] { return after->isFinished(); }));
    }

    QTemporaryDir cacheDir;
    NetImageFactory factory{cacheDir.path()};
    std::unique_ptr<QNetworkAccessManager> network{factory.create(nullptr)};
};

// A port of this machine where nothing listens: a request there is refused at once.
quint16 closedPort()
{
    // Listening without a port asks the system for a free one; the server closes as it goes out of
    // scope, leaving the port unused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

TEST_F(NetImageNetworkTest, aPictureClosedAsItsFailureComesInFailsOnce)
{
    NetworkMisuse misuse;
    std::unique_ptr<QNetworkReply> reply(ask(QUrl(QStringLiteral("http://127.0.0.1:%1/p.png").arg(closedPort()))));
    // The loader closes a picture that scrolled away; here at the worst moment, once the
    // network's reply took in its failure and before its end.
    for (QNetworkReply *taking : running())
        QObject::connect(taking, &QNetworkReply::errorOccurred, reply.get(), [&reply] { reply->close(); });
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    // The close came before the end, so the reply reports cancellation rather than the refused
    // connection.
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    reply.reset();
    settle(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(misuse.said().isEmpty()) << misuse.said().join(u'\n').toStdString();
}

TEST_F(NetImageNetworkTest, aPictureClosedWhileItsHostIsLookedUpDropsNoQueuedRequest)
{
    NetworkMisuse misuse;
    const QString host = QStringLiteral("poster.invalid");
    std::unique_ptr<QNetworkReply> reply(ask(QUrl(QStringLiteral("http://%1/p.png").arg(host))));
    // Closing right after the request, while the host is still being looked up, finishes the reply
    // at once with cancellation.
    reply->close();
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    reply.reset();
    settle(host);
    EXPECT_TRUE(misuse.said().isEmpty()) << misuse.said().join(u'\n').toStdString();
}

TEST_F(NetImageNetworkTest, aPictureClosedAfterItsAnswerBeganStopsTheDownload)
{
    FakeHttpServer server;
    ScriptedReply slow = ScriptedReply::text(png(), 200, "image/png");
    // With holdAfter set the server keeps back part of the answer; the wait for a held request and
    // for bytes read puts the close after the answer began.
    slow.holdAfter = 10;
    server.route("GET", "/slow.png", [slow](const auto &) { return slow; });
    std::unique_ptr<QNetworkReply> reply(ask(server.baseUrl().resolved(QUrl(QStringLiteral("/slow.png")))));
    ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1 && reply->bytesAvailable() > 0; }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->close();
    EXPECT_TRUE(waitFor([&] { return running() == QList<QNetworkReply *>{reply.get()}; }))
        << "the network's reply ends too";
}

TEST_F(NetImageNetworkTest, picturesClosedBeforeTheirAnswerHoldUpNoLaterPictureOfTheirHost)
{
    FakeHttpServer server;
    // Every path without a route stalls and never answers.
    server.setFallback([](const auto &) {
        ScriptedReply stalled;
        stalled.stall = true;
        return stalled;
    });
    server.route("GET", "/shown.png", [](const auto &) { return ScriptedReply::text(png(), 200, "image/png"); });
    // Without the silence bound only their closing can end them.
    network->setTransferTimeout(0);
    // Twice as many as Qt's connections to a host: some sent, the others queued behind them.
    std::vector<std::unique_ptr<QNetworkReply>> scrolledPast;
    for (int i = 0; i < 12; ++i)
        scrolledPast.emplace_back(ask(server.baseUrl().resolved(QUrl(QStringLiteral("/past%1.png").arg(i)))));
    // Waiting for six requests to reach the server means the first connections are busy and the
    // rest are queued when they close.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 6; }));
    for (const auto &reply : scrolledPast)
        reply->close();
    std::unique_ptr<QNetworkReply> shown(ask(server.baseUrl().resolved(QUrl(QStringLiteral("/shown.png")))));
    ASSERT_TRUE(waitFor([&] { return shown->isFinished(); }));
    // The shown picture must finish without error even though all twelve earlier requests to its
    // host were stalled or queued.
    EXPECT_EQ(shown->error(), QNetworkReply::NoError);
}

} // namespace
