#pragma once

#include "kit/resource/archive/Archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;

namespace Kit {

// The archive over a zip file on disk or a zip image in memory. Any number of threads may load
// entries at once: each load borrows a read handle of its own from a pool. Writing adds or replaces
// an entry and saves the zip; an archive over a memory image is read-only.
class VekArchive : public virtual Archive {
  public:
    // The largest uncompressed size an entry may declare. The whole entry is read into memory at
    // once, so a damaged or hostile zip could otherwise make a load allocate whatever it claims.
    static constexpr std::uint64_t kMaxEntrySize = std::uint64_t{512} << 20;

    VekArchive(const std::string& path, std::shared_ptr<IResourceManager> resourceManager);
    // The image is neither copied nor owned: it must stay alive and unchanged as long as the archive.
    VekArchive(const std::string& name, const void* image, std::size_t imageSize,
               std::shared_ptr<IResourceManager> resourceManager);
    ~VekArchive() override;

    // A path where no file exists opens as a new, empty archive.
    bool Open() override;
    // False when a handle did not close cleanly; the handles are dropped either way.
    bool Close() override;
    // Not while loads of this archive run: the pooled read handles are closed afterwards.
    bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) override;
    // Empty for a missing entry, an entry of size 0, or one that could not be read completely.
    std::shared_ptr<File> LoadFile(const std::string& path) override;
    std::shared_ptr<File> LoadFile(std::uint64_t hash) override;

    // An image always opens read-only, whatever the flags.
    zip* OpenZipHandle(int flags);
    // A read handle for one load, or null when the zip cannot be opened.
    zip* TakePooledHandle();
    void ReturnPooledHandle(zip* handle);

  private:
    const void* mImage = nullptr;
    std::size_t mImageSize = 0;
    zip* mMainHandle = nullptr;
    std::mutex mPoolMutex;
    // The handle returned last is lent first.
    std::vector<zip*> mPool;
};

} // namespace Kit
