#pragma once

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

// Entries of a test zip: name and bytes. A name ending in '/' makes a folder entry.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip with libzip. Stored entries keep their bytes uncompressed, so a test can find and
// damage them in the file.
inline void WriteZip(const std::filesystem::path& path, const ZipEntries& entries, bool store = false) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create zip " + path.string());
    }
    for (const auto& [name, bytes] : entries) {
        zip_int64_t index = -1;
        if (!name.empty() && name.back() == '/') {
            index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The entries outlive the zip_close below, which is when libzip reads the bytes.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            if (index >= 0 && store) {
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
            }
        }
        if (index < 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to zip " + path.string());
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write zip " + path.string());
    }
}

inline std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace KorvaneTest
