#pragma once

#include "orro/backends/vulkan/VulkanPrograms.h"
#include "orro/shaders/ShaderDiskCache.h"

#include <volk.h>

#include "orro/interpreter/ShaderIdPair.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Window;

namespace Kit {
class ConsoleVariable;
class ResourceManager;
}

namespace Orro {

// Resources of one frame in flight; the backend keeps three and uses them in turn.
struct FrameSlot {
    VkFence fence = VK_NULL_HANDLE;
    bool fencePending = false;
    VkFence earlyFence = VK_NULL_HANDLE;
    bool earlyFencePending = false;
    VkCommandPool commandPool = VK_NULL_HANDLE;
    std::vector<VkCommandBuffer> commandBuffers;
    std::uint64_t commandBuffersUsed = 0;
    std::vector<VkDescriptorPool> descriptorPools;
    std::uint64_t descriptorPoolIndex = 0;
    VkSemaphore imageAvailable = VK_NULL_HANDLE;
    VkSemaphore renderFinished = VK_NULL_HANDLE;
    VkBuffer vertexBuffer = VK_NULL_HANDLE;
    VkDeviceMemory vertexMemory = VK_NULL_HANDLE;
    void* vertexMapped = nullptr;
    std::uint64_t vertexCapacity = 0;
    VkBuffer stagingBuffer = VK_NULL_HANDLE;
    VkDeviceMemory stagingMemory = VK_NULL_HANDLE;
    void* stagingMapped = nullptr;
    std::uint64_t stagingCapacity = 0;
    std::vector<std::pair<VkImage, VkDeviceMemory>> retiredImages;
    std::vector<VkImageView> retiredViews;
    std::vector<VkBuffer> retiredBuffers;
    std::vector<VkDeviceMemory> retiredMemory;
    std::vector<VkPipeline> retiredPipelines;
    std::vector<VkShaderModule> retiredShaderModules;
};

// A host-visible buffer that GPU copies land in for the CPU to read; grows to the largest size asked.
struct ReadbackBuffer {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    void* mapped = nullptr;
    std::uint64_t capacity = 0;
    bool coherent = false;
};

// One program the prebuild workers are to build, with the render states to make pipelines for.
struct PrebuildItem {
    std::uint64_t id0 = 0;
    std::uint64_t id1 = 0;
    std::vector<std::uint32_t> keys;
};

// What became of the pipeline cache file at start-up.
struct PipelineCacheCheck {
    const char* status = "none";
    bool keep = false;
};
// "none", "unreadable (started empty)", "from another driver or device (started empty)" or
// "matches this driver": the header must name this device's vendor, device and cache UUID.
PipelineCacheCheck CheckPipelineCacheData(const std::vector<std::uint8_t>& data,
                                          const VkPhysicalDeviceProperties& device);
// An id1 with its 31 top bits set is cut to its low 33 bits; any other stays.
std::uint64_t NormalizeListId1(std::uint64_t id1);
// PORT_SHADER_THREADS (null when unset) within 1..32; else half the processors within 2..6.
std::uint32_t PrebuildWorkerCount(const char* shaderThreads, unsigned processors);

// The device side of the Vulkan renderer: start-up, the helpers every drawing step uses and the
// swapchain. The rendering interface (frames, textures, framebuffers) is built on top of it.
class VulkanBackendCore {
  public:
    static constexpr std::uint32_t kFrameSlots = 3;
    static constexpr std::uint64_t kVertexCapacity = 4915200;    // 1280 x 960 x 4
    static constexpr std::uint64_t kStagingCapacity = 33554432; // 32 MiB

    explicit VulkanBackendCore(std::shared_ptr<Kit::ConsoleVariable> consoleVariables);
    virtual ~VulkanBackendCore();
    VulkanBackendCore(const VulkanBackendCore&) = delete;
    VulkanBackendCore& operator=(const VulkanBackendCore&) = delete;

    // Brings up the instance, surface, device, frame slots, shared resources, the swapchain and the
    // GUI's Vulkan renderer. False (with the failed step's message logged and kept in
    // GetInitFailure) when a step fails; what was made stays until Shutdown.
    bool VulkanInit(SDL_Window* window);
    // The renderer's initialisation: VulkanInit that throws Orro::VulkanFatalError with the failed
    // step's message, so that the program's entry picks OpenGL for the next launch.
    void RendererInit(SDL_Window* window);
    const std::string& GetInitFailure() const { return mInitFailure; }
    // Waits for the device and destroys everything this object created, newest first.
    void Shutdown();

    // Helpers.
    std::uint32_t FindMemoryType(std::uint32_t typeMask, VkMemoryPropertyFlags wanted);
    void CreateBuffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags props, VkBuffer& buffer,
                      VkDeviceMemory& memory, void** mapped = nullptr);
    void CreateImage(std::uint32_t width, std::uint32_t height, VkSampleCountFlagBits samples, VkFormat format,
                     VkImageUsageFlags usage, VkImage& image, VkDeviceMemory& memory);
    VkImageView CreateImageView(VkImage image, VkFormat format, VkImageAspectFlags aspect);
    void TransitionToGeneral(VkCommandBuffer cmd, VkImage image, VkImageAspectFlags aspect);
    void FullMemoryBarrier(VkCommandBuffer cmd);
    VkCommandBuffer AllocateCommandBuffer();
    VkCommandBuffer BeginOneTimeCommands();
    void EndOneTimeCommands(VkCommandBuffer cmd);
    void BeginUploadCommands();
    VkRenderPass GetRenderPass(std::uint32_t samples, bool withDepth);
    VkSampler GetSampler(bool linear, std::uint32_t wrapS, std::uint32_t wrapT);
    VkDescriptorPool CreateDescriptorPool();
    VkDescriptorSet AllocateTextureSet();
    void GrowStaging(FrameSlot& slot, std::uint64_t needed);
    std::uint32_t ClampSampleCount(std::uint32_t requested) const;

    void EnsureReadbackBuffer(ReadbackBuffer& rb, std::uint64_t size);
    void* MapReadbackBuffer(ReadbackBuffer& rb);
    void DestroyReadbackBuffer(ReadbackBuffer& rb);

    // Swapchain.
    void CreateSwapchain(std::uint32_t width, std::uint32_t height);
    void CheckSwapchainResult(VkResult result, const char* name);
    // The depth buffer and per-image framebuffers of the screen; nothing until the screen exists.
    virtual void CreateSwapchainTargets() {}
    void DestroySwapchainTargets();

    // Pipeline cache file, pipeline list and prebuild workers.
    void LoadPipelineCache();
    void ReadPipelineList();
    void RecordPipelineKey(std::uint64_t id0, std::uint64_t id1, std::uint32_t state);
    void RememberPipelineKey(std::uint64_t id0, std::uint64_t id1, std::uint32_t state);
    void AppendPipelineListLine(std::uint64_t id0, std::uint64_t id1, std::uint32_t state);
    std::uint32_t NormalizeRenderState(std::uint32_t state) const;
    std::vector<std::uint32_t> MakeWarmupKeys(const std::vector<std::uint32_t>& states) const;
    void EnqueuePrebuild(std::set<std::pair<std::uint64_t, std::uint64_t>>& queued, std::uint64_t id0,
                         std::uint64_t id1);
    bool PrebuildShadersAsync(const std::vector<ShaderIdPair>& shaders);
    float GetPrebuildProgress();
    void SavePipelineCache(bool wait);
    void MaybeSavePipelineCache();
    // Stops the workers after the program in hand and joins them.
    void StopPrebuildWorkers();
    const std::string& GetPipelineCacheStatus() const { return mPipelineCacheStatus; }
    std::uint64_t GetInitialCacheBytes() const { return mInitialCacheBytes; }
    std::uint32_t GetCacheSaves() const { return mCacheSaves.load(); }
    void SetSrgbBuild(bool srgb) { mSrgbOutput = srgb; }
    // Waits until every worker has finished (tests and benchmarks).
    void WaitForPrebuildWorkers();

    // Programs: SPIR-V modules and vertex layout of a shader id pair, and its pipelines by key.
    BuiltProgram BuildProgram(std::uint64_t id0, std::uint64_t id1, bool threePoint, bool srgb);
    VkPipeline CreatePipeline(const BuiltProgram& built, std::uint32_t key);
    void DestroyProgramNow(BuiltProgram& built);
    // The shader templates come from here; null uses the built-in archive.
    void SetResourceManager(Kit::ResourceManager* resources) { mResources = resources; }
    std::uint64_t GetPipelinesCreated() const { return mPipelinesCreated.load(); }

    // Read access for the drawing code and tests.
    VkInstance GetInstance() const { return mInstance; }
    VkDevice GetDevice() const { return mDevice; }
    VkPhysicalDevice GetPhysicalDevice() const { return mPhysicalDevice; }
    VkQueue GetQueue() const { return mQueue; }
    VkPipelineLayout GetPipelineLayout() const { return mPipelineLayout; }
    VkFormat GetSwapchainFormat() const { return mSwapchainFormat; }
    VkExtent2D GetSwapchainExtent() const { return mSwapchainExtent; }
    std::size_t GetSwapchainImageCount() const { return mSwapchainImages.size(); }
    bool HasDynamicDepthState() const { return mDynamicDepthState; }
    FrameSlot& GetCurrentSlot() { return mFrameSlots[mCurrentSlot]; }
    const ShaderDiskCache& GetShaderCache() const { return mShaderCache; }
    void SetTextureFilterMode(std::int32_t mode) { mTextureFilter = mode; }
    std::int32_t GetTextureFilterMode() const { return mTextureFilter; }
    bool IsImGuiInitialized() const { return mImGuiInitialized; }
    // Counts the PORT_VK_FAIL_SWAPCHAIN_AT creations and PORT_DEBUG_VK_OOM requests anew (tests only).
    static void ResetFaultSwitchesForTests();

  protected:
    bool Fail(const std::string& message);
    void SelfTest();
    void PrebuildWorker();

    std::shared_ptr<Kit::ConsoleVariable> mConsoleVariables;
    SDL_Window* mWindow = nullptr;
    std::string mInitFailure;

    VkInstance mInstance = VK_NULL_HANDLE;
    VkSurfaceKHR mSurface = VK_NULL_HANDLE;
    VkPhysicalDevice mPhysicalDevice = VK_NULL_HANDLE;
    VkDevice mDevice = VK_NULL_HANDLE;
    std::uint32_t mQueueFamily = 0;
    VkQueue mQueue = VK_NULL_HANDLE;
    VkPhysicalDeviceProperties mDeviceProperties{};
    bool mHasMirrorClamp = false;
    bool mHasDepthClamp = false;
    bool mHasDualSourceBlend = false;
    bool mDynamicDepthState = false;
    bool mHasCreationFeedback = false;

    VkSwapchainKHR mSwapchain = VK_NULL_HANDLE;
    VkFormat mSwapchainFormat = VK_FORMAT_B8G8R8A8_UNORM;
    VkExtent2D mSwapchainExtent{0, 0};
    std::vector<VkImage> mSwapchainImages;
    std::vector<VkImageView> mSwapchainImageViews;
    std::vector<VkFramebuffer> mSwapchainFramebuffers;
    std::vector<bool> mSwapchainImageInitialized;
    std::uint32_t mImageIndex = 0;
    bool mSwapchainDirty = false;
    bool mVsync = true;

    FrameSlot mFrameSlots[kFrameSlots];
    std::uint32_t mCurrentSlot = 0;
    std::uint64_t mVertexCapacity = 0;
    VkCommandBuffer mUploadCmd = VK_NULL_HANDLE;
    VkFence mReadbackFence = VK_NULL_HANDLE;
    VkDescriptorSetLayout mTextureSetLayout = VK_NULL_HANDLE;
    VkPipelineLayout mPipelineLayout = VK_NULL_HANDLE;
    ShaderDiskCache mShaderCache;
    VkPipelineCache mPipelineCache = VK_NULL_HANDLE;
    std::string mPipelineCachePath;
    std::string mPipelineListPath;
    // The list's path holds something else (a FIFO, a folder, an oversized file): not written to.
    bool mPipelineListRefused = false;
    std::map<std::uint32_t, VkRenderPass> mRenderPasses;
    std::mutex mRenderPassMutex;
    std::map<std::uint32_t, VkSampler> mSamplers;
    std::int32_t mTextureFilter = 0;

    VkImage mDummyImage = VK_NULL_HANDLE;
    VkDeviceMemory mDummyMemory = VK_NULL_HANDLE;
    VkImageView mDummyView = VK_NULL_HANDLE;
    VkSampler mDummySampler = VK_NULL_HANDLE;
    VkSampler mImGuiSampler = VK_NULL_HANDLE;
    VkSampler mImGuiSamplerNearest = VK_NULL_HANDLE;
    bool mImGuiInitialized = false;

    Kit::ResourceManager* mResources = nullptr;
    std::atomic<std::uint64_t> mPipelinesCreated{0};
    std::atomic<std::uint64_t> mPipelineCacheHits{0};
    bool mSrgbOutput = false;

    // Pipeline cache file and lists.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::string mPipelineCacheStatus = "none";
    std::uint64_t mInitialCacheBytes = 0;
    std::atomic<bool> mPipelineCacheDirty{false};
    std::atomic<double> mLastCacheSave{0.0};
    std::mutex mCacheSaveMutex;
    std::atomic<std::uint32_t> mCacheSaves{0};
    std::set<std::tuple<std::uint64_t, std::uint64_t, std::uint32_t>> mSeenPipelines;
    std::map<PairKey, std::vector<std::uint32_t>> mProgramKeys;

    // Prebuild workers; mPrebuildMutex guards everything down to mPrebuildStart.
    std::mutex mPrebuildMutex;
    std::condition_variable mPrebuildCond;
    std::vector<PrebuildItem> mPrebuildQueue;
    std::uint64_t mPrebuildNext = 0;
    std::uint64_t mStartupCount = 0;
    std::uint64_t mStartupDone = 0;
    std::uint32_t mPrebuildSamples = 1;
    bool mPrebuildThreePoint = false;
    bool mPrebuildSrgb = false;
    std::map<PairKey, BuiltProgram> mPrograms;
    std::set<PairKey> mProgramsInProgress;
    std::set<PairKey> mProgramsBuiltByDraw;
    std::vector<std::thread> mWorkers;
    std::atomic<bool> mStopWorkers{false};
    std::uint32_t mWorkersRunning = 0;
    std::uint64_t mBuiltAhead = 0;
    std::int64_t mPrebuildStart = 0;

    // Statistics of the frame code.
    std::uint64_t mStatCommandBuffers = 0;
    std::uint64_t mStatCommandBuffersNew = 0;
    std::uint64_t mStatImageAllocations = 0;
    std::uint64_t mStatBarriers = 0;
};

} // namespace Orro
