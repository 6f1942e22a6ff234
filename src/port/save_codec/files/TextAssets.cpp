#include "port/save_codec/TextAssets.h"

#include "kit/core/Context.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/File.h"
#include "kit/resource/ResourceManager.h"
#include "libtessaro/bridge/resourcebridge.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace Port {

namespace {

// A folder of that name opens on Linux but holds no bytes: it is no copy of the asset.
bool ReadDiskFile(const std::string& path, std::string& text) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return false;
    }
    // A read error ends the text at what was read.
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
