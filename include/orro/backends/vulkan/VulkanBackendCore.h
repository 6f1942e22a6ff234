#pragma once

#include "orro/backends/vulkan/VulkanPrograms.h"
#include "orro/shaders/ShaderDiskCache.h"

#include <volk.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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

    // Swapchain.
    void CreateSwapchain(std::uint32_t width, std::uint32_t height);
    void CheckSwapchainResult(VkResult result, const char* name);
    void DestroySwapchainTargets();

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

    // Statistics of the frame code.
    std::uint64_t mStatCommandBuffers = 0;
    std::uint64_t mStatCommandBuffersNew = 0;
    std::uint64_t mStatImageAllocations = 0;
    std::uint64_t mStatBarriers = 0;
};

} // namespace Orro
