#pragma once

#include <memory>

namespace Kit {

class ArchiveManager;
class ResourceLoader;

// What the resource loader and the archives ask of the resource manager that owns them: its
// archive manager (for the path registered under a hash and the game-version check) and its loader
// (for the type-name table). They refer to it without owning it, since it owns them.
class IResourceManager {
  public:
    virtual ~IResourceManager() = default;

    virtual std::shared_ptr<ArchiveManager> GetArchiveManager() = 0;
    virtual std::shared_ptr<ResourceLoader> GetResourceLoader() = 0;
};

} // namespace Kit
