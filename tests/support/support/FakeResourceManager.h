#pragma once

#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/IResourceManager.h"
#include "kit/resource/ResourceLoader.h"

#include <memory>

namespace KorvaneTest {

// Stands in for the resource manager: owns a real archive manager and resource loader, both
// referring back to it as the real one does. Either may be dropped to test their absence.
class FakeResourceManager : public Kit::IResourceManager {
  public:
    static std::shared_ptr<FakeResourceManager> Create() {
        auto fake = std::make_shared<FakeResourceManager>();
        fake->Archives = std::make_shared<Kit::ArchiveManager>(fake);
        fake->Loader = std::make_shared<Kit::ResourceLoader>(fake);
        return fake;
    }

    std::shared_ptr<Kit::ArchiveManager> GetArchiveManager() override { return Archives; }
    std::shared_ptr<Kit::ResourceLoader> GetResourceLoader() override { return Loader; }

    std::shared_ptr<Kit::ArchiveManager> Archives;
    std::shared_ptr<Kit::ResourceLoader> Loader;
};

} // namespace KorvaneTest
