/*
 * Tests the catalog response cache behind a source that talks to a fake panel. It covers
 * overlapping calls sharing one request, the in-memory copy, files served stale and renewed in the
 * background after 1,800 seconds, forceFresh windows, retries after time-outs and failures, file
 * permissions, keys and file names. A FakeClock drives the cache's clock and network deadlines,
 * while answers and the background writer run in real time, so tests wait in bounded waitFor
 * loops. ResponseMemory checks the byte-bounded least-recently-used memory directly.
 */
#include "common/event_bound.h"
#include "common/event_queue.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "panel_fixture.h"
#include "sources/cache/catalog_memory.h"
#include "sources/json/provider_json.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSemaphore>
#include <QThreadPool>
#include <filesystem>
#include <thread>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Cache key of the live categories request: the action name, a bar, then its parameters as compact
// JSON, as CacheKeysAndFileNames checks.
const char *liveCategoriesKey = "get_live_categories|{}";

// One category with id 1; its name tells each test which version of the answer it received.
QJsonArray categoryRows(const QString &title)
{
    return QJsonArray{QJsonObject{{"category_id", "1"}, {"category_name", title}}};
}

// A renewal that finds the network down.
QCoro::Task<CachedAnswer> failedFetch()
{
    // The throw leaves the returned task failed with HttpError; the unreachable co_return is what
    // makes this function a coroutine.
    throw HttpError("offline");
    co_return {};
}

QString firstTitle(const QList<Category> &categories)
{
    // value(0) yields a default Category with an empty title when the list is empty, so a missing
    // answer compares unequal instead of crashing.
    return categories.value(0).title;
}

// Keeps every worker of the shared pool busy until released, so that a file read started
// meanwhile waits for it.
class HeldWorkers
{
public:
    // Starts as many blocking jobs as the pool has threads, then waits on started until each has
    // begun, so no worker is free on return. The gate is shared by pointer, so the jobs keep it
    // alive even after this object is gone.
    HeldWorkers() : m_count(QThreadPool::globalInstance()->maxThreadCount())
    {
        auto started = std::make_shared<QSemaphore>();
        for (int i = 0; i < m_count; ++i)
            QThreadPool::globalInstance()->start([started, gate = m_gate] {
                started->release();
                gate->acquire();
            });
        started->acquire(m_count);
    }
    ~HeldWorkers() { release(); }
    void release()
    {
        // Releases one permit per job. Setting the count to zero makes the destructor's later call
        // release nothing, so release may be called early.
        m_gate->release(m_count);
        m_count = 0;
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    int m_count;
};

// Fake time for the cache's clock and the network deadlines and pauses.
class ResponseCache : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Every test starts with the panel answering Old unless it changes the rows.
        panel->setRows("get_live_categories", categoryRows("Old"));
    }

    // Waits (real time, bounded) until the panel has seen count requests of an action.
    void waitForRequests(const QString &action, int count)
    {
        EXPECT_TRUE(waitFor([&] { return panel->count(action) >= count; }, eventBoundMs)) << action.toStdString();
    }

    // Waits (real time, bounded) until the panel holds back one answer with holdAfter.
    void waitForHeldReply()
    {
        EXPECT_TRUE(waitFor([&] { return panel->server().heldCount() == 1; }, eventBoundMs));
    }

    // Moves fake time on in small steps until the panel has seen count requests; answers arrive
    // in real time, so the pause after one starts at a moment the test cannot see.
    void advanceUntilRequests(const QString &action, int count)
    {
        EXPECT_TRUE(waitFor(
            [&] {
                // Each poll moves fake time by 50 ms, so retry pauses elapse while the loop waits
                // for the next request in real time.
                clock.advance(50);
                return panel->count(action) >= count;
            },
            eventBoundMs))
            << action.toStdString();
    }

    // Waits (bounded) until the background writer has put text into the live categories' file.
    void waitForFileWith(const QString &text) const
    {
        // value_or("") treats a missing or unreadable file as empty, so the wait keeps polling
        // instead of failing.
        EXPECT_TRUE(waitFor([&] { return cacheFile()->read().value_or("").contains(text.toUtf8()); }, eventBoundMs))
            << text.toStdString();
    }

    // Fills the cache file of the live categories with "Old" and makes it ageMs old.
    void storeOldFile(qint64 ageMs)
    {
        // A fresh source fetches once and the background writer stores the file. The file time is
        // set only after that write has landed, so the write cannot reset it afterwards.
        EXPECT_EQ(firstTitle(awaitTask(newSource()->categories(Kind::live))), "Old");
        waitForFileWith("Old");
        QFile file(cacheFile()->path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::fromMSecsSinceEpoch(clock.nowMs() - ageMs), QFileDevice::FileModificationTime));
        // Earlier requests are forgotten, so tests count only those made after the file is stored.
        panel->server().clearRequests();
    }

    std::optional<CatalogCacheFile> cacheFile() const
    {
        // The file is chosen from a scope of panel address and user, each followed by a bar, plus
        // the request key; another user gives another scope, which
        // FilesAreOwnerOnlyAndBoundToTheirText uses.
        return CatalogCacheFile::forKey(panel->address() + u'|' + panelUser + u'|', liveCategoriesKey);
    }

    FakeClock clock;
};

} // namespace

TEST_F(ResponseCache, OverlappingCallsShareOneRequestAndLaterOnesUseMemory)
{
    // Both calls run at once and must share one request; after the panel switches to New, a later
    // call still gets Old with one request counted, so it came from memory.
    RunningTask first(source->categories(Kind::live));
    RunningTask second(source->categories(Kind::live));
    EXPECT_EQ(firstTitle(first.result()), "Old");
    EXPECT_EQ(firstTitle(second.result()), "Old");
    panel->setRows("get_live_categories", categoryRows("New"));
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Old");
    EXPECT_EQ(panel->count("get_live_categories"), 1);
}

TEST_F(ResponseCache, ShortGuideIsSharedWhileRunningButNeverKept)
{
    panel->setGuide("41", QJsonDocument::fromJson(R"([{"title":"News"}])").array());
    // holdAfter 0 holds the reply, so both calls are surely in flight together and share it. The
    // third call, made after they finish, sends a second request, and no file is written for the
    // guide.
    panel->script("get_short_epg", ScriptedReply{.body = R"({"epg_listings":[{"title":"News"}]})", .holdAfter = 0});
    RunningTask first(source->epg(41));
    RunningTask second(source->epg(41));
    waitForHeldReply();
    panel->server().releaseHeld();
    EXPECT_EQ(first.result().size(), 1);
    EXPECT_EQ(second.result().size(), 1);
    EXPECT_EQ(awaitTask(source->epg(41)).size(), 1);
    EXPECT_EQ(panel->count("get_short_epg"), 2);
    EXPECT_TRUE(QDir(Catalog::cacheFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(ResponseCache, StaleFileIsServedAtOnceAndRenewedInTheBackground)
{
    struct Case {
        qint64 ageMs;
        bool renewed;
    };
    // 1,800,000 ms is the edge of the 1,800-second time to live: a file exactly that old is fresh
    // and served with no request, while one a millisecond older is served as it is and then
    // renewed.
    for (const Case c : {Case{1'800'000, false}, Case{1'800'001, true}}) {
        panel->setRows("get_live_categories", categoryRows("Old"));
        storeOldFile(c.ageMs);
        panel->setRows("get_live_categories", categoryRows("New"));
        const int sentBefore = transport.sentCount();
        // A new source has nothing in memory, so its answer must come from the file.
        auto reader = newSource();
        EXPECT_EQ(firstTitle(awaitTask(reader->categories(Kind::live))), "Old") << c.ageMs;
        if (c.renewed) {
            waitForRequests("get_live_categories", 1);
            EXPECT_TRUE(
                waitFor([&] { return firstTitle(awaitTask(reader->categories(Kind::live))) == "New"; }, eventBoundMs));
            waitForFileWith("New");
            EXPECT_EQ(firstTitle(awaitTask(newSource()->categories(Kind::live))), "New"); // the file was rewritten
        } else {
            // A renewal starts as the file is served: none was sent.
            EXPECT_EQ(transport.sentCount(), sentBefore);
            EXPECT_EQ(firstTitle(awaitTask(reader->categories(Kind::live))), "Old");
        }
        // storeOldFile cleared earlier requests, so this counts only the current round's.
        EXPECT_EQ(panel->count("get_live_categories"), c.renewed ? 1 : 0) << c.ageMs;
    }
}

TEST_F(ResponseCache, FailedRenewalKeepsTheStaleValue)
{
    // 2,000,000 ms is past the time to live, so the first call serves Old and starts a renewal;
    // two 500 replies use up both of its attempts.
    storeOldFile(2'000'000);
    panel->script("get_live_categories", ScriptedReply::json("{}", 500));
    panel->script("get_live_categories", ScriptedReply::json("{}", 500));
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Old");
    // Two requests show that the renewal retried; once it has given up, the stale value is still
    // served.
    advanceUntilRequests("get_live_categories", 2);
    ASSERT_TRUE(transport.waitUntilQuiet()); // the renewal has given up
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Old");
}

TEST_F(ResponseCache, AFileReplacedWhileReadIsAgedByTheVersionRead)
{
    // Two versions of the file, one fresh and one past its time to live, take turns at its path
    // while caches read it: an answer is renewed exactly when it came from the old version.
    const std::optional<CatalogCacheFile> file = cacheFile();
    ASSERT_TRUE(file);
    const auto storeVersion = [&](const char *title, qint64 ageMs) {
        const std::filesystem::path version = (Catalog::cacheFolder() + u'/' + title).toStdString();
        EXPECT_TRUE(file->write('"' + QByteArray(title) + '"'));
        QFile stored(file->path());
        EXPECT_TRUE(stored.open(QIODevice::ReadWrite) &&
                    stored.setFileTime(QDateTime::fromMSecsSinceEpoch(clock.nowMs() - ageMs),
                                       QFileDevice::FileModificationTime));
        std::filesystem::rename(file->path().toStdString(), version);
        return version;
    };
    // Fresh, at age 0, and Old, at 2,000,000 ms, are separate files moved off the cache path. The
    // thread below hard-links one to a spare name and renames it over the path, so the path always
    // names a whole version while the two alternate.
    const std::filesystem::path versions[] = {storeVersion("Fresh", 0), storeVersion("Old", 2'000'000)};
    const std::filesystem::path path = file->path().toStdString();
    const std::filesystem::path spare = path.string() + ".next";
    std::jthread replacing([&](std::stop_token stop) {
        for (int turn = 0; !stop.stop_requested(); ++turn) {
            std::error_code failed;
            // Failures land in failed and are ignored; the next turn simply tries again.
            std::filesystem::create_hard_link(versions[turn % 2], spare, failed);
            std::filesystem::rename(spare, path, failed);
            std::this_thread::yield();
        }
    });
    ASSERT_TRUE(waitFor([&] { return file->exists(); }, eventBoundMs));

    int renewals = 0;
    // The fetch only counts its calls and fails, so a renewal shows up as a change in renewals and
    // leaves the value as it was read.
    const CatalogCache::Fetch offline = [&renewals] {
        ++renewals;
        return failedFetch();
    };
    int mismatches = 0;
    // A new CatalogCache for each read means every answer comes from the file, with a time to live
    // of 1800 seconds. The age used must belong to the version whose text was read, so renewed and
    // Old must agree in all 300 reads across many interleavings with the replacing thread.
    for (int read = 0; read < 300; ++read) {
        CatalogCache cache; // nothing in memory
        const int renewalsBefore = renewals;
        const QString title = awaitTask(cache.get(liveCategoriesKey, 1800, file, offline)).string();
        const bool renewed = renewals > renewalsBefore;
        if (renewed != (title == "Old"))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << "of 300 reads";
}

TEST_F(ResponseCache, ForceFreshIgnoresFilesForTwentySeconds)
{
    // storeOldFile(0) leaves a fresh file that would normally be served; forceFresh makes the next
    // call fetch New instead.
    storeOldFile(0);
    panel->setRows("get_live_categories", categoryRows("New"));
    source->forceFresh();
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "New");
    EXPECT_EQ(panel->count("get_live_categories"), 1);

    panel->setRows("get_live_categories", categoryRows("Newer"));
    // At 19,000 ms a second forceFresh restarts the twenty-second window, so 19,999 ms later,
    // 38,999 ms after the first, files are still ignored and Newer is fetched.
    clock.advance(19'000);
    source->forceFresh(); // memory emptied, the window starts again
    clock.advance(19'999);
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Newer");
    waitForFileWith("Newer");
    panel->setRows("get_live_categories", categoryRows("Newest"));
    // After 21,000 ms this window has closed, so the file holding Newer is served and Newest is
    // never requested, leaving two requests in all.
    source->forceFresh();
    clock.advance(21'000);
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Newer"); // from the file again
    EXPECT_EQ(panel->count("get_live_categories"), 2);
}

TEST_F(ResponseCache, ForceFreshDuringAFileReadWinsOverTheFile)
{
    storeOldFile(0);
    panel->setRows("get_live_categories", categoryRows("New"));
    auto reader = newSource();
    // The file is still being read when the refresh is asked for, and a request joins the read.
    HeldWorkers workers;
    RunningTask reading(reader->categories(Kind::live));
    reader->forceFresh();
    RunningTask joined(reader->categories(Kind::live));
    workers.release();
    // Both the started read and the joined call get the fetched New rather than the file's Old,
    // and only one request is sent.
    EXPECT_EQ(firstTitle(reading.result()), "New");
    EXPECT_EQ(firstTitle(joined.result()), "New");
    EXPECT_EQ(firstTitle(awaitTask(reader->categories(Kind::live))), "New");
    EXPECT_EQ(panel->count("get_live_categories"), 1);
}

TEST_F(ResponseCache, RequestRunningAcrossForceFreshKeepsItsValueOutOfMemory)
{
    panel->script("get_live_categories",
                  ScriptedReply{.body = R"([{"category_id":"1","category_name":"Old"}])", .holdAfter = 0});
    // The held reply keeps the request in flight across forceFresh. Its caller still gets Old, but
    // memory must not keep that value, so the next call fetches New.
    RunningTask running(source->categories(Kind::live));
    waitForHeldReply();
    source->forceFresh();
    panel->server().releaseHeld();
    EXPECT_EQ(firstTitle(running.result()), "Old");
    panel->setRows("get_live_categories", categoryRows("New"));
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "New");
}

TEST_F(ResponseCache, SecondAttemptAfterATimeOut)
{
    panel->script("get_live_categories", ScriptedReply{.stall = true});
    RunningTask running(source->categories(Kind::live));
    waitForRequests("get_live_categories", 1);
    // The first attempt times out at 25,000 ms of fake time; 699 ms later no retry has been sent,
    // and it goes out when the 700 ms pause ends. drainEventQueue lets queued work run before
    // counting.
    clock.advance(24'999);
    EXPECT_FALSE(running.finished());
    clock.advance(1); // attempt 1 times out
    clock.advance(699);
    drainEventQueue();
    EXPECT_EQ(transport.sentCount(), 1);
    clock.advance(1); // the pause is over
    waitForRequests("get_live_categories", 2);
    EXPECT_EQ(firstTitle(running.result()), "Old");
    // The retry repeats the same query string.
    EXPECT_EQ(panel->requests().value(1).rawQuery, panel->requests().value(0).rawQuery);
}

TEST_F(ResponseCache, SecondTimeOutPassesThrough)
{
    panel->script("get_live_categories", ScriptedReply{.stall = true});
    panel->script("get_live_categories", ScriptedReply{.stall = true});
    RunningTask running(source->categories(Kind::live));
    waitForRequests("get_live_categories", 1);
    // 25,700 ms covers the first time-out and the pause; the next 40,000 ms exceed the second
    // attempt's deadline, and its HttpTimeout reaches the caller.
    clock.advance(25'700);
    waitForRequests("get_live_categories", 2);
    clock.advance(40'000);
    EXPECT_THROW(running.result(), HttpTimeout);
}

TEST_F(ResponseCache, LastStatusIsTheFailureAndNothingIsKept)
{
    // The attempts get 500 and then 404. The reported error is the last status, nothing is written
    // to disk, and the next call sends a third request that gets Old from the default rows.
    panel->script("get_live_categories", ScriptedReply::json("{}", 500));
    panel->script("get_live_categories", ScriptedReply::json("{}", 404));
    RunningTask running(source->categories(Kind::live));
    advanceUntilRequests("get_live_categories", 2);
    try {
        running.result();
        FAIL() << "no failure";
    } catch (const CatalogError &error) {
        EXPECT_STREQ(error.what(), "HTTP 404");
    }
    EXPECT_FALSE(cacheFile()->exists());
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Old");
    EXPECT_EQ(panel->count("get_live_categories"), 3);
    EXPECT_EQ(panel->requests().value(1).rawQuery, panel->requests().value(0).rawQuery);
}

TEST_F(ResponseCache, BodyThatIsNoJsonFailsAndIsNotKept)
{
    // The body cannot be parsed as JSON, so the call fails with a runtime_error and no file is
    // written.
    panel->script("get_live_categories", ScriptedReply::text("<html>busy</html>"));
    EXPECT_THROW(awaitTask(source->categories(Kind::live)), std::runtime_error);
    EXPECT_FALSE(cacheFile()->exists());
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Old");
}

TEST_F(ResponseCache, LargeBodiesAroundTheWorkerThreshold)
{
    // Bodies of 200,000 and 200,001 bytes fall on either side of the worker threshold and must
    // give the same result. The title is the body less 40 bytes of JSON around it, and the file
    // holds the body plus a 142-byte stamp line.
    for (const qsizetype size : {qsizetype(200'000), qsizetype(200'001)}) {
        auto reader = newSource();
        // forceFresh skips the file left by the previous round, so each size is fetched.
        reader->forceFresh();
        panel->script("get_live_categories", ScriptedReply::json(FakePanel::bodyOfSize(size)));
        const QString title = firstTitle(awaitTask(reader->categories(Kind::live)));
        EXPECT_EQ(title.size(), size - 40) << size;
        // The stamp line (its word and two digests) and the body.
        EXPECT_TRUE(waitFor([&] { return QFileInfo(cacheFile()->path()).size() == size + 142; }, eventBoundMs)) << size;
    }
}

TEST_F(ResponseCache, FilesAreOwnerOnlyAndBoundToTheirText)
{
    EXPECT_EQ(firstTitle(awaitTask(source->categories(Kind::live))), "Old");
    waitForFileWith("Old");
    const QString path = cacheFile()->path();
    const auto permissions = QFileInfo(path).permissions();
    // testFlags requires both owner bits; the next check allows none of the group, other or
    // owner-execute bits.
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther | QFileDevice::ExeOwner));

    // Another account whose file name is the same (a hash collision) finds this file and misses.
    auto other = CatalogCacheFile::forKey(panel->address() + QStringLiteral("|someone else|"), liveCategoriesKey);
    ASSERT_TRUE(other);
    QFile::remove(other->path());
    ASSERT_TRUE(QFile::copy(path, other->path()));
    EXPECT_TRUE(other->exists());
    // The copy is found under the other account's name but reads as a miss, because the file is
    // bound to the text it was stored for; the original path still reads.
    EXPECT_FALSE(other->read());
    EXPECT_TRUE(cacheFile()->read());
}

TEST_F(ResponseCache, CacheKeysAndFileNames)
{
    // Keys keep parameters in the order given and JSON-escape quotes, backslashes and control
    // characters, leaving non-ASCII characters as they are.
    EXPECT_EQ(CatalogCache::key("get_live_categories", {}), "get_live_categories|{}");
    EXPECT_EQ(CatalogCache::key("get_live_streams", {{"category_id", "5"}}), R"(get_live_streams|{"category_id":"5"})");
    EXPECT_EQ(CatalogCache::key("get_short_epg", {{"stream_id", "41"}, {"limit", "6"}}),
              R"(get_short_epg|{"stream_id":"41","limit":"6"})");
    EXPECT_EQ(CatalogCache::key("a", {{"k", "\"\\\n\x01ş"}}), QString::fromUtf8(R"(a|{"k":"\"\\\n\u0001ş"})"));
    // hashName gives eight lowercase hex digits; these two values pin down the hash used for file
    // names.
    EXPECT_EQ(CatalogCacheFile::hashName(""), "811c9dc5");
    EXPECT_EQ(CatalogCacheFile::hashName("a"), "e40c292c");
    // Cache files sit under the catalog cache folder and end in .json.
    EXPECT_TRUE(cacheFile()->path().startsWith(Catalog::cacheFolder() + "/"));
    EXPECT_TRUE(cacheFile()->path().endsWith(".json"));
}

TEST(ResponseMemory, KeepsAnswersUpToItsBoundLettingGoOfTheLeastRecentlyUsed)
{
    // Answers read in windows hold their body: 1,000 bytes each.
    const auto answer = [](char letter) {
        // 996 letters plus the brackets and quotes make a 1,000-byte body, which is what heldBytes
        // counts.
        return ProviderJson::parse("[\"" + QByteArray(996, letter) + "\"]", ProviderLimits{0, 64});
    };
    const auto kept = [](CatalogMemory &memory, const char *key) { return memory.find(key).has_value(); };
    // A bound of 2,500 bytes holds two such answers, so a third pushes out the least recently
    // used.
    CatalogMemory memory(2'500);
    memory.keep("a", answer('a'));
    memory.keep("b", answer('b'));
    ASSERT_EQ(memory.heldBytes(), 2'000);
    EXPECT_TRUE(kept(memory, "a")); // now b is the least recently used
    memory.keep("c", answer('c'));
    // Keeping c would reach 3,000 bytes, over the 2,500 bound, so b goes and the total returns to
    // 2,000.
    EXPECT_FALSE(kept(memory, "b"));
    EXPECT_TRUE(kept(memory, "a"));
    EXPECT_EQ(memory.find("c")->elements().value(0).string(), QString(996, u'c'));
    EXPECT_EQ(memory.heldBytes(), 2'000);

    // Kept again under its key, an answer counts once; one larger than the bound is not kept,
    // and lets go of the older value of its key.
    memory.keep("a", answer('A'));
    EXPECT_EQ(memory.heldBytes(), 2'000);
    EXPECT_EQ(memory.find("a")->elements().value(0).string(), QString(996, u'A'));
    // This 2,604-byte answer exceeds the bound by itself, so it is not kept and the earlier c is
    // dropped as well, leaving only a at 1,000 bytes.
    memory.keep("c", ProviderJson::parse("[\"" + QByteArray(2'600, 'x') + "\"]", ProviderLimits{0, 64}));
    EXPECT_FALSE(kept(memory, "c"));
    EXPECT_EQ(memory.heldBytes(), 1'000);
    // clear drops every answer and resets the byte count to zero.
    memory.clear();
    EXPECT_FALSE(kept(memory, "a"));
    EXPECT_EQ(memory.heldBytes(), 0);
}
