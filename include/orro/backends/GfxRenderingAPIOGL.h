/*
 * Draws the interpreter's triangle batches with OpenGL, behind the common backend interface. Init
 * comes first and creates framebuffer 0; programs, textures, sampler modes and depth flags are
 * then selected by separate calls, and DrawTriangles draws with whatever is current. Programs are
 * looked up by shader id pair and can come from a disk cache of binaries instead of a compile.
 * Framebuffers are numbered records that pair the interface's ids with GL objects, and
 * StartDrawToFramebuffer picks the one later draws and clears affect. Several fields mirror GL
 * state, so GL calls made around this class can leave them out of step.
 */
#pragma once

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/ShaderIdPair.h"
#include "orro/shaders/ShaderDiskCache.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Kit {
class ConsoleVariable;
class ResourceManager;
} // namespace Kit

namespace Orro {

// Desktop OpenGL drawing of the interpreter's batches. Needs a current compatibility context
// (the templates start "#version 110/130") with framebuffer objects, multisampled renderbuffers,
// framebuffer blits, dual-source blending and depth clamping. Main thread only.
class GfxRenderingAPIOGL final : public GfxRenderingAPI {
  public:
    // The sides are 16 bits wide, so a width or height above 65535 cannot be recorded.
    struct TextureInfoGL {
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        // 0 when the texture asked for linear filtering, 1 otherwise.
        std::uint16_t filterClass = 0;
    };

    struct FramebufferGL {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool hasDepthBuffer = false;
        std::uint32_t samples = 0;
        bool invertY = false;
        // In OpenGL the name 0 is the window's own framebuffer, not a missing one; for the texture
        // and renderbuffer names below, 0 means no object.
        std::uint32_t fbo = 0;
        std::uint32_t colorTexture = 0;
        std::uint32_t colorRenderbuffer = 0;
        std::uint32_t depthRenderbuffer = 0;
        // The own depth renderbuffer, a pooled one, or 0.
        std::uint32_t attachedDepth = 0;
    };

    // No GL call is made before Init.
    GfxRenderingAPIOGL(std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
                       std::shared_ptr<Kit::ResourceManager> resources);
    ~GfxRenderingAPIOGL() override;

    const char* GetName() override;
    GpuInfo GetGpuInfo() override;
    int GetMaxTextureSize() override;
    // The kClipInvertY bit belongs to the framebuffer being drawn to, so an answer kept from
    // before StartDrawToFramebuffer can be wrong for the new target.
    ClipParameters GetClipParameters() override;
    void UnloadShader(ShaderProgram* program) override;
    void LoadShader(ShaderProgram* program) override;
    void ClearShaderCache() override;
    // The result is never null, even when the build fails: a failed record has GL program 0, so
    // test GlProgramOf rather than the pointer.
    ShaderProgram* CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) override;
    ShaderProgram* LookupShader(std::uint64_t id0, std::uint64_t id1) override;
    void ShaderGetInfo(ShaderProgram* program, std::uint8_t* numInputs, bool usedTextures[2]) override;
    bool PrebuildShadersAsync(const std::vector<ShaderIdPair>& shaders) override;
    float GetPrebuildProgress() override;
    std::string GetShaderCacheStatus() override;
    std::uint32_t NewTexture() override;
    void SelectTexture(int unit, std::uint32_t textureId) override;
    // Reads 4 x width x height bytes: a 64 x 32 texture needs 8192. It goes to the texture chosen
    // by the last SelectTexture, so that call must come first.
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
    // A noise scale of 4, a target four times the console picture's size, gives the shaders 1/4;
    // passing 0 leaves the previous value in force.
    void StartDrawToFramebuffer(int fbId, float noiseScale) override;
    void CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0,
                         int dstX1, int dstY1) override;
    void CopyWholeFramebuffer(int fbRecordingId, int fbDstId, int fbSrcId, int width, int height) override;
    // OpenGL clears obey the scissor test and the depth write mask, so clearing the whole target
    // depends on both being out of the way first.
    void ClearFramebuffer(bool color, bool depth) override;
    void ClearDepthRegion(int x, int y, int width, int height) override;
    bool ClearColorBuffer(float r, float g, float b, float a) override;
    void WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t* rgba8) override;
    // The caller provides width x height 16-bit values, 76800 for 320 x 240. Opaque pure red
    // arrives as 0xF801: 31 in the top five bits and the alpha bit set.
    void ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height, std::uint16_t* rgba16) override;
    void ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) override;
    // The two cleared low bits limit the largest value: a far depth of 0xFFFFFF keeps its upper 16
    // bits, 0xFFFF, and is returned as 0xFFFC.
    DepthValues GetPixelDepth(int fbId, const DepthPoints& coordinates) override;
    TextureHandle GetFramebufferTextureId(int fbId) override;
    void SelectTextureFb(int fbId) override;
    void DeleteTexture(std::uint32_t textureId) override;
    void SetTextureFilter(std::int32_t mode) override;
    std::int32_t GetTextureFilter() override;
    void EnableSrgbOutput() override;
    TextureHandle GetGuiTextureHandle(std::uint32_t textureId) override;
    void SetPrimDepth(float depth) override;

    // The pooled multisampled depth renderbuffer of that size and sample count; first frees the
    // pooled ones no framebuffer holds.
    std::uint32_t GetMsaaDepthRenderbuffer(std::uint32_t width, std::uint32_t height, std::uint32_t samples);

    // For tests and diagnostics.
    bool ProgramBinariesSupported() const { return mBinariesSupported; }
    std::uint32_t LoadedProgramCount() const { return mLoadedCount; }
    std::uint32_t CompiledProgramCount() const { return mCompiledCount; }
    // An id outside the table throws std::out_of_range; a negative one becomes a huge index and
    // throws too. The reference points into a vector, so do not hold it across CreateFramebuffer.
    const FramebufferGL& Framebuffer(int fbId) const { return mFramebuffers.at(static_cast<std::size_t>(fbId)); }
    std::size_t MsaaDepthPoolSize() const { return mMsaaDepthPool.size(); }
    bool AwaitsFirstUseClear(int fbId) const;
    // The GL program of a record; 0 for a failed one.
    static std::uint32_t GlProgramOf(const ShaderProgram* program);

  private:
    std::uint32_t CompileAndLinkProgram(const std::string& vertex, const std::string& fragment, bool dualOutput);
    // OpenGL allows a driver to refuse a binary it produced earlier, for example after a driver
    // update, so compiling from source must remain possible.
    std::uint32_t LoadProgramBinary(std::uint64_t key);
    void StoreProgramBinary(std::uint64_t key, std::uint32_t program);
    void UpdateDrawUniforms();
    void SetScissorTest(bool on);
    void BindCurrentFramebuffer();
    const FramebufferGL* CurrentFramebuffer() const;
    void KeepPictureOnResize(int fbId, FramebufferGL& fb, std::uint32_t newWidth, std::uint32_t newHeight,
                             bool firstHalf, std::uint32_t& tempTexture, std::uint32_t& tempFbo);
    // OpenGL rejects a blit that both resolves samples and scales. A 1280 x 960 multisampled
    // source going to 320 x 240 is therefore resolved at its own size first, then scaled.
    std::uint32_t ResolveScratch(std::uint32_t width, std::uint32_t height);

    std::uint32_t mLoadedCount = 0;
    std::uint32_t mCompiledCount = 0;
    ShaderDiskCache mDiskCache;
    std::string mGlIdentity;
    bool mBinariesSupported = false;
    std::shared_ptr<Kit::ConsoleVariable> mConsoleVariables;
    std::shared_ptr<Kit::ResourceManager> mResources;
    std::vector<TextureInfoGL> mTextures;
    std::uint32_t mUnitTextureIds[kTextureUnitCount] = {};
    std::uint32_t mUnitBoundTextures[kTextureUnitCount] = {};
    int mLastSelectedUnit = 0;
    int mActiveUnit = -1;
    // Neither 0 nor 1, so the first comparison with a wanted state cannot match.
    int mBlendingOn = -1;
    bool mUseAlpha = false;
    int mScissorOn = -1;
    // Owns the records. Their addresses stay fixed while the map grows, which lets callers hold
    // plain pointers until ClearShaderCache.
    std::map<ShaderIdPair, std::unique_ptr<ShaderProgram>> mPrograms;
    ShaderProgram* mCurrentProgram = nullptr;
    ShaderProgram* mAttributesProgram = nullptr;
    std::uint32_t mVbo = 0;
    std::uint32_t mFrameCount = 0;
    // Indexed by framebuffer id, with the window at 0. Removing or reordering entries would make
    // ids already handed out name the wrong framebuffer.
    std::vector<FramebufferGL> mFramebuffers;
    // Framebuffers that agree in size and sample count share one renderbuffer, and so its depth
    // contents: two 640 x 480 targets with 4 samples use the same one.
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::uint32_t> mMsaaDepthPool;
    int mCurrentFramebuffer = 0;
    float mNoiseScale = 0.0f;
    std::int32_t mTextureFilter = 0;
    int mMaxSamples = 1;
    std::uint32_t mDepthReadRenderbuffer = 0;
    std::uint32_t mDepthReadFbo = 0;
    std::uint32_t mDepthReadWidth = 1;
    // Resolve target of multisampled copies between framebuffers of different sizes.
    std::uint32_t mScratchFbo = 0;
    std::uint32_t mScratchRenderbuffer = 0;
    std::uint32_t mScratchWidth = 0;
    std::uint32_t mScratchHeight = 0;
};

namespace Detail {
// Read-back pixels, RGBA8 to RGBA 5-5-5-1: eight pixels a step, the rest one by one.
void ConvertRgba8ToRgba5551(const std::uint8_t* rgba, std::size_t count, std::uint16_t* out);
} // namespace Detail

// Forgets the once-read switches, the printed error count and the first-use clear set (tests only).
void ResetOpenGlBackendStateForTests();

} // namespace Orro
