#pragma once

#include "kit/resource/archive/Archive.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// Entries of one test archive: path and bytes.
using ArchiveFiles = std::map<std::string, std::string>;

// A resource manager over folder archives written below a temporary folder, with a thread pool of
// its own and the test factories registered. The pool is drained before the manager goes, since
// queued tasks refer to it.
class ResourceManagerFixture : public ::testing::Test {
  protected:
    ~ResourceManagerFixture() override {
        if (mPool) {
            mPool->GetThreadPool()->Wait();
        }
    }

    // The folders, in order, become the archives of ranks 0, 1, ... Each call starts a new manager
    // over new folders.
    void Start(const std::vector<ArchiveFiles>& archives, std::size_t workers = 2) {
        CreateManager(workers);
        nlohmann::json paths = nlohmann::json::array();
        ++mStarts;
        for (std::size_t i = 0; i < archives.size(); ++i) {
            const std::string folder = "start" + std::to_string(mStarts) + "/archive" + std::to_string(i);
            std::filesystem::create_directories(mDir / folder);
            for (const auto& [path, bytes] : archives[i]) {
                mDir.Write(std::filesystem::path(folder) / path, bytes);
            }
            paths.push_back((mDir / folder).string());
        }
        mManager->Init({{"archivePaths", paths}, {"validHashes", nlohmann::json::array()}});
        RegisterTestFactories(*mManager->GetResourceLoader(), mFactory);
    }

    void CreateManager(std::size_t workers = 2) {
        if (mPool) {
            mPool->GetThreadPool()->Wait();
        }
        mPool = std::make_shared<Kit::ThreadPool>(workers);
        mManager = std::make_shared<Kit::ResourceManager>(mPool);
    }

    std::shared_ptr<Kit::Archive> ArchiveAt(std::size_t rank) const {
        return mManager->GetArchiveManager()->GetArchives()->at(rank);
    }

    // The serial number of a test resource, -1 for none or another type.
    static int Serial(const std::shared_ptr<Kit::IResource>& resource) {
        const auto* test = dynamic_cast<const TestResource*>(resource.get());
        return test != nullptr ? test->Serial : -1;
    }
    static std::string Payload(const std::shared_ptr<Kit::IResource>& resource) {
        const auto* test = dynamic_cast<const TestResource*>(resource.get());
        return test != nullptr ? test->Payload : "<none>";
    }

    TempDir mDir;
    LogCapture mLog;
    std::shared_ptr<TestFactory> mFactory = std::make_shared<TestFactory>();
    std::shared_ptr<Kit::ThreadPool> mPool;
    std::shared_ptr<Kit::ResourceManager> mManager;

  private:
    int mStarts = 0;
};

} // namespace KorvaneTest
