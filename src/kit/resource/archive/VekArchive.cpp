/*
 * Serves the entries of a zip, held in a file or in memory, through libzip. A main handle lists
 * the entries and takes the writes, while each read borrows a handle from a pool guarded by
 * mPoolMutex, as one libzip handle must not be used by several threads at once. A write is saved
 * by closing the main handle, after which the pooled handles are discarded and the zip is
 * reopened. WriteFile needs a successful Open before it; LoadFile opens handles as it needs them.
 */
#include "kit/resource/archive/VekArchive.h"

#include "kit/log/Log.h"

#include <zip.h>

#include <algorithm>
#include <utility>

namespace Kit {

VekArchive::VekArchive(const std::string& path, std::shared_ptr<IResourceManager> resourceManager)
    : Archive(path, std::move(resourceManager)) {}

// The image is only pointed to, so it must outlive the archive. The name takes the place of a file
// path in GetPath and the log.
VekArchive::VekArchive(const std::string& name, const void* image, std::size_t imageSize,
                       std::shared_ptr<IResourceManager> resourceManager)
    : Archive(name, std::move(resourceManager)), mImage(image), mImageSize(imageSize) {}

VekArchive::~VekArchive() {
    KIT_LOG_TRACE("destruct vekarchive: {}", GetPath());
    // The handles belong to this class, so they are released before the base destructor runs.
    Close();
}

// The flags apply only to a zip file; an image is opened read-only whatever they say. The result
// is null on failure.
zip_t* VekArchive::OpenZipHandle(int flags) {
    if (mImage == nullptr) {
        return zip_open(GetPath().c_str(), flags, nullptr);
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_t* handle = nullptr;
    // libzip neither copies nor frees the image.
    if (zip_source_t* source = zip_source_buffer_create(mImage, mImageSize, 0, &error)) {
        handle = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (handle == nullptr) {
            // libzip takes over the source only when the open succeeds, so after a failure it is
            // still ours to free.
            zip_source_free(source);
        }
    }
    zip_error_fini(&error);
    return handle;
}

bool VekArchive::Open() {
    // Opening an open archive starts it afresh; the handle it had would otherwise be lost.
    if (mMainHandle != nullptr) {
        Close();
    }
    // With ZIP_CREATE a file that does not exist opens as an empty archive instead of failing.
    mMainHandle = OpenZipHandle(ZIP_CREATE);
    if (mMainHandle == nullptr) {
        KIT_LOG_ERROR("Failed to load zip file \"{}\"", GetPath());
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(mMainHandle, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(mMainHandle, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            continue;
        }
        // The name belongs to libzip, so it is copied.
        const std::string entry = name;
        // Folder entries, and nameless entries that no path could ever ask for.
        if (entry.empty() || entry.back() == '/') {
            continue;
        }
        IndexFile(entry);
    }
    return true;
}

// An empty pool opens another handle instead of making the reader wait, so the pool grows with the
// number of reads that run at once. Null means the zip could not be opened.
zip_t* VekArchive::TakePooledHandle() {
    std::lock_guard lock(mPoolMutex);
    if (mPool.empty()) {
        return OpenZipHandle(ZIP_RDONLY);
    }
    zip_t* handle = mPool.back();
    mPool.pop_back();
    return handle;
}

void VekArchive::ReturnPooledHandle(zip_t* handle) {
    if (handle == nullptr) {
        return;
    }
    std::lock_guard lock(mPoolMutex);
    mPool.push_back(handle);
}

std::shared_ptr<File> VekArchive::LoadFile(const std::string& path) {
    zip_t* handle = TakePooledHandle();
    if (handle == nullptr) {
        KIT_LOG_TRACE("Failed to open file {} from zip archive {}. Archive not open.", path, GetPath());
        return nullptr;
    }
    // Every way out below gives the handle back.
    struct HandleReturn {
        VekArchive* archive;
        zip_t* handle;
        ~HandleReturn() { archive->ReturnPooledHandle(handle); }
    } handleReturn{this, handle};

    const zip_int64_t index = zip_name_locate(handle, path.c_str(), 0);
    if (index < 0) {
        KIT_LOG_TRACE("Failed to find file {} in zip archive  {}.", path, GetPath());
        return nullptr;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        KIT_LOG_TRACE("Failed to get entry information for file {} in zip archive  {}.", path, GetPath());
        return nullptr;
    }
    // An empty entry is reported like a missing one, with null.
    if (stat.size == 0) {
        KIT_LOG_TRACE("Failed to load file {}; filesize 0", path);
        return nullptr;
    }
    if (stat.size > kMaxEntrySize) {
        KIT_LOG_ERROR("Refusing file {} in zip archive {}: it declares {} bytes, more than the {} bytes an "
                      "entry may hold; the archive may be damaged",
                      path, GetPath(), stat.size, kMaxEntrySize);
        return nullptr;
    }
    zip_file_t* entry = zip_fopen_index(handle, static_cast<zip_uint64_t>(index), 0);
    if (entry == nullptr) {
        KIT_LOG_TRACE("Failed to open file {} in zip archive  {}.", path, GetPath());
        return nullptr;
    }

    auto file = std::make_shared<File>();
    file->Buffer = std::make_shared<std::vector<char>>();
    // Read piece by piece: the buffer grows with the bytes that really arrive, so a damaged entry
    // declaring far more than it holds costs neither the memory nor the time of its claim.
    constexpr zip_uint64_t kPiece = zip_uint64_t{1} << 20;
    std::vector<char>& buffer = *file->Buffer;
    zip_uint64_t total = 0;
    bool pieceOk = true;
    while (total < stat.size) {
        // If every read fills its piece, an entry of 2621440 bytes is read as 1048576, 1048576 and
        // 524288 bytes.
        const zip_uint64_t want = std::min(stat.size - total, kPiece);
        // Growing the buffer can move its storage, so data() is taken only afterwards.
        buffer.resize(static_cast<std::size_t>(total + want));
        const zip_int64_t got = zip_fread(entry, buffer.data() + total, want);
        // Zero means the entry ended before its declared size, and a negative count is a read
        // error.
        if (got <= 0) {
            pieceOk = false;
            break;
        }
        total += static_cast<zip_uint64_t>(got);
    }
    // Cuts off the part of the last piece that was not filled.
    buffer.resize(static_cast<std::size_t>(total));
    // libzip checks the entry's checksum when a read reaches the end, so one more read must find
    // exactly that end. A short, failed or damaged read is no file.
    char beyond = 0;
    const bool readOk = pieceOk && total == stat.size && zip_fread(entry, &beyond, 1) == 0;
    if (!readOk) {
        KIT_LOG_TRACE("Error reading file {} in zip archive  {}.", path, GetPath());
    }
    // The entry is closed on success and failure alike, and before handleReturn gives its handle
    // to another reader.
    const bool closeOk = zip_fclose(entry) == 0;
    if (!closeOk) {
        KIT_LOG_TRACE("Error closing file {} in zip archive  {}.", path, GetPath());
    }
    if (!readOk || !closeOk) {
        return nullptr;
    }
    file->IsLoaded = true;
    return file;
}

std::shared_ptr<File> VekArchive::LoadFile(std::uint64_t hash) {
    return Archive::LoadFile(hash);
}

bool VekArchive::WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) {
    if (mMainHandle == nullptr) {
        KIT_LOG_ERROR("Cannot write to zip: Archive is not open.");
        return false;
    }
    // Neither copied nor freed: the data outlives the zip_close below.
    zip_source_t* source = zip_source_buffer(mMainHandle, data.data(), data.size(), 0);
    if (source == nullptr) {
        KIT_LOG_ERROR("Failed to create zip source for file \"{}\"", path);
        return false;
    }
    if (zip_file_add(mMainHandle, path.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        KIT_LOG_ERROR("Failed to add file \"{}\" to ZIP", path);
        // A successful zip_file_add takes over the source, so it is freed only when the call
        // fails.
        zip_source_free(source);
        return false;
    }
    // libzip writes changes out only on closing, so every save uses up the main handle.
    if (zip_close(mMainHandle) != 0) {
        zip_error_t* error = zip_get_error(mMainHandle);
        KIT_LOG_ERROR("Failed to save changes to zip archive: {} ({})", zip_error_strerror(error),
                      zip_error_code_zip(error));
        // The failed close left the handle and its pending change in memory; both are dropped, and
        // further writes are refused until Open is called again.
        zip_discard(mMainHandle);
        mMainHandle = nullptr;
        return false;
    }
    mMainHandle = nullptr;
    {
        // The pooled handles still read the zip as it was before the write.
        std::lock_guard lock(mPoolMutex);
        // These handles were only read from, so there is nothing in them to save.
        for (zip_t* handle : mPool) {
            zip_discard(handle);
        }
        mPool.clear();
    }
    KIT_LOG_INFO("Successfully wrote file: {}", path);
    mMainHandle = zip_open(GetPath().c_str(), ZIP_CREATE, nullptr);
    if (mMainHandle == nullptr) {
        KIT_LOG_ERROR("Failed to reopen zip file after writing.");
        return false;
    }
    // The path is indexed only once the entry is saved and the zip is open again.
    IndexFile(path);
    return true;
}

// One failed close makes the result false, but the remaining handles are still released. A second
// call finds nothing to close and returns true, so the destructor may follow an Unload.
bool VekArchive::Close() {
    bool result = true;
    if (mMainHandle != nullptr) {
        if (zip_close(mMainHandle) == -1) {
            KIT_LOG_ERROR("Failed to close zip file \"{}\"", GetPath());
            // A handle that failed to close is still allocated.
            zip_discard(mMainHandle);
            result = false;
        }
        mMainHandle = nullptr;
    }
    std::lock_guard lock(mPoolMutex);
    for (zip_t* handle : mPool) {
        if (zip_close(handle) == -1) {
            KIT_LOG_ERROR("Failed to close pooled zip file \"{}\"", GetPath());
            zip_discard(handle);
            result = false;
        }
    }
    mPool.clear();
    return result;
}

} // namespace Kit
