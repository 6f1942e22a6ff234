#pragma once

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/backends/vulkan/VulkanBackendCore.h"
#include "orro/backends/vulkan/VulkanPrograms.h"
#include "orro/interpreter/ShaderIdPair.h"

#include <volk.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct ImDrawData;

namespace Kit {
class ConsoleVariable;
class ResourceManager;
} // namespace Kit

namespace Orro {

// One program of a shader id pair; the ShaderProgram pointers handed out point at these.
struct VulkanProgram {
    std::uint64_t id0 = 0;
    std::uint64_t id1 = 0;
    std::uint8_t numInputs = 0;
    // Bindings 0-5: texture 0, texture 1, mask 0, mask 1, blend 0, blend 1.
    std::uint8_t usesTexture[6] = {};
    // Retired at its next lookup.
    std::uint8_t stale = 0;
    // Render states below 256 already written to the pipeline list.
    std::uint64_t recordedStates[4] = {};
    BuiltProgram built;
};

// The fragment stage's push-constant block.
struct VulkanPushConstants {
    std::int32_t frame_count = 0;
    float noise_scale = 0.0f;
    float prim_depth = 0.0f;
    std::int32_t texture_filtering[2] = {};
};
static_assert(sizeof(VulkanPushConstants) == 20);

// The program table's hash: h = id1 + s(s + 1) / 2 with s = id0 + id1, wrapping at 64 bits.
struct VulkanProgramHash {
    std::size_t operator()(const ShaderIdPair& p) const noexcept {
        const std::uint64_t s = p.id0 + p.id1;
        return static_cast<std::size_t>(p.id1 + (s * (s + 1)) / 2);
    }
};

// Drawing through Vulkan. The device comes up in VulkanInit (from the GUI host, with the SDL
// window); Init then runs on the render thread, which every other call uses.
class GfxRenderingAPIVK : public GfxRenderingAPI, public VulkanBackendCore {
  public:
    struct VulkanTexture {
        VkImage image = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        VkImageView view = VK_NULL_HANDLE;
        VkSampler sampler = VK_NULL_HANDLE;
        VkDescriptorSet guiHandle = VK_NULL_HANDLE;
        VkDescriptorSet guiHandleNearest = VK_NULL_HANDLE;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // 0 after linear filtering was set, else 1; the shaders' texture_filtering.
        std::uint32_t filter = 0;
        std::uint8_t linear = 0;
        // The swapchain's image (the screen's texture); never released here.
        std::uint8_t external = 0;
    };

    struct VulkanFramebuffer {
        std::uint32_t textureId = 0;
        VkImage depthImage = VK_NULL_HANDLE;
        VkDeviceMemory depthMemory = VK_NULL_HANDLE;
        VkImageView depthView = VK_NULL_HANDLE;
        VkImage msaaImage = VK_NULL_HANDLE;
        VkDeviceMemory msaaMemory = VK_NULL_HANDLE;
        VkImageView msaaView = VK_NULL_HANDLE;
        VkImage msaaDepthImage = VK_NULL_HANDLE;
        VkDeviceMemory msaaDepthMemory = VK_NULL_HANDLE;
        VkImageView msaaDepthView = VK_NULL_HANDLE;
        VkFramebuffer mFramebuffer = VK_NULL_HANDLE;
        VkRenderPass renderPass = VK_NULL_HANDLE;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t samples = 1;
        std::uint8_t hasDepth = 0;
        std::uint8_t renderTarget = 0;

        // Drawing state of the current frame.
        VkCommandBuffer mCommandBuffer = VK_NULL_HANDLE;
        bool passOpen = false;
        VkPipeline boundPipeline = VK_NULL_HANDLE;
        VkImageView boundViews[6] = {};
        VkSampler boundSamplers[6] = {};
        float depthBias = 0.0f;
        int depthStateKey = -1;
        VkViewport viewport{};
        VkRect2D scissor{};
    };

    GfxRenderingAPIVK(std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
                      std::shared_ptr<Kit::ResourceManager> resources);
    ~GfxRenderingAPIVK() override;

    const char* GetName() override;
    GpuInfo GetGpuInfo() override;
    int GetMaxTextureSize() override;
    ClipParameters GetClipParameters() override;
    void UnloadShader(ShaderProgram* program) override;
    void LoadShader(ShaderProgram* program) override;
    void ClearShaderCache() override;
    ShaderProgram* CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) override;
    ShaderProgram* LookupShader(std::uint64_t id0, std::uint64_t id1) override;
    void ShaderGetInfo(ShaderProgram* program, std::uint8_t* numInputs, bool usedTextures[2]) override;
    bool PrebuildShadersAsync(const std::vector<ShaderIdPair>& shaders) override;
    float GetPrebuildProgress() override;
    std::string GetShaderCacheStatus() override;
    std::uint32_t NewTexture() override;
    void SelectTexture(int unit, std::uint32_t textureId) override;
    void UploadTexture(const std::uint8_t* rgba8, int width, int height) override;
    void SetSamplerParameters(int unit, bool linear, std::uint32_t clampS, std::uint32_t clampT) override;
    void SetDepthTestAndMask(bool depthTest, bool depthWrite) override;
    void SetZmodeDecal(bool decal) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissor(int x, int y, int width, int height) override;
    void SetUseAlpha(bool useAlpha) override;
    void DrawTriangles(const float* buffer, std::size_t bufferLength, std::size_t triangleCount) override;
    void Init() override;
    void OnResize() override;
    void StartFrame() override;
    void EndFrame() override;
    void FinishRender() override;
    void OnSwapBuffersBegun() override;
    int CreateFramebuffer() override;
    void UpdateFramebufferParameters(int fbId, std::uint32_t width, std::uint32_t height, std::uint32_t msaaLevel,
                                     bool invertY, bool renderTarget, bool hasDepthBuffer,
                                     bool canExtractDepth) override;
    void StartDrawToFramebuffer(int fbId, float noiseScale) override;
    void CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0,
                         int dstX1, int dstY1) override;
    void CopyWholeFramebuffer(int fbRecordingId, int fbDstId, int fbSrcId, int width, int height) override;
    void ClearFramebuffer(bool color, bool depth) override;
    void ClearDepthRegion(int x, int y, int width, int height) override;
    bool ClearColorBuffer(float r, float g, float b, float a) override;
    void WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t* rgba8) override;
    void ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height, std::uint16_t* rgba16) override;
    void ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) override;
    DepthValues GetPixelDepth(int fbId, const DepthPoints& coordinates) override;
    TextureHandle GetFramebufferTextureId(int fbId) override;
    TextureHandle GetFramebufferGuiTexture(int fbId) override;
    void SelectTextureFb(int fbId) override;
    void DeleteTexture(std::uint32_t textureId) override;
    void SetTextureFilter(std::int32_t mode) override;
    std::int32_t GetTextureFilter() override;
    void EnableSrgbOutput() override;
    TextureHandle GetGuiTextureHandle(std::uint32_t textureId) override;
    void SetPrimDepth(float depth) override;

    // The GUI host's steps when the window draws through Vulkan: at the GUI's new frame (waits for
    // the slot, acquires the swapchain image), when the GUI's draw data is rendered (into the
    // screen's pass), and at shutdown.
    void NewFrame();
    void RenderGuiDrawData(ImDrawData* drawData);
    void ShutdownGuiRenderer();

    // Read access for tests and diagnostics.
    bool IsFrameAcquired() const { return mFrameAcquired; }
    std::int32_t GetFrameCounter() const { return mFrameCount; }
    std::uint32_t GetCurrentSlotIndex() const { return mCurrentSlot; }
    const VulkanFramebuffer& Framebuffer(int fbId) const { return mFramebuffers.at(static_cast<std::size_t>(fbId)); }
    const VulkanTexture& Texture(std::uint32_t id) const { return mTextures.at(id); }
    bool IsFreshFramebuffer(int fbId) const;
    std::uint64_t GetSlotVertexCapacity() const { return mFrameSlots[mCurrentSlot].vertexCapacity; }
    std::uint64_t GetVertexWriteOffset() const { return mVertexOffset; }
    std::uint64_t GetStagingWriteOffset() const { return mStagingOffset; }
    float GetCurrentDepthBias() const;
    std::uint64_t GetEarlySubmitCount() const { return mEarlySubmits; }
    std::size_t GetProgramCount() const { return mProgramTable.size(); }
    std::size_t GetPipelineCount(const ShaderProgram* program) const;

  private:
    void CreateSwapchainTargets() override;
    VulkanFramebuffer* FramebufferAt(int fbId);
    void BeginFramebufferPass(int fbId);
    void EndFramebufferPass(VulkanFramebuffer& fb);
    void ResetFramebufferDrawState(VulkanFramebuffer& fb);
    void DestroyRetired(FrameSlot& slot);
    bool SurfaceIsZeroSized();
    VkPipeline LookupPipeline(VulkanProgram& program, VulkanFramebuffer& fb);
    void RetireProgram(VulkanProgram& program);
    void ReleaseTextureImage(VulkanTexture& texture, bool deferred);
    void RemoveGuiHandles(VulkanTexture& texture);
    TextureHandle GuiHandleOf(std::uint32_t textureId, bool nearest);
    void DestroyFramebufferImages(VulkanFramebuffer& fb);
    // Ends the upload commands and the off-screen framebuffers' buffers into `taken`, by id.
    void TakeFramebufferCommands(std::vector<VkCommandBuffer>& taken);
    void FlushFramebufferNow(int fbId);
    void RecordCapture(VkCommandBuffer cmd);
    void ConvertToRgba5551(const std::uint8_t* pixels, std::size_t count, std::uint16_t* out) const;
    // The covered width x height pixels of a picture with rows of rowLength pixels into the first
    // columns and rows of out (width x height); the rest of out becomes 0.
    void ConvertRows(const std::uint8_t* pixels, std::uint32_t rowLength, std::uint32_t coveredWidth,
                     std::uint32_t coveredHeight, std::uint32_t width, std::uint32_t height,
                     std::uint16_t* out) const;
    void PrintFrameStatistics();
    void DestroyEverything();

    std::shared_ptr<Kit::ResourceManager> mResourceManager;

    // Programs.
    std::unordered_map<ShaderIdPair, VulkanProgram, VulkanProgramHash> mProgramTable;
    VulkanProgram* mCurrentProgram = nullptr;

    // Textures and framebuffers.
    std::vector<VulkanTexture> mTextures;
    std::uint32_t mUnitTextures[kTextureUnitCount] = {};
    int mCurrentUnit = 0;
    std::vector<VulkanFramebuffer> mFramebuffers;
    int mCurrentFramebuffer = 0;
    std::uint32_t mCurrentFramebufferHeight = 0;
    std::vector<int> mUsedFramebuffers;

    // Frame state.
    bool mFrameAcquired = false;
    // The acquired image left the present layout in this frame's commands; a synchronous read of the
    // screen already made a submission wait for the image.
    bool mScreenInGeneral = false;
    bool mScreenWaitedForImage = false;
    std::uint64_t mVertexOffset = 0;
    std::uint64_t mStagingOffset = 0;
    float mNoiseScale = 1.0f;
    std::int32_t mFrameCount = 0;
    std::uint64_t mEarlySubmits = 0;

    // The screen is read one frame late through this capture.
    ReadbackBuffer mReadback;
    ReadbackBuffer mCaptureBuffer;
    bool mCaptureRequested = false;
    bool mCapturePending = false;
    std::uint32_t mCaptureSlot = 0;
    std::uint32_t mCaptureWidth = 0;
    std::uint32_t mCaptureHeight = 0;
    std::uint32_t mCapturedWidth = 0;
    std::uint32_t mCapturedHeight = 0;

    // Statistics (render thread only).
    struct Statistics {
        int programs = 0;
        int prebuiltPrograms = 0;
        double programMs = 0;
        int pipelines = 0;
        double pipelineMs = 0;
        int syncSubmits = 0;
        double syncSubmitMs = 0;
        double fenceWaitMs = 0;
        double acquireMs = 0;
        std::uint64_t uploads = 0;
        std::uint64_t uploadBytes = 0;
        std::uint64_t renderPasses = 0;
        std::uint64_t copies = 0;
        std::uint64_t resolves = 0;
        std::uint64_t draws = 0;
    } mStats;
    int mStatFrames = 0;
};

// Forgets the set of fresh framebuffers and the once-read switches (tests only).
void ResetVulkanBackendStateForTests();

} // namespace Orro
