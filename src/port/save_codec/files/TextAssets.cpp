#include "port/save_codec/TextAssets.h"

#include "kit/core/Context.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/File.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "libtessaro/bridge/resourcebridge.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Port {

namespace {

// Larger than any asset the program ships (its largest, a font, is a few MiB).
constexpr std::uint64_t kLargestAsset = 64u << 20;

// Only a regular file within that bound is a copy of the asset: a folder holds no bytes, a FIFO
// would hold the start and a device never end. Anything else is left to the archives.
bool ReadDiskFile(const std::string& path, std::string& text) {
    std::string bytes;
    if (!Kit::ReadRegularFile(path, kLargestAsset, bytes).Read()) {
        return false;
    }
    text = std::move(bytes);
    return true;
}

} // namespace

bool ReadTextAsset(const std::string& name, std::string& text, std::string* source) {
    const std::string path = Kit::Context::LocateFileAcrossAppDirectories(name);
    if (ReadDiskFile(path, text)) {
        if (source != nullptr) {
            *source = path;
        }
        return true;
    }
    if (const std::shared_ptr<Kit::ResourceManager> resources = ResourceBridgeGetResourceManager()) {
        if (const std::shared_ptr<Kit::ArchiveManager> archives = resources->GetArchiveManager()) {
            // The name as given: archive entries are found by the hash of their exact path.
            if (const std::shared_ptr<Kit::File> file = archives->LoadFile(name); file && file->Buffer) {
                text.assign(file->Buffer->begin(), file->Buffer->end());
                if (source != nullptr) {
                    *source = name + " (built in)";
                }
                return true;
            }
        }
    }
    if (source != nullptr) {
        *source = path;
    }
    return false;
}

} // namespace Port
