#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Port {
namespace {

struct WriterState {
    std::mutex writerLock;
    std::set<fs::path> backedUp;
    // Folders written into in this run, each swept of stale temporaries at its first write.
    std::set<fs::path> swept;
};

WriterState& Writer() {
    static WriterState state;
    return state;
}

std::atomic<std::uint32_t> sStampCounter{0};

constexpr const char kTemporaryPrefix[] = ".korvane-save-";

long long NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// When this process started, on the stamps' clock.
const long long sProcessStart = NowNanoseconds();

std::mutex sFailureMutex;
std::string sPendingFailure;

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool WriteAndSync(const fs::path& tempPath, const void* bytes, std::size_t size, bool& created) {
    created = false;
    std::FILE* file = std::fopen(tempPath.c_str(), "wbx");
    if (file == nullptr) {
        return false;
    }
    created = true;
    bool ok = true;
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) {
        ok = false;
    }
    if (ok && std::fflush(file) != 0) {
        ok = false;
    }
    if (ok && ::fsync(fileno(file)) != 0) {
        ok = false;
    }
    if (std::fclose(file) != 0) {
        ok = false;
    }
    return ok;
}

// The time part of a temporary file's name (".korvane-save-<time>-<counter>"); false for any
// other name.
bool TemporaryStampTime(const std::string& name, long long* time) {
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    if (name.compare(0, prefix, kTemporaryPrefix) != 0) {
        return false;
    }
    const char* first = name.data() + prefix;
    const char* last = name.data() + name.size();
    const auto [timeEnd, timeError] = std::from_chars(first, last, *time);
    if (timeError != std::errc() || timeEnd == last || *timeEnd != '-') {
        return false;
    }
    std::uint32_t counter = 0;
    const auto [counterEnd, counterError] = std::from_chars(timeEnd + 1, last, counter);
    return counterError == std::errc() && counterEnd == last && timeEnd + 1 != last;
}

// A write cut short between its temporary file and the rename (the program killed, a crash, a
// power cut) leaves the temporary behind. Those made before this process started are such
// leftovers; newer ones may be another running process's, and other files are not ours.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        long long time = 0;
        std::error_code entryError;
        if (TemporaryStampTime(it->path().filename().string(), &time) && time < sProcessStart &&
            fs::is_regular_file(it->symlink_status(entryError)) && !entryError) {
            fs::remove(it->path(), entryError);
        }
    }
}

// Copies the old target into the backups folder and keeps the five newest ".bak" files there.
// Empty on success, else the failure message.
std::string BackUp(const fs::path& target, const fs::path& tempPath) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec || !fs::exists(status)) {
        return {};
    }
    const fs::path folder = fs::path(target.native() + ".backups");
    fs::create_directories(folder, ec);
    if (!ec) {
        fs::copy_file(target, folder / (MakeFileStamp() + ".bak"), fs::copy_options::none, ec);
    }
    if (ec) {
        RemoveQuietly(tempPath);
        return "Cannot back up the existing save; it was kept unchanged: " + ec.message();
    }

    std::vector<fs::path> copies;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // A link or an entry whose status cannot be read is skipped: it is never removed.
        if (it->path().extension() == ".bak" && fs::is_regular_file(it->path(), entryError) && !entryError) {
            copies.push_back(it->path());
        }
    }
    if (!ec) {
        std::sort(copies.begin(), copies.end());
        std::size_t first = 0;
        while (copies.size() - first >= 6 && !ec) {
            fs::remove(copies[first++], ec);
        }
    }
    if (ec) {
        RemoveQuietly(tempPath);
        return "Cannot maintain save backups; the active file was kept unchanged: " + ec.message();
    }
    return {};
}

} // namespace

std::string MakeFileStamp() {
    const long long nanoseconds = NowNanoseconds();
    const std::uint32_t counter = sStampCounter.fetch_add(1);
    return std::to_string(nanoseconds) + "-" + std::to_string(counter);
}

bool WriteFileAtomic(const std::string& path, const void* bytes, std::size_t size, std::string& error) {
    WriterState& state = Writer();
    std::lock_guard lock(state.writerLock);

    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) {
        error = "Cannot create save folder: " + ec.message();
        return false;
    }
    const fs::path target = absolute.lexically_normal();
    const fs::path folder = target.parent_path();
    const fs::path tempPath = folder / (kTemporaryPrefix + MakeFileStamp());

    fs::create_directories(folder, ec);
    if (ec) {
        error = "Cannot create save folder: " + ec.message();
        return false;
    }
    if (state.swept.insert(folder).second) {
        RemoveStaleTemporaries(folder);
    }

    bool created = false;
    if (!WriteAndSync(tempPath, bytes, size, created)) {
        if (!created) {
            error = "Cannot create file: " + tempPath.string();
            return false;
        }
        RemoveQuietly(tempPath);
        error = "Could not finish writing: " + tempPath.string();
        return false;
    }

    if (state.backedUp.count(target) == 0) {
        std::string backupError = BackUp(target, tempPath);
        if (!backupError.empty()) {
            error = std::move(backupError);
            return false;
        }
    }

    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
        RemoveQuietly(tempPath);
        error = "Could not replace save; the previous file was preserved.";
        return false;
    }
    state.backedUp.insert(target);
    return true;
}

void RecordSaveFailure(const std::string& message) {
    std::lock_guard lock(sFailureMutex);
    if (sPendingFailure.empty()) {
        sPendingFailure = message;
    }
}

std::string TakeSaveFailure() {
    std::lock_guard lock(sFailureMutex);
    std::string taken;
    taken.swap(sPendingFailure);
    return taken;
}

void NoteSaveSucceeded() {
}

void InitFileHelpers() {
}

void ResetSaveFileWriterForTests() {
    {
        std::lock_guard lock(Writer().writerLock);
        Writer().backedUp.clear();
        Writer().swept.clear();
    }
    std::lock_guard lock(sFailureMutex);
    sPendingFailure.clear();
}

} // namespace Port
