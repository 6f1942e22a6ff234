#pragma once

#include "kit/resource/archive/Archive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

// The archive over a folder of loose files: every file below it, at any depth, is an entry named
// by its path relative to the folder with "/" separators. Entry paths that are absolute or have a
// ".." part are refused, so no load or write leaves the folder.
class FolderArchive : public virtual Archive {
  public:
    FolderArchive(const std::string& folderPath, std::shared_ptr<IResourceManager> resourceManager);
    ~FolderArchive() override;

    // Indexes every file below the folder; a missing folder has no entries. Always true.
    bool Open() override;
    // Nothing stays open between calls.
    bool Close() override;
    // Creates missing folders and replaces the file atomically. Does not index it: the archive
    // manager registers written files.
    bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) override;
    std::shared_ptr<File> LoadFile(const std::string& path) override;
    std::shared_ptr<File> LoadFile(std::uint64_t hash) override;

    // The folder in generic form followed by one "/".
    const std::string& GetBasePath() const { return mBasePath; }

  private:
    std::string mBasePath;
};

} // namespace Kit
