#include "support/ResourceManagerFixture.h"

#include "kit/utils/Crc64.h"

#include <gtest/gtest.h>

using Kit::ResourceIdentifier;
using KorvaneTest::AliasTo;
using KorvaneTest::ArchiveFiles;
using KorvaneTest::TestFile;

namespace {

class ManagerAliasTest : public KorvaneTest::ResourceManagerFixture {};

// "A.test.meta" names "B.test"; the archives are listed in rank order.
TEST_F(ManagerAliasTest, AliasIsTakenUnlessItsTargetRanksBelowTheRequestedPath) {
    const ArchiveFiles a = {{"A.test", TestFile("a")}};
    const ArchiveFiles b = {{"B.test", TestFile("b")}};
    const ArchiveFiles alias = {{"A.test.meta", AliasTo("B.test")}};
    const auto join = [](std::initializer_list<ArchiveFiles> parts) {
        ArchiveFiles all;
        for (const ArchiveFiles& part : parts) {
            all.insert(part.begin(), part.end());
        }
        return all;
    };
    const struct {
        const char* name;
        std::vector<ArchiveFiles> archives;
        const char* payload;
        bool notTakenLine;
    } cases[] = {
        {"all in one archive", {join({a, b, alias})}, "b", false},
        {"target in a later archive", {join({a, alias}), b}, "b", false},
        {"requested path in a later archive", {b, join({a, alias})}, "a", true},
        {"requested path in no archive", {join({b, alias})}, "b", false},
        {"target in no archive", {join({a, alias})}, "a", true},
        {"alias file only", {alias}, "<none>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KorvaneTest::LogCapture log;
        Start(c.archives);
        EXPECT_EQ(Payload(mManager->LoadResourceByPath("A.test")), c.payload);
        EXPECT_EQ(log.HasLine("trace", "Alias A.test -> B.test not taken"), c.notTakenLine) << log.Text();
        if (std::string(c.payload) != "<none>") {
            EXPECT_EQ(Payload(mManager->GetCachedResourceByPath("A.test")), c.payload) << "cached under A";
            EXPECT_EQ(mManager->GetCachedResourceByPath("B.test"), nullptr);
        }
    }
}

TEST_F(ManagerAliasTest, HashRequestReachesAnAliasWhoseRequestedPathIsInNoArchive) {
    Start({{{"A.test.meta", AliasTo("B.test")}, {"B.test", TestFile("b")}}});
    const auto resource = mManager->LoadResourceByCrc(Kit::Crc64String("A.test"));
    EXPECT_EQ(Payload(resource), "b");
    EXPECT_EQ(mManager->GetCachedResource(ResourceIdentifier(Kit::Crc64String("A.test"))), resource);
}

TEST_F(ManagerAliasTest, UnreadableAliasFileFallsBackToTheRequestedFile) {
    Start({{{"A.test", TestFile("a")}, {"A.test.meta", "{ not json"}, {"B.test", TestFile("b")}}});
    EXPECT_EQ(mManager->ResolveMetaAlias(ResourceIdentifier("A.test")), nullptr);
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("A.test")), "a");
    EXPECT_TRUE(mLog.HasLine("error", "Failed to read resource init data for A.test")) << mLog.Text();
}

TEST_F(ManagerAliasTest, CallerInitDataTurnsAliasesOffAndGetsTheRequestedIdentifier) {
    Start({{{"A.test", TestFile("a")}, {"A.test.meta", AliasTo("B.test")}, {"B.test", TestFile("b")}}});
    auto initData = std::make_shared<Kit::ResourceInitData>(Kit::ResourceInitData::MakeDefault({}));
    initData->Type = KorvaneTest::kTestResourceType;
    initData->Version = 0;
    EXPECT_EQ(Payload(mManager->LoadResourceByPath("A.test", false, initData)), "a");
    EXPECT_EQ(initData->Identifier, ResourceIdentifier("A.test"));
}

TEST_F(ManagerAliasTest, FirstLoadLooksForTheAliasFileBeforeTheFile) {
    Start({{{"P.test", TestFile("p")}}});
    ASSERT_NE(mManager->LoadResourceByPath("P.test"), nullptr);
    const std::string text = mLog.Text();
    const auto alias = text.find("Could not load File P.test.meta in ResourceManager");
    const auto file = text.find("Loaded File P.test on ResourceManager");
    ASSERT_NE(alias, std::string::npos) << text;
    ASSERT_NE(file, std::string::npos) << text;
    EXPECT_LT(alias, file);
}

} // namespace
