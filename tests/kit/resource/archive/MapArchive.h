#pragma once

#include "kit/resource/archive/Archive.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// An archive over a map of entries, for the behaviour every archive shares.
class MapArchive : public virtual Kit::Archive {
  public:
    MapArchive(const std::string& path, std::shared_ptr<Kit::IResourceManager> manager,
               std::map<std::string, std::string> entries)
        : Archive(path, std::move(manager)), Entries(std::move(entries)) {}

    std::shared_ptr<Kit::File> LoadFile(const std::string& path) override {
        const auto it = Entries.find(path);
        if (it == Entries.end()) {
            return nullptr;
        }
        auto file = std::make_shared<Kit::File>();
        file->Buffer = std::make_shared<std::vector<char>>(it->second.begin(), it->second.end());
        file->IsLoaded = true;
        return file;
    }
    std::shared_ptr<Kit::File> LoadFile(std::uint64_t hash) override { return Archive::LoadFile(hash); }
    bool Open() override {
        for (const auto& [path, bytes] : Entries) {
            IndexFile(path);
        }
        return Opens;
    }
    bool Close() override {
        ++Closes;
        return true;
    }
    bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) override {
        if (!Writable) {
            return false;
        }
        Entries[path] = std::string(data.begin(), data.end());
        IndexFile(path);
        return true;
    }

    std::map<std::string, std::string> Entries;
    bool Opens = true;
    bool Writable = true;
    int Closes = 0;
};

} // namespace KorvaneTest
