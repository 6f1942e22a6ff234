/*
 * Drives a resource manager through its synchronous, asynchronous and bulk calls, then checks the
 * returned object, the cache entry, the number of decodes and the log. Most tests hand Start the
 * files of an archive, load through mManager and read mFactory to learn whether a load decoded or
 * was served from the cache. Tests about order or lifetime pause mPool, or hold its single worker,
 * so that queued work stays put until the test lets it go. The last ones skip Start and call Init
 * themselves, to cover failed starts, a manager without a pool and malformed arguments.
 */
#include "support/AllocationCount.h"
#include "support/ResourceManagerFixture.h"

#include "kit/utils/Crc64.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

using Kit::ResourceIdentifier;
using Kit::ResourceLoadError;
using KorvaneTest::ArchiveFiles;
using KorvaneTest::TestFile;

namespace {

using namespace std::chrono_literals;

class ResourceManagerTest : public KorvaneTest::ResourceManagerFixture {
  protected:
    // A zero timeout only polls, so a pending future gives false instead of blocking the test.
    static bool IsReady(const std::shared_future<std::shared_ptr<Kit::IResource>>& future) {
        return future.wait_for(0s) == std::future_status::ready;
    }
    // The alternative is checked first because std::get throws on the wrong one; an entry that
    // holds a resource therefore gives false.
    static bool Holds(const Kit::ResourceCacheEntry& entry, ResourceLoadError error) {
        return std::holds_alternative<ResourceLoadError>(entry) &&
               std::get<ResourceLoadError>(entry) == error;
    }

    // Occupies the only worker until the returned promise is set.
    std::promise<void> BlockWorker() {
        // The task copies gate, whose shared state outlives this function, but refers to the local
        // started. If the returned promise is destroyed unset, the gate becomes ready all the same
        // and the worker is not stuck.
        std::promise<void> release;
        std::shared_future<void> gate = release.get_future().share();
        std::promise<void> started;
        std::future<void> running = started.get_future();
        (void)mPool->GetThreadPool()->Submit([gate, &started] {
            started.set_value();
            gate.wait();
        });
        // Returning only once the task runs keeps started alive until it is signalled. It also
        // takes the blocker out of the queue, so that WaitForQueued counts nothing but the tasks
        // submitted later.
        running.wait();
        return release;
    }

    // There is no timeout: a count that is never reached hangs the test. Call it only while the
    // workers are held, since a free worker could drain the queue between two polls.
    void WaitForQueued(std::size_t count) {
        while (mPool->GetThreadPool()->GetTasksQueued() < count) {
            std::this_thread::yield();
        }
    }
};

TEST_F(ResourceManagerTest, RepeatedLoadReturnsTheCachedObjectWithoutATask) {
    Start({{{"a.test", TestFile("A")}}});
    const auto first = mManager->LoadResourceByPath("a.test");
    ASSERT_NE(first, nullptr);

    // A paused pool would never run a task: only a ready future can answer.
    mPool->Pause();
    const auto again = mManager->LoadResourceAsyncByPath("a.test");
    EXPECT_TRUE(IsReady(again));
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(mPool->GetThreadPool()->GetTasksQueued(), 0U);
    EXPECT_EQ(mManager->LoadResourceProcessByPath("a.test"), first);
    // One decode from the first load; the three-way check above added none.
    EXPECT_EQ(mFactory->Decodes, 1);
    mPool->Unpause();
}

TEST_F(ResourceManagerTest, CacheHitsThroughThePathFormsAllocateNothing) {
    if (!KorvaneTest::AllocationCount::Available()) {
        GTEST_SKIP() << "allocations are counted through the sanitizers' hooks";
    }
    // Longer than a string keeps without allocating.
    const std::string path = "shaders/opengl/default.shader.glsl";
    // At 34 characters the path exceeds the inline buffer of the common std::string
    // implementations, so a hidden copy of it would show up in the count.
    Start({{{path, TestFile("shader")}}});
    const auto loaded = mManager->LoadResourceByPath(path);
    ASSERT_NE(loaded, nullptr);

    struct Case {
        const char* name;
        std::function<bool()> hit;
    };
    // The std::function objects are built here, before any counting starts, so storage they may
    // need for their captures is not charged to a lookup.
    const Case cases[] = {
        {"LoadResourceByPath", [&] { return mManager->LoadResourceByPath(path) == loaded; }},
        {"LoadResourceProcessByPath", [&] { return mManager->LoadResourceProcessByPath(path) == loaded; }},
        {"GetCachedResourceByPath", [&] { return mManager->GetCachedResourceByPath(path) == loaded; }},
        {"CheckCacheByPath",
         [&] {
             return std::get<std::shared_ptr<Kit::IResource>>(mManager->CheckCacheByPath(path)) == loaded;
         }},
        {"GetResourceDataByName",
         [&] { return mManager->GetResourceDataByName(path.c_str()) == loaded->GetRawPointer(); }},
    };
    for (const Case& c : cases) {
        // The results go into plain locals and are checked after the counter's block, because the
        // gtest macros may allocate themselves.
        bool hit = false;
        std::int64_t allocations = 0;
        {
            KorvaneTest::AllocationCount count;
            hit = c.hit();
            allocations = count.Count();
        }
        EXPECT_TRUE(hit) << c.name;
        EXPECT_EQ(allocations, 0) << c.name;
    }
    EXPECT_EQ(mFactory->Decodes, 1);
}

TEST_F(ResourceManagerTest, CacheKeysSeparatePathHashOwnerAndParentButNotTheMarker) {
    Start({{{"a.test", TestFile("A")}}});
    const auto plain = mManager->LoadResourceByPath("a.test");
    ASSERT_NE(plain, nullptr);

    // The identifier is a function so that each case can build it twice: the second load then has
    // to find the entry through an equal key, not through the same object.
    struct Case {
        const char* name;
        std::function<ResourceIdentifier()> identifier;
        bool samePlainObject;
    };
    const Case cases[] = {
        {"marked path", [] { return ResourceIdentifier("__TESH__a.test"); }, true},
        {"hash of the path", [] { return ResourceIdentifier(Kit::Crc64String("a.test")); }, false},
        {"other owner", [] { return ResourceIdentifier("a.test", 7); }, false},
        {"explicit parent", [&] { return ResourceIdentifier("a.test", 0, ArchiveAt(0)); }, false},
    };
    for (const Case& c : cases) {
        const auto loaded = mManager->LoadResource(c.identifier());
        ASSERT_NE(loaded, nullptr) << c.name;
        EXPECT_EQ(loaded == plain, c.samePlainObject) << c.name;
        EXPECT_EQ(mManager->LoadResource(c.identifier()), loaded) << c.name << " is cached under its own key";
    }
    // One decode for the plain path and one for each of the three cases with a key of their own.
    // The marked path shares the plain key and adds none.
    EXPECT_EQ(mFactory->Decodes, 4);
}

TEST_F(ResourceManagerTest, FailedLoadIsCachedAndRetriedUntilAFileExists) {
    Start({{{"a.test", TestFile("A")}}});
    EXPECT_EQ(mManager->LoadResourceByPath("late.test"), nullptr);
    // A failure leaves its own entry, distinct from NotCached, which is what a path that was never
    // requested reports.
    EXPECT_TRUE(Holds(mManager->CheckCacheByPath("late.test"), ResourceLoadError::LoadFailed));
    EXPECT_TRUE(mLog.HasLine("trace", "Failed to load resource file at path late.test")) << mLog.Text();
    EXPECT_TRUE(Holds(mManager->CheckCacheByPath("never.test"), ResourceLoadError::NotCached));

    // The file appears only after the failure has been cached. The next load must find it, so a
    // LoadFailed entry may not be treated as a final answer.
    ASSERT_TRUE(mManager->GetArchiveManager()->WriteFile(ArchiveAt(0), "late.test",
                                                         KorvaneTest::Bytes(TestFile("late"))));
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("late.test")), "late");
}

TEST_F(ResourceManagerTest, FactoryWithoutResultStoresFailureAndFactoryErrorReachesTheCaller) {
    // The payloads steer the test factory: "nothing" makes it return no resource and "throw" makes
    // it throw.
    Start({{{"empty.test", TestFile("nothing")}, {"bad.test", TestFile("throw")}}});
    EXPECT_EQ(mManager->LoadResourceByPath("empty.test"), nullptr);
    EXPECT_TRUE(Holds(mManager->CheckCacheByPath("empty.test"), ResourceLoadError::LoadFailed));
    EXPECT_TRUE(mLog.HasLine("trace", "Resource load FAILED empty.test on ResourceManager")) << mLog.Text();

    // The same path is loaded three times and throws each time, through the future as well as
    // directly, so an exception does not turn into a null result on a later load.
    EXPECT_THROW(mManager->LoadResourceByPath("bad.test"), std::runtime_error);
    EXPECT_THROW(mManager->LoadResourceAsyncByPath("bad.test").get(), std::runtime_error);
    EXPECT_THROW(mManager->LoadResourceProcessByPath("bad.test"), std::runtime_error);
}

TEST_F(ResourceManagerTest, DirtyResourceIsLoadedAnewAndReplacesTheEntry) {
    Start({{{"a.test", TestFile("A")}}});
    const auto old = mManager->LoadResourceByPath("a.test");
    // The test still holds the object, yet a dirty entry no longer counts as a hit: the cached
    // lookup gives null and the next load decodes again.
    old->Dirty();
    EXPECT_EQ(mManager->GetCachedResourceByPath("a.test"), nullptr);

    const auto fresh = mManager->LoadResourceByPath("a.test");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(Serial(fresh), Serial(old));
    EXPECT_EQ(mManager->GetCachedResourceByPath("a.test"), fresh);
}

TEST_F(ResourceManagerTest, UnloadDropsOnlyTheEntryAndAddResourceServesLoads) {
    Start({{{"a.test", TestFile("A")}}});
    // Unloading a path that was never loaded must leave no entry behind, not even a failure.
    mManager->UnloadResourceByPath("a.test");
    EXPECT_TRUE(Holds(mManager->CheckCacheByPath("a.test"), ResourceLoadError::NotCached));

    const auto held = mManager->LoadResourceByPath("a.test");
    mManager->UnloadResourceByPath("a.test");
    EXPECT_EQ(Payload(held), "A") << "a holder keeps the object";
    // The old object is still alive through held, but the cache has forgotten it, so this load
    // decodes a second one with another serial.
    EXPECT_NE(Serial(mManager->LoadResourceByPath("a.test")), Serial(held));

    auto added = std::make_shared<KorvaneTest::TestResource>(nullptr, "added", -7);
    mManager->AddResource("virtual.test", added);
    EXPECT_EQ(mManager->LoadResourceByPath("virtual.test"), added);
    // The two decodes are both of a.test. "virtual.test" is in no archive and is answered purely
    // by the object that was added.
    EXPECT_EQ(mFactory->Decodes, 2);
}

TEST_F(ResourceManagerTest, WaitingCallerAndTopPriorityTasksOvertakeQueuedWork) {
    ArchiveFiles files;
    for (const char* path : {"q0.test", "q1.test", "q2.test", "top.test", "wait.test"}) {
        // Each payload is the file's own path, so a result can be matched to the file it came
        // from.
        files[path] = TestFile(path);
    }
    // A single worker makes the decode order a direct record of the order in which tasks leave the
    // queue.
    Start({files}, 1);
    std::promise<void> release = BlockWorker();
    std::vector<std::shared_future<std::shared_ptr<Kit::IResource>>> queued;
    for (const char* path : {"q0.test", "q1.test", "q2.test"}) {
        queued.push_back(mManager->LoadResourceAsyncByPath(path, false, Kit::kNormalTaskPriority));
    }
    const auto top = mManager->LoadResourceAsyncByPath("top.test", false, Kit::kHighestTaskPriority);
    // The blocking load needs a thread of its own: the only worker is held until release is set,
    // so calling it here would deadlock.
    std::thread waiter([&] { EXPECT_EQ(Payload(mManager->LoadResourceByPath("wait.test")), "wait.test"); });
    // Three normal loads, the top one and the waiter's make five. Releasing earlier could let the
    // worker pick a task before the waiter's has arrived, and the expected order would depend on
    // timing.
    WaitForQueued(5);
    release.set_value();
    waiter.join();
    // Waiting for every future ensures that all five decodes are recorded before the order is
    // read.
    for (const auto& future : queued) {
        EXPECT_NE(future.get(), nullptr);
    }
    EXPECT_NE(top.get(), nullptr);

    const std::vector<std::string> order = mFactory->Order();
    ASSERT_EQ(order.size(), 5U);
    // Only the two overtaking loads are pinned down, in the order they were queued; the order
    // among the normal ones is left open.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 2),
              (std::vector<std::string>{"top.test", "wait.test"}));
}

TEST_F(ResourceManagerTest, ConcurrentLoadsOfOneIdentifierBothDecodeAndReturnTheFirstStored) {
    Start({{{"a.test", TestFile("A")}}});
    // Each decode waits until the other has begun, so neither load can find the other's stored
    // result. If the loads were serialised, or one were served from the cache, the latch would
    // never open and the test would hang.
    std::latch bothDecoding(2);
    mFactory->OnDecode = [&] { bothDecoding.arrive_and_wait(); };
    std::shared_ptr<Kit::IResource> results[2];
    std::thread loaders[2];
    for (int i = 0; i < 2; ++i) {
        loaders[i] = std::thread([&, i] { results[i] = mManager->LoadResourceProcessByPath("a.test"); });
    }
    for (std::thread& loader : loaders) {
        loader.join();
    }
    EXPECT_EQ(mFactory->Decodes, 2);
    ASSERT_NE(results[0], nullptr);
    // Two objects were decoded but both callers get the same one: the load that stores second
    // drops its own and returns the entry already there.
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(mManager->GetCachedResourceByPath("a.test"), results[0]);
}

TEST_F(ResourceManagerTest, TheFirstStoredObjectWinsOverAnEarlierDecodeStoredLater) {
    Start({{{"a.test", TestFile("A")}}});
    // The first load is held between its decode and its store until the second has stored.
    std::promise<void> firstDecoded;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    // Atomic because the hook runs on the extra thread and on the test's own thread.
    std::atomic<int> stores{0};
    mManager->SetBeforeStoreHook([&](const ResourceIdentifier&) {
        // The first load sees 0 and parks at the gate; the second sees 1 and goes straight on to
        // store.
        if (stores++ == 0) {
            firstDecoded.set_value();
            gate.wait();
        }
    });
    std::shared_ptr<Kit::IResource> early;
    std::thread first([&] { early = mManager->LoadResourceProcessByPath("a.test"); });
    // Without this wait the load below could reach the hook first and block the test's thread
    // before it sets release.
    firstDecoded.get_future().wait();
    const auto stored = mManager->LoadResourceProcessByPath("a.test");
    release.set_value();
    first.join();

    EXPECT_EQ(mFactory->Decodes, 2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(early, stored) << "the earlier decode gives up its own object";
    EXPECT_EQ(mManager->GetCachedResourceByPath("a.test"), stored);
    // The hook refers to locals of this test while the manager belongs to the fixture, so it has
    // to be removed before they go out of scope.
    mManager->SetBeforeStoreHook(nullptr);
}

TEST_F(ResourceManagerTest, QueuedTasksThatOutliveTheirManagerDoNothing) {
    Start({{{"a.test", TestFile("A")}, {"b.test", TestFile("B")}}}, 1);
    // Puts one entry in the cache and accounts for the single decode expected at the end.
    ASSERT_NE(mManager->LoadResourceByPath("b.test"), nullptr);
    mPool->Pause();
    const auto single = mManager->LoadResourceAsyncByPath("a.test");
    const auto bulk = mManager->LoadResourcesAsync("*.test", Kit::kNormalTaskPriority);
    mManager->DirtyResources("*.test");
    mManager->UnloadResourcesAsync("*.test", Kit::kNormalTaskPriority);
    // One task each for the single load, the bulk load, the dirtying and the unloading.
    EXPECT_EQ(mPool->GetThreadPool()->GetTasksQueued(), 4U);

    const std::weak_ptr<Kit::ResourceManager> weak = mManager;
    // The fixture's pointer must be the only strong reference; a task that captured a shared
    // pointer would keep the manager alive and fail the check below.
    mManager.reset();
    EXPECT_TRUE(weak.expired()) << "a queued task never keeps its manager";
    mPool->Unpause();
    // The futures still have to be fulfilled: the single load gives null and the bulk load a
    // non-null, empty list, rather than a broken promise.
    EXPECT_EQ(single.get(), nullptr);
    ASSERT_NE(bulk.get(), nullptr);
    EXPECT_TRUE(bulk.get()->empty());
    // The dirty and unload tasks leave no future to wait on here, so the whole pool is drained to
    // be sure they have run without a manager.
    mPool->GetThreadPool()->Wait();
    EXPECT_EQ(mFactory->Decodes, 1);
}

TEST_F(ResourceManagerTest, AlternateAssetsAreTriedFirstAndAFailedOverrideIsNotLookedForAgain) {
    Start({{{"p.test", TestFile("plain")}, {"alt/p.test", TestFile("alt")}, {"q.test", TestFile("q")}}});
    mManager->SetAltAssetsEnabled(true);

    EXPECT_EQ(Payload(mManager->LoadResourceByPath("p.test")), "alt");
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("p.test", true)), "plain") << "loadExact never tries alt/";
    // The exact load in between must not overwrite the alternate's entry; the two are cached
    // apart.
    EXPECT_EQ(Payload(mManager->GetCachedResourceByPath("p.test")), "alt");

    const auto q = mManager->LoadResourceByPath("q.test");
    EXPECT_EQ(Payload(q), "q");
    // Dirtying forces a real reload. Without it the second load would be a cache hit and prove
    // nothing about the search for alt/q.test.
    q->Dirty();
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("q.test")), "q");
    const std::string lookup = "Could not load File alt/q.test in ResourceManager";
    const std::string text = mLog.Text();
    ASSERT_NE(text.find(lookup), std::string::npos) << text;
    // Searching on from one past the first match finds no second, so the missing override was
    // looked up exactly once over both loads.
    EXPECT_EQ(text.find(lookup, text.find(lookup) + 1), std::string::npos) << text;

    mManager->SetAltAssetsEnabled(false);
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("p.test")), "plain");
}

TEST_F(ResourceManagerTest, PathMarkerIsRecognisedOnlyAtTheStart) {
    // "__TESH_" is one character short, and "x__TESH__" has the marker one place too late. The
    // marker with no path behind it still counts, and null gives false.
    const struct {
        const char* text;
        bool marked;
    } cases[] = {{"__TESH__a.test", true}, {"__TESH__", true}, {"__TESH_", false},
                 {"x__TESH__", false},     {"", false},        {nullptr, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Kit::ResourceManager::HasResourcePathPrefix(c.text), c.marked)
            << (c.text ? c.text : "null");
    }
}

// Before a successful start there are no archives and the pool of a failed start is paused: every
// load must answer at once instead of waiting on it.
TEST_F(ResourceManagerTest, UninitialisedManagerAnswersEveryLoadEmptyAtOnce) {
    for (const bool triedToStart : {false, true}) {
        SCOPED_TRACE(triedToStart ? "after a failed start" : "never started");
        CreateManager(1);
        if (triedToStart) {
            // Written as try and catch because the message is checked too, which EXPECT_THROW
            // cannot do.
            try {
                mManager->Init(
                    {{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
                ADD_FAILURE() << "Init succeeded without archives";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Failed to initialize ArchiveManager");
            }
            EXPECT_TRUE(mPool->GetThreadPool()->IsPaused());
            EXPECT_NE(mManager->GetResourceLoader(), nullptr);
        }
        EXPECT_FALSE(mManager->IsInitialized());
        EXPECT_EQ(mManager->LoadResourceByPath("a.test"), nullptr);
        EXPECT_EQ(mManager->LoadResourceByCrc(5), nullptr);
        // Readiness is polled rather than awaited: after a failed start the pool is paused, and a
        // queued load would never complete.
        EXPECT_TRUE(IsReady(mManager->LoadResourceAsyncByPath("a.test")));
        EXPECT_EQ(mManager->LoadFileProcess(ResourceIdentifier("a.test")), nullptr);
        EXPECT_EQ(mManager->ResolveMetaAlias(ResourceIdentifier("a.test")), nullptr);
        EXPECT_TRUE(mManager->LoadResources("*")->empty());
        EXPECT_EQ(mManager->GetResourceSizeByName("a.test"), 0U);
        EXPECT_FALSE(mManager->WriteResource(ResourceIdentifier("a.test"), {1}, true));
        mManager->DirtyResources("*");
        mManager->UnloadResources("*");
        // None of the calls above, dirtying and unloading included, may leave a task behind on the
        // pool.
        EXPECT_EQ(mPool->GetThreadPool()->GetTasksQueued(), 0U);
        // Here the failure is logged as an error, whereas a missing file on a started manager is
        // logged as a trace.
        EXPECT_TRUE(mLog.HasLine("error", "Failed to load resource file at path a.test")) << mLog.Text();
        EXPECT_TRUE(mLog.HasLine("error", "Failed to load resource file at hash 5")) << mLog.Text();
    }
}

TEST_F(ResourceManagerTest, StartThatSucceedsAfterAFailedOneResumesThePool) {
    CreateManager(1);
    // Nothing has been written to this directory yet, so the first Init throws; the same arguments
    // succeed once the file below exists. The validHashes key may be left out.
    const nlohmann::json args = {{"archivePaths", {(mDir / "later").string()}}};
    EXPECT_THROW(mManager->Init(args), std::runtime_error);
    ASSERT_TRUE(mPool->GetThreadPool()->IsPaused());

    mDir.Write("later/a.test", TestFile("A"));
    mManager->Init(args);
    ASSERT_TRUE(mManager->IsInitialized());
    EXPECT_FALSE(mPool->GetThreadPool()->IsPaused());
    // This test does not go through Start, so it registers the factories itself, before the first
    // load that needs them.
    RegisterTestFactories(*mManager->GetResourceLoader(), mFactory);
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("a.test")), "A");
}

TEST_F(ResourceManagerTest, ManagerWithoutAPoolRunsItsTasksInTheCallingThread) {
    auto manager = std::make_shared<Kit::ResourceManager>(nullptr);
    const nlohmann::json args = {{"archivePaths", {(mDir / "solo").string()}}};
    EXPECT_THROW(manager->Init(args), std::runtime_error);

    mDir.Write("solo/a.test", TestFile("A"));
    manager->Init(args);
    RegisterTestFactories(*manager->GetResourceLoader(), mFactory);
    const auto a = manager->LoadResourceByPath("a.test");
    EXPECT_EQ(Payload(a), "A");
    manager->DirtyResources("*");
    // Checked without any waiting: with no pool, the dirtying has finished by the time the call
    // returns.
    EXPECT_TRUE(a->IsDirty());
}

// The cases are a root that is no object, a string in place of the path list, and a string among
// the hashes. An empty path list alone ends in a runtime_error, so the type_error of the third
// case shows that the hashes are read before that check.
TEST_F(ResourceManagerTest, InitArgumentsOfTheWrongShapeLeaveInit) {
    for (const nlohmann::json& args :
         {nlohmann::json::array(), nlohmann::json{{"archivePaths", "not a list"}},
          nlohmann::json{{"archivePaths", nlohmann::json::array()},
                         {"validHashes", nlohmann::json::array({"x"})}}}) {
        CreateManager(1);
        EXPECT_THROW(mManager->Init(args), nlohmann::json::type_error) << args.dump();
        EXPECT_FALSE(mManager->IsInitialized());
    }
}

} // namespace
