// The driver's pipeline cache kept across runs, the list of (program, render state) pairs ever drawn,
// and the workers that build programs and their pipelines ahead of use.
//
//   1. pure rules: cache check, id1 normalising, worker count
//   2. the cache file: load at start-up, save (".tmp", fsync, rename)
//   3. the pipeline list and the archive warm-up list
//   4. the prebuild queue and its workers
#include "orro/backends/vulkan/VulkanBackendCore.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/File.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/backends/vulkan/VulkanSpirv.h"
#include "VulkanSwitches.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace Orro {
namespace {

using VulkanDetail::NowMs;

// Steady time, so the warm-up durations taken as differences are not upset by a change of the wall
// clock. A single value has no meaning as a date.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool CacheTrace() {
    return VulkanDetail::CacheTraceSwitch();
}

// Larger than any driver's cache of this game's pipelines, and than the lines of every pair ever
// drawn: a larger file is none of ours.
constexpr std::uint64_t kLargestPipelineCache = 256ull << 20;
constexpr std::uint64_t kLargestPipelineList = 16ull << 20;

// Puts four bytes together lowest first, whatever the host's byte order and the pointer's
// alignment: 02 01 00 00 gives 0x0102. Each byte is widened before its shift, because a plain p[3]
// << 24 would be done in signed int.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

// Decides from the header alone whether saved bytes may go to the driver. Only a result with keep
// set lets LoadPipelineCache pass them on; the text ends up in the status and the trace.
PipelineCacheCheck CheckPipelineCacheData(const std::vector<std::uint8_t>& data,
                                          const VkPhysicalDeviceProperties& device) {
    if (data.empty()) {
        return {"none", false};
    }
    // The version one header takes 32 bytes: four 32-bit words, then the 16-byte UUID. The reads
    // below go up to offset 31, so a shorter file has to be turned away first.
    if (data.size() < 32) {
        return {"unreadable (started empty)", false};
    }
    if (ReadU32(&data[4]) != VK_PIPELINE_CACHE_HEADER_VERSION_ONE || ReadU32(&data[8]) != device.vendorID ||
        ReadU32(&data[12]) != device.deviceID ||
        std::memcmp(&data[16], device.pipelineCacheUUID, VK_UUID_SIZE) != 0) {
        return {"from another driver or device (started empty)", false};
    }
    return {"matches this driver", true};
}

// Brings an id1 whose upper 31 bits are all set back to its low 33 bits, so both spellings of a
// program share one key: 0xFFFFFFFE00000005 becomes 5. Results are far below the threshold, so a
// second pass changes nothing, which matters because callers on the same path each apply it.
std::uint64_t NormalizeListId1(std::uint64_t id1) {
    return id1 >= 0xFFFFFFFE00000000ull ? (id1 & 0x1FFFFFFFFull) : id1;
}

// A given setting wins over the processor count: "1", "-3" or "abc" give 1 and "64" is cut to 32.
// Without one it is half the processors, held between 2 and 6: 4 processors give 2, 8 give 4 and
// 16 give 6.
std::uint32_t PrebuildWorkerCount(const char* shaderThreads, unsigned processors) {
    if (shaderThreads != nullptr) {
        char* end = nullptr;
        const long value = std::strtol(shaderThreads, &end, 10);
        if (end == shaderThreads || value < 2) {
            return 1;
        }
        return static_cast<std::uint32_t>(std::min<long>(value, 32));
    }
    const unsigned half = processors / 2;
    return std::min(half >= 3 ? half : 2u, 6u);
}

// ---- 2. the cache file ------------------------------------------------------------------------

void VulkanBackendCore::LoadPipelineCache() {
    // A FIFO or a device there is never waited on or read without end; what is no cache file starts
    // the cache empty, and SavePipelineCache leaves it where it is.
    std::vector<std::uint8_t> data;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(mPipelineCachePath, kLargestPipelineCache, data);
    PipelineCacheCheck check = CheckPipelineCacheData(data, mDeviceProperties);
    // What the save does not replace: a folder, a FIFO, a device, a loop of links.
    if (read.status == Kit::RegularFileStatus::Folder || read.status == Kit::RegularFileStatus::NotRegular ||
        (read.status == Kit::RegularFileStatus::CannotOpen &&
         !Kit::PlaceThroughLink(mPipelineCachePath).placeable)) {
        check = {"not a regular file (started empty; it is not replaced)", false};
    } else if (!read.Read() && read.status != Kit::RegularFileStatus::Missing) {
        check = {"unreadable (started empty)", false};
    }
    // A missing file is the normal first run and gives no warning; other failed reads do.
    if (!read.Read() && read.status != Kit::RegularFileStatus::Missing) {
        KIT_LOG_WARN("Vulkan: the pipeline cache {} {}; the cache starts empty", mPipelineCachePath,
                     read.Clause());
    }
    mPipelineCacheStatus = check.status;
    // Rejected bytes are dropped before the create call, so the driver is handed either a matching
    // file or nothing, and mInitialCacheBytes becomes 0.
    if (!check.keep) {
        data.clear();
    }
    mInitialCacheBytes = data.size();
    if (CacheTrace()) {
        std::fprintf(stderr, "[vkcache] pipeline cache %s: %zu KB %s; SPIR-V cache %s\n",
                     mPipelineCachePath.c_str(), data.size() / 1024, check.status,
                     std::getenv("PORT_NO_SHADER_DISK_CACHE") ? "off" : "on");
    }
    VkPipelineCacheCreateInfo pci{};
    pci.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    pci.initialDataSize = data.size();
    pci.pInitialData = data.empty() ? nullptr : data.data();
    // A driver may still refuse data whose header matches, so a failure is tried once more with no
    // initial data. If that fails too the handle stays null, and SavePipelineCache then does
    // nothing.
    if (vkCreatePipelineCache(mDevice, &pci, nullptr, &mPipelineCache) != VK_SUCCESS) {
        mPipelineCache = VK_NULL_HANDLE;
        pci.initialDataSize = 0;
        pci.pInitialData = nullptr;
        if (const VkResult r = vkCreatePipelineCache(mDevice, &pci, nullptr, &mPipelineCache);
            r != VK_SUCCESS) {
            mPipelineCache = VK_NULL_HANDLE;
            VkCheckFailed(r, "vkCreatePipelineCache(mDevice, &pci, nullptr, &mPipelineCache)", 60);
        }
    }
    // Loading counts as a save, so the first periodic one comes no sooner than five seconds from
    // here.
    mLastCacheSave.store(NowMs());
    ReadPipelineList();
}

// With wait set the caller blocks until a running save is over; without it the call gives up at
// once. Giving up happens before the dirty flag is touched, so the pending work is left for a
// later call.
void VulkanBackendCore::SavePipelineCache(bool wait) {
    std::unique_lock<std::mutex> lock(mCacheSaveMutex, std::defer_lock);
    if (wait) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    // The flag is cleared before the data is fetched, not after the write. A pipeline made
    // meanwhile sets it again and gets its own save, where clearing at the end would lose it.
    // Fetch and write failures below set it back.
    if (mPipelineCache == VK_NULL_HANDLE || !mPipelineCacheDirty.exchange(false)) {
        return;
    }
    // As a save is, through a link to the file it names: the link keeps its role. What stands there
    // and is no regular file (a FIFO, a device, a folder, a link loop) stays; its read said so.
    const std::string target = Kit::LinkedTarget(mPipelineCachePath);
    if (!Kit::MayReplaceWithFile(target)) {
        return;
    }
    // Stored before the attempt, so a failing disk is retried by MaybeSavePipelineCache at
    // five-second intervals and not after every program.
    mLastCacheSave.store(NowMs());
    std::vector<std::uint8_t> data;
    VkResult result = VK_INCOMPLETE;
    // Other threads can add pipelines between the size query and the fetch, and the driver then
    // answers VK_INCOMPLETE. The size is asked for again, up to four times, and a cut-off cache is
    // not written.
    for (int attempt = 0; attempt < 4 && result == VK_INCOMPLETE; ++attempt) {
        std::size_t size = 0;
        if (vkGetPipelineCacheData(mDevice, mPipelineCache, &size, nullptr) != VK_SUCCESS || size == 0) {
            mPipelineCacheDirty.store(true);
            return;
        }
        data.resize(size);
        result = vkGetPipelineCacheData(mDevice, mPipelineCache, &size, data.data());
        // The driver reports how many bytes it really wrote, which can be fewer than it first
        // announced.
        data.resize(size);
    }
    if (result != VK_SUCCESS || data.empty()) {
        mPipelineCacheDirty.store(true);
        return;
    }
    const std::string temporary = target + ".tmp";
    // The temporary is written, forced to disk and renamed over the file; it is gone on a failure.
    std::string why;
    if (Kit::WriteFileAtomicallyThrough(target, temporary, data.data(), data.size(), &why) !=
        Kit::AtomicWriteStatus::Written) {
        KIT_LOG_WARN("Vulkan: could not save the pipeline cache to {} ({}); the previous file was kept",
                     mPipelineCachePath, why);
        mPipelineCacheDirty.store(true);
        return;
    }
    const std::uint32_t saves = mCacheSaves.fetch_add(1) + 1;
    if (CacheTrace()) {
        std::fprintf(stderr, "[vkcache] pipeline cache saved (%d): %zu KB\n", static_cast<int>(saves),
                     data.size() / 1024);
    }
}

// Workers call this after each program they build. It passes false, so a worker does not queue up
// behind another thread's save.
void VulkanBackendCore::MaybeSavePipelineCache() {
    if (mPipelineCacheDirty.load() && NowMs() - mLastCacheSave.load() > 5000.0) {
        SavePipelineCache(false);
    }
}

// ---- 3. the lists -----------------------------------------------------------------------------

void VulkanBackendCore::ReadPipelineList() {
    std::string text;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(mPipelineListPath, kLargestPipelineList, text);
    if (!read.Read()) {
        // A missing list is not a refusal: the first appended line may create it. With any other
        // failure AppendPipelineListLine leaves the file alone for the whole run.
        mPipelineListRefused = read.status != Kit::RegularFileStatus::Missing;
        if (mPipelineListRefused) {
            KIT_LOG_WARN("Vulkan: the pipeline list {} {}; it is neither read nor added to",
                         mPipelineListPath, read.Clause());
        }
        return;
    }
    // Whole lines only: a last one without its "\n" is an append cut short, whose numbers would read
    // as another entry. A line that does not give three numbers is skipped.
    std::istringstream lines(Kit::WholeLines(std::move(text)));
    std::string line;
    while (std::getline(lines, line)) {
        unsigned long long id0 = 0;
        unsigned long long id1 = 0;
        unsigned state = 0;
        // The three fields are hexadecimal without a prefix: "a1 2 64" gives id0 0xa1, id1 2 and
        // state 0x64.
        if (std::sscanf(line.c_str(), "%llx %llx %x", &id0, &id1, &state) == 3) {
            RecordPipelineKey(id0, NormalizeListId1(id1), state);
        }
    }
}

// The exact triple goes to mSeenPipelines, so that drawing it does not append it again. For the
// warm-up the low four bits, the sample count, are cleared so MakeWarmupKeys can fill in the
// current one: 0x64 is remembered as 0x60. A count of 1 is also kept as it is, so 0x61 gives both
// 0x60 and 0x61.
void VulkanBackendCore::RecordPipelineKey(std::uint64_t id0, std::uint64_t id1, std::uint32_t state) {
    mSeenPipelines.emplace(id0, id1, state);
    RememberPipelineKey(id0, id1, state & ~0xFu);
    if ((state & 0xFu) == 1) {
        RememberPipelineKey(id0, id1, state);
    }
}

// Keeps the distinct states of a program in the order they were first met. The first state of a
// program creates its entry.
void VulkanBackendCore::RememberPipelineKey(std::uint64_t id0, std::uint64_t id1, std::uint32_t state) {
    std::vector<std::uint32_t>& states = mProgramKeys[{id0, NormalizeListId1(id1)}];
    if (std::find(states.begin(), states.end(), state) == states.end()) {
        states.push_back(state);
    }
}

// The cache is marked dirty even for a triple already listed, since the driver's cache may have
// started empty while the list was kept.
void VulkanBackendCore::AppendPipelineListLine(std::uint64_t id0, std::uint64_t id1, std::uint32_t state) {
    mPipelineCacheDirty.store(true);
    if (!mSeenPipelines.emplace(id0, id1, state).second) {
        return;
    }
    if (mPipelineListRefused) {
        return;
    }
    // Written whole or not at all, so that a full disk leaves no half line for the next to join.
    char line[64];
    // Two fields of 16 digits, at most 8 for the state, two spaces and the newline make 43
    // characters, so the buffer cannot cut a line.
    std::snprintf(line, sizeof line, "%016llx %016llx %x\n", static_cast<unsigned long long>(id0),
                  static_cast<unsigned long long>(id1), state);
    (void)Kit::AppendLineToList(mPipelineListPath, line);
}

// With dynamic depth state only the low five bits select a pipeline, so states differing above
// them share one: 0x24 and 0x64 both become 0x04.
std::uint32_t VulkanBackendCore::NormalizeRenderState(std::uint32_t state) const {
    return mDynamicDepthState ? (state & 0x1Fu) : state;
}

// Turns remembered states into the pipeline keys to build now. With four samples, 0x60 and 0x61
// become 0x64 and 0x61, or 0x04 and 0x01 with dynamic depth state. A state with one sample keeps
// it whatever the setting.
std::vector<std::uint32_t> VulkanBackendCore::MakeWarmupKeys(const std::vector<std::uint32_t>& states) const {
    std::vector<std::uint32_t> keys;
    for (std::uint32_t state : states) {
        if ((state & 0xFu) != 1) {
            state = (state & ~0xFu) | mPrebuildSamples;
        }
        state = NormalizeRenderState(state);
        // Checked after normalising, because different states can fall together only then.
        if (std::find(keys.begin(), keys.end(), state) == keys.end()) {
            keys.push_back(state);
        }
    }
    return keys;
}

// ---- 4. prebuild ------------------------------------------------------------------------------

void VulkanBackendCore::EnqueuePrebuild(std::set<PairKey>& queued, std::uint64_t id0, std::uint64_t id1) {
    // mProgramKeys is keyed by the normalised id1, so this comes before both the duplicate check
    // and the lookup.
    id1 = NormalizeListId1(id1);
    if (!queued.insert({id0, id1}).second) {
        return;
    }
    PrebuildItem item{id0, id1, {}};
    // A pair with no remembered state is still queued; its program is then built without
    // pipelines.
    if (auto it = mProgramKeys.find({id0, id1}); it != mProgramKeys.end()) {
        item.keys = MakeWarmupKeys(it->second);
    }
    mPrebuildQueue.push_back(std::move(item));
}

// Fills the queue and starts the workers, all under mPrebuildMutex. The archive list is merged
// first, because each item copies its keys when it is queued. False means prebuilding is off; true
// does not promise that anything was queued.
bool VulkanBackendCore::PrebuildShadersAsync(const std::vector<ShaderIdPair>& shaders) {
    if (mDevice == VK_NULL_HANDLE || std::getenv("PORT_VK_NO_PREBUILD") != nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mPrebuildMutex);
    if (mResources != nullptr) {
        std::shared_ptr<Kit::ArchiveManager> archives = mResources->GetArchiveManager();
        std::shared_ptr<Kit::File> file =
            archives ? archives->LoadFile("port/vulkan_pipeline_warmup.txt") : nullptr;
        if (file && file->Buffer) {
            std::istringstream lines(std::string(file->Buffer->begin(), file->Buffer->end()));
            std::string line;
            while (std::getline(lines, line)) {
                unsigned long long id0 = 0;
                unsigned long long id1 = 0;
                unsigned state = 0;
                if (line.empty() || line[0] == '#' ||
                    std::sscanf(line.c_str(), "%llx %llx %x", &id0, &id1, &state) != 3) {
                    continue;
                }
                // Sample counts 0 and 1 stay and higher ones are cleared to take the current
                // setting. mSeenPipelines is not touched, so a pair known only from the archive is
                // still written to the player's list when drawn.
                RememberPipelineKey(id0, id1, (state & 0xFu) <= 1 ? state : (state & ~0xFu));
            }
        }
    }
    const std::int32_t msaa = mConsoleVariables ? mConsoleVariables->GetInteger("gMSAAValue", 1) : 1;
    // Has to be set before the first EnqueuePrebuild, since MakeWarmupKeys puts it into the keys.
    mPrebuildSamples = ClampSampleCount(msaa < 2 ? 1u : static_cast<std::uint32_t>(msaa));
    // Worked-off items stay in the queue, so seeding the set from it keeps a repeated call from
    // queueing them again.
    std::set<PairKey> queued;
    for (const PrebuildItem& item : mPrebuildQueue) {
        queued.insert({item.id0, item.id1});
    }
    for (const ShaderIdPair& pair : shaders) {
        EnqueuePrebuild(queued, pair.id0, pair.id1);
    }
    // Marks where the start-up part ends: items below this index count towards
    // GetPrebuildProgress, and the remembered pairs queued next do not.
    mStartupCount = mPrebuildQueue.size();
    // EnqueuePrebuild looks pairs up with find and does not insert, so the map can be walked here.
    for (const auto& [pair, states] : mProgramKeys) {
        EnqueuePrebuild(queued, pair.first, pair.second);
    }
    mPrebuildThreePoint = mTextureFilter == 0;
    mPrebuildSrgb = mSrgbOutput;
    if (mWorkers.empty() && !mPrebuildQueue.empty()) {
        const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
        const std::uint32_t count = PrebuildWorkerCount(std::getenv("PORT_SHADER_THREADS"),
                                                        cpus > 0 ? static_cast<unsigned>(cpus) : 1u);
        mPrebuildStart = NowNs();
        // The full count is in place before a worker can get the mutex, so only the last one to
        // leave brings it to zero.
        mWorkersRunning = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            mWorkers.emplace_back([this] { PrebuildWorker(); });
        }
    }
    return true;
}

// Covers the start-up part alone: 3 of 12 programs give 0.25. With nothing to wait for it reports
// 1, which also avoids dividing by zero.
float VulkanBackendCore::GetPrebuildProgress() {
    std::lock_guard<std::mutex> lock(mPrebuildMutex);
    if (mStartupCount == 0 || mStartupDone >= mStartupCount) {
        return 1.0f;
    }
    return static_cast<float>(mStartupDone) / static_cast<float>(mStartupCount);
}

// Holds mPrebuildMutex except while building and saving. The stop flag is looked at between items,
// so a program already begun is finished first.
void VulkanBackendCore::PrebuildWorker() {
    std::unique_lock<std::mutex> lock(mPrebuildMutex);
    while (!mStopWorkers.load() && mPrebuildNext < mPrebuildQueue.size()) {
        // Taking the index under the lock gives each item to one worker. The item is copied
        // because the queue may grow and move its elements while the lock is released.
        const std::uint64_t index = mPrebuildNext++;
        const PrebuildItem item = mPrebuildQueue[index];
        const PairKey pair{item.id0, item.id1};
        const bool startup = index < mStartupCount;
        if (mProgramsBuiltByDraw.count(pair) != 0 || mPrograms.count(pair) != 0 ||
            mProgramsInProgress.count(pair) != 0) {
            // Skipped programs count as done too, or the progress would never reach 1.
            if (startup) {
                ++mStartupDone;
            }
            continue;
        }
        // Entered before the lock is released, so that another worker meeting the same pair passes
        // over it.
        mProgramsInProgress.insert(pair);
        const bool threePoint = mPrebuildThreePoint;
        const bool srgb = mPrebuildSrgb;
        lock.unlock();

        BuiltProgram built = BuildProgram(item.id0, item.id1, threePoint, srgb);
        for (std::uint32_t key : item.keys) {
            built.pipelines[key] = CreatePipeline(built, key);
            mPipelineCacheDirty.store(true);
        }

        lock.lock();
        // Both changes happen under one hold of the lock, so no thread holding it finds the pair
        // neither in progress nor built.
        mProgramsInProgress.erase(pair);
        mPrograms[pair] = std::move(built);
        ++mBuiltAhead;
        // The count goes up for each start-up program, traced or not, because CacheTrace is tested
        // last.
        if (startup && ++mStartupDone == mStartupCount && CacheTrace()) {
            std::fprintf(stderr, "[vkcache] warm-up: start-up part (%zu programs) done in %.0f ms\n",
                         static_cast<std::size_t>(mStartupCount), (NowNs() - mPrebuildStart) / 1e6);
        }
        mPrebuildCond.notify_all();
        // File work can be slow, so the lock is not held during the save.
        lock.unlock();
        MaybeSavePipelineCache();
        lock.lock();
    }
    if (--mWorkersRunning != 0) {
        return;
    }
    // Copied while the lock is still held, for the report written after it is released.
    const std::size_t queuedCount = mPrebuildQueue.size();
    const std::uint64_t builtAhead = mBuiltAhead;
    const double ms = (NowNs() - mPrebuildStart) / 1e6;
    // Drawing may wait for this worker's last broadcast; let it see the end too.
    mPrebuildCond.notify_all();
    lock.unlock();
    // Waits for its turn, so that pipelines made since the last periodic save reach the file as
    // well.
    SavePipelineCache(true);
    const std::uint64_t hits = mPipelineCacheHits.load();
    const std::uint64_t created = mPipelinesCreated.load();
    if (CacheTrace()) {
        const std::string hitText = mHasCreationFeedback
                                        ? std::to_string(hits) + " from the pipeline cache"
                                        : std::string("cache hits not reported by this driver");
        std::fprintf(
            stderr,
            "[vkcache] warm-up done: %zu programs queued, %zu built ahead, in %.0f ms; SPIR-V cache %d hits, "
            "%d compiled; pipelines %d created, %s; pipeline cache saved %d times\n",
            queuedCount, static_cast<std::size_t>(builtAhead), ms, static_cast<int>(GetSpirvCacheHits()),
            static_cast<int>(GetSpirvCompilations()), static_cast<int>(created), hitText.c_str(),
            static_cast<int>(mCacheSaves.load()));
    }
    KIT_LOG_INFO("Vulkan warm-up: {} programs, {} built ahead, {:.0f} ms; pipeline cache hits {}/{}",
                 queuedCount, builtAhead, ms, hits, created);
}

// Items not yet taken stay unbuilt. The joinable test allows a second call, or one after
// WaitForPrebuildWorkers.
void VulkanBackendCore::StopPrebuildWorkers() {
    mStopWorkers.store(true);
    for (std::thread& worker : mWorkers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

// Lets the queue run dry without setting the stop flag. The caller must not hold mPrebuildMutex,
// which the workers need to finish.
void VulkanBackendCore::WaitForPrebuildWorkers() {
    for (std::thread& worker : mWorkers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

} // namespace Orro
