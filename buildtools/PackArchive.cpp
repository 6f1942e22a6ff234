// Build-time tool: packs files into a zip archive with fixed entry order, deflate compression and a
// fixed time stamp, so that the same inputs always give the same bytes.
//
//   korvane_pack_archive <list file> <output zip>
//
// Each line of the list file is an entry name followed by one or more source files, separated by
// tabs; the entry holds the sources one after the other. Entries are written in the list's order.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

struct Entry {
    std::string name;
    std::vector<std::string> sources;
};

// 1980-01-01 00:00:00, the earliest time a zip entry can carry.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

std::vector<Entry> ReadList(const std::string& listPath) {
    std::ifstream in(listPath);
    if (!in) {
        throw std::runtime_error("cannot read the list file " + listPath);
    }
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        std::istringstream fields(line);
        Entry entry;
        std::getline(fields, entry.name, '\t');
        for (std::string source; std::getline(fields, source, '\t');) {
            entry.sources.push_back(source);
        }
        if (entry.name.empty() || entry.sources.empty()) {
            throw std::runtime_error("malformed line in " + listPath + ": " + line);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string ReadSources(const Entry& entry) {
    std::string bytes;
    for (const std::string& source : entry.sources) {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + source + " for entry " + entry.name);
        }
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

std::string ZipError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

void Pack(const std::vector<Entry>& entries, const std::string& outputPath) {
    // Every entry's bytes must stay alive until zip_close, which is when libzip reads them.
    std::vector<std::string> contents;
    contents.reserve(entries.size());
    for (const Entry& entry : entries) {
        contents.push_back(ReadSources(entry));
    }

    const std::string temporary = outputPath + ".tmp";
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + temporary);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        zip_source_t* source = zip_source_buffer(archive, contents[i].data(), contents[i].size(), 0);
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, entries[i].name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            const std::string message = ZipError(archive);
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entries[i].name + ": " + message);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0) {
            const std::string message = ZipError(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot set up " + entries[i].name + ": " + message);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string message = ZipError(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + temporary + ": " + message);
    }
    std::filesystem::rename(temporary, outputPath);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <list file> <output zip>\n", argv[0]);
        return 2;
    }
    try {
        Pack(ReadList(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane_pack_archive: %s\n", e.what());
        return 1;
    }
    return 0;
}
