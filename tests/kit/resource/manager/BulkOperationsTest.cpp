#include "support/ResourceManagerFixture.h"

#include "kit/utils/Crc64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

using Kit::ResourceFilter;
using Kit::ResourceIdentifier;
using KorvaneTest::ArchiveFiles;
using KorvaneTest::Bytes;
using KorvaneTest::TestFile;

namespace {

class BulkOperationsTest : public KorvaneTest::ResourceManagerFixture {
  protected:
    static ResourceFilter Filter(std::list<std::string> includes, std::list<std::string> excludes = {},
                                 std::uintptr_t owner = 0) {
        return ResourceFilter(std::move(includes), std::move(excludes), owner, nullptr);
    }
    void Drain() { mPool->GetThreadPool()->Wait(); }
    bool IsCached(const ResourceIdentifier& identifier) {
        return std::holds_alternative<std::shared_ptr<Kit::IResource>>(mManager->CheckCache(identifier));
    }

    const ArchiveFiles mFiles = {{"data/one.test", TestFile("one")},
                                 {"data/two.test", TestFile("two")},
                                 {"data/empty.test", TestFile("nothing")},
                                 {"data/notes.txt", "plain text, no resource"},
                                 {"other/three.test", TestFile("three")}};
};

TEST_F(BulkOperationsTest, LoadResourcesGivesOneElementPerListedPathOnASingleWorker) {
    Start({mFiles}, 1);
    const auto listed = mManager->GetArchiveManager()->ListFiles({"data/*"}, {});
    const auto loaded = mManager->LoadResources("data/*");
    ASSERT_EQ(loaded->size(), listed->size());
    ASSERT_EQ(loaded->size(), 4U);
    for (std::size_t i = 0; i < listed->size(); ++i) {
        const std::string& path = (*listed)[i];
        const bool loads = path == "data/one.test" || path == "data/two.test";
        EXPECT_EQ((*loaded)[i] != nullptr, loads) << path;
        if (loads) {
            EXPECT_EQ(Payload((*loaded)[i]), mFiles.at(path).substr(64)) << path;
        }
    }
}

TEST_F(BulkOperationsTest, FiltersSelectByIncludeAndExcludeMasks) {
    Start({mFiles});
    const struct {
        const char* name;
        ResourceFilter filter;
        std::size_t count;
    } cases[] = {
        {"no include mask selects every path", Filter({}), 5},
        {"one empty include mask selects nothing", Filter({""}), 0},
        {"either include mask", Filter({"data/one*", "other/*"}), 2},
        {"exclude wins", Filter({"*.test"}, {"data/*"}), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mManager->LoadResources(c.filter)->size(), c.count) << c.name;
    }
    EXPECT_TRUE(mManager->LoadResources(std::string())->empty()) << "the mask form keeps an empty mask";
}

TEST_F(BulkOperationsTest, LoadResourcesUsesTheFilterOwnerAndPassesFactoryErrorsOn) {
    Start({{{"a.test", TestFile("a")}, {"bad.test", TestFile("throw")}}});
    const auto loaded = mManager->LoadResources(Filter({"a.test"}, {}, 9));
    ASSERT_EQ(loaded->size(), 1U);
    EXPECT_TRUE(IsCached(ResourceIdentifier("a.test", 9)));
    EXPECT_FALSE(IsCached(ResourceIdentifier("a.test")));

    EXPECT_THROW(mManager->LoadResources("bad.test"), std::runtime_error);
    EXPECT_THROW(mManager->LoadResourcesAsync("*", Kit::kNormalTaskPriority).get(), std::runtime_error);
}

TEST_F(BulkOperationsTest, DirtyMarksCachedResourcesAndDropsFailedEntries) {
    Start({mFiles});
    const auto one = mManager->LoadResourceByPath("data/one.test");
    EXPECT_EQ(mManager->LoadResourceByPath("data/empty.test"), nullptr);
    const auto three = mManager->LoadResourceByPath("other/three.test");

    mManager->DirtyResources("data/*");
    Drain();
    EXPECT_TRUE(one->IsDirty());
    EXPECT_FALSE(three->IsDirty());
    EXPECT_TRUE(
        std::holds_alternative<Kit::ResourceLoadError>(mManager->CheckCacheByPath("data/empty.test")));
    EXPECT_EQ(std::get<Kit::ResourceLoadError>(mManager->CheckCacheByPath("data/empty.test")),
              Kit::ResourceLoadError::NotCached);

    const auto fresh = mManager->LoadResourceByPath("data/one.test");
    EXPECT_NE(Serial(fresh), Serial(one));
    EXPECT_EQ(mManager->GetCachedResourceByPath("data/one.test"), fresh);
}

TEST_F(BulkOperationsTest, UnloadRemovesOnlyEntriesOfTheDefaultOwnerAndArchive) {
    Start({mFiles});
    const ResourceIdentifier plain("data/one.test");
    const ResourceIdentifier owned("data/one.test", 7);
    const ResourceIdentifier parented("data/two.test", 0, ArchiveAt(0));
    for (const ResourceIdentifier& identifier : {plain, owned, parented}) {
        ASSERT_NE(mManager->LoadResource(identifier), nullptr);
    }
    // The filter's owner is not what unloading goes by.
    mManager->UnloadResources(Filter({"data/*"}, {}, 7));
    EXPECT_FALSE(IsCached(plain));
    EXPECT_TRUE(IsCached(owned));
    EXPECT_TRUE(IsCached(parented));

    ASSERT_NE(mManager->LoadResource(plain), nullptr);
    mManager->UnloadResourcesAsync("data/*", Kit::kNormalTaskPriority);
    Drain();
    EXPECT_FALSE(IsCached(plain));
}

TEST_F(BulkOperationsTest, WriteResourceReplacesTheFileAndOptionallyTheCachedObject) {
    Start({{{"a.test", TestFile("one")}}});
    ASSERT_EQ(Payload(mManager->LoadResourceByPath("a.test")), "one");

    EXPECT_TRUE(mManager->WriteResource(ResourceIdentifier("a.test"), Bytes(TestFile("two")), false));
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("a.test")), "one") << "still cached";
    EXPECT_TRUE(mManager->WriteResource(ResourceIdentifier("a.test"), Bytes(TestFile("three")), true));
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("a.test")), "three");
    EXPECT_EQ(mDir.Read("start1/archive0/a.test"), TestFile("three"));

    const std::uint64_t hash = Kit::Crc64String("a.test");
    ASSERT_NE(mManager->LoadResourceByCrc(hash), nullptr);
    EXPECT_TRUE(mManager->WriteResourceByCrc(hash, Bytes(TestFile("four")), true));
    EXPECT_EQ(Payload(mManager->LoadResourceByCrc(hash)), "four");

    EXPECT_FALSE(mManager->WriteResource(ResourceIdentifier(std::uint64_t{12345}), {1}, true))
        << "unknown hash";
    EXPECT_FALSE(mManager->WriteResourceByCrc(12345, {1}, true));
    EXPECT_FALSE(mManager->WriteResource(ResourceIdentifier("nowhere.test"), {1}, true)) << "no archive";
    EXPECT_TRUE(mManager->WriteResource(ResourceIdentifier("new.test", 0, ArchiveAt(0)),
                                        Bytes(TestFile("new")), true))
        << "an explicit archive takes a new path";
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("new.test")), "new");
}

TEST_F(BulkOperationsTest, QueriesReadTheLoadedResourceOrAnswerEmpty) {
    Start({{{"a.test", TestFile("payload")}, {"custom.test", TestFile("c", true)}}});
    const std::uint64_t hash = Kit::Crc64String("a.test");
    EXPECT_EQ(mManager->GetResourceSizeByName("a.test"), 7U);
    EXPECT_EQ(mManager->GetResourceSizeByCrc(hash), 7U);
    const auto* data = static_cast<const char*>(mManager->GetResourceDataByName("a.test"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 7), "payload");
    EXPECT_EQ(data, mManager->GetResourceDataByName("__TESH__a.test")) << "the cached object's data";
    EXPECT_TRUE(mManager->GetResourceIsCustomByName("custom.test"));
    EXPECT_FALSE(mManager->GetResourceIsCustomByCrc(hash));

    EXPECT_EQ(mManager->GetResourceDataByName("missing.test"), nullptr);
    EXPECT_EQ(mManager->GetResourceSizeByCrc(12345), 0U);
    EXPECT_EQ(mManager->GetResourceDataByCrc(12345), nullptr);
    EXPECT_EQ(mManager->GetResourceSizeByName(nullptr), 0U);
    EXPECT_EQ(mManager->GetResourceDataByName(nullptr), nullptr);
    EXPECT_FALSE(mManager->GetResourceIsCustomByName(nullptr));
}

} // namespace
