#pragma once

#include "orro/interpreter/ShaderIdPair.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orro {

// Opaque program record owned by a backend; valid until ClearShaderCache.
struct ShaderProgram;

struct GpuInfo {
    std::string renderer;
    std::string vendor;
    std::uint32_t vendorId = 0;
    bool integratedOrSoftware = false;
    bool discreteWithDedicatedMemory = false;
    bool reserved = false; // set by neither backend
    std::uint64_t videoMemoryBytes = 0;
};

// Packed clip conventions: bit 0 depth runs 0..1 (else -1..1), bit 8 the current framebuffer
// stores its rows top-down (positions are written with y negated).
using ClipParameters = std::uint16_t;
inline constexpr ClipParameters kClipDepthZeroToOne = 0x0001;
inline constexpr ClipParameters kClipInvertY = 0x0100;

struct FramebufferReadRequest {
    std::int32_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Texture filter modes, the templates' FILTER_THREE_POINT, FILTER_LINEAR and FILTER_NONE.
enum TextureFilterMode : std::int32_t {
    kFilterThreePoint = 0,
    kFilterLinear = 1,
    kFilterNone = 2,
};

// Texture units: 0, 1 the combiner's textures; 2, 3 their blend masks; 4, 5 their blend
// replacements.
inline constexpr int kTextureUnitCount = 6;

using TextureHandle = std::uintptr_t;
using DepthPoints = std::set<std::pair<float, float>>;
using DepthValues = std::map<std::pair<float, float>, std::uint16_t>;

// The boundary between the interpreter and the drawing backends. Every call is made on the main
// thread. Colour read-backs are RGBA 5-5-5-1 (R in bits 11-15, G 6-10, B 1-5, bit 0 set when A is
// not 0), depth read-backs the upper 16 bits of a 24-bit depth with the two lowest bits cleared;
// both top row first. Framebuffer 0 is the window's surface and exists after Init; created
// framebuffers are numbered 1, 2, 3 ... and never deleted.
class GfxRenderingAPI {
  public:
    virtual ~GfxRenderingAPI() = default;

    // "OpenGL" or "Vulkan": the window title, and whether the 16-bit blend store is offered.
    virtual const char* GetName() = 0;
    // The device, for logs and the launcher's diagnostics.
    virtual GpuInfo GetGpuInfo() = 0;
    // Largest texture side in texels; sizes the conversion buffer and limits imported textures.
    virtual int GetMaxTextureSize() = 0;
    // Asked at every draw state change: y is negated with kClipInvertY, z becomes (z + w) / 2 with
    // kClipDepthZeroToOne, and viewport and scissor stay top-down only with kClipInvertY.
    virtual ClipParameters GetClipParameters() = 0;
    // The interpreter stops using this program (its previous one, before it switches).
    virtual void UnloadShader(ShaderProgram* program) = 0;
    // The program becomes current for the next draws.
    virtual void LoadShader(ShaderProgram* program) = 0;
    // Forgets every program; earlier pointers are no longer used.
    virtual void ClearShaderCache() = 0;
    // Builds (or loads from the disk cache) the pair's program and makes it current; never null.
    virtual ShaderProgram* CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) = 0;
    // The pair's program if built, else null.
    virtual ShaderProgram* LookupShader(std::uint64_t id0, std::uint64_t id1) = 0;
    // Combiner input count (colour records per vertex) and whether textures 0 and 1 are sampled.
    virtual void ShaderGetInfo(ShaderProgram* program, std::uint8_t* numInputs, bool usedTextures[2]) = 0;
    // True when the backend builds the list in the background; false when the interpreter must.
    virtual bool PrebuildShadersAsync(const std::vector<ShaderIdPair>& shaders) = 0;
    // Fraction 0..1 of the background build; 1.0 with nothing pending.
    virtual float GetPrebuildProgress() = 0;
    // One line for the warm-up screen and logs; may be empty.
    virtual std::string GetShaderCacheStatus() = 0;
    // An empty texture; the id is valid until DeleteTexture and means nothing to the caller.
    virtual std::uint32_t NewTexture() = 0;
    // Following uploads and sampler settings apply to this unit (0-5) and texture.
    virtual void SelectTexture(int unit, std::uint32_t textureId) = 0;
    // Replaces the selected texture's texels: RGBA8, rows top first; a width or height of 0 is ignored.
    virtual void UploadTexture(const std::uint8_t* rgba8, int width, int height) = 0;
    // Clamp modes 0 repeat, 1 mirrored repeat, 2 clamp to edge, 3 mirrored clamp to edge (the
    // console's mirror bit 0 and clamp bit 1); only 0-3 are passed.
    virtual void SetSamplerParameters(int unit, bool linear, std::uint32_t clampS, std::uint32_t clampT) = 0;
    // Both store only; applied at the next draw. Decal: depth test less-or-equal and a polygon offset.
    virtual void SetDepthTestAndMask(bool depthTest, bool depthWrite) = 0;
    virtual void SetZmodeDecal(bool decal) = 0;
    // Framebuffer pixels.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void SetScissor(int x, int y, int width, int height) = 0;
    // Blending for the next draws (Vulkan ignores it).
    virtual void SetUseAlpha(bool useAlpha) = 0;
    // Draws the batch with the current program and state into the current framebuffer.
    virtual void DrawTriangles(const float* buffer, std::size_t bufferLength, std::size_t triangleCount) = 0;
    // Once, after construction, before anything but GetName and GetGpuInfo.
    virtual void Init() = 0;
    // The window's size changed.
    virtual void OnResize() = 0;
    // Advances the frame counter feeding the shaders' noise.
    virtual void StartFrame() = 0;
    // The frame's drawing is complete; submit it.
    virtual void EndFrame() = 0;
    // After the interpreter has run the frame's display list.
    virtual void FinishRender() = 0;
    // Between the window backend's swap-begin and swap-end.
    virtual void OnSwapBuffersBegun() = 0;
    // A new 0 x 0 framebuffer: 1, 2, 3 ... in creation order, never deleted.
    virtual int CreateFramebuffer() = 0;
    // (Re)allocates storage on a change; 0 counts as 1; samples limited to the device's.
    virtual void UpdateFramebufferParameters(int fbId, std::uint32_t width, std::uint32_t height,
                                             std::uint32_t msaaLevel, bool invertY, bool renderTarget,
                                             bool hasDepthBuffer, bool canExtractDepth) = 0;
    // Makes the framebuffer the draw target. A non-zero noise scale s (the framebuffer's size relative
    // to the console picture) sets the shaders' noise scale to 1/s; 0 keeps it.
    virtual void StartDrawToFramebuffer(int fbId, float noiseScale) = 0;
    // Copies and scales a rectangle; source y values top-down, destination in its own storage
    // coordinates. Ids outside the table are ignored.
    virtual void CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                 int dstX0, int dstY0, int dstX1, int dstY1) = 0;
    // Copies the width x height area at the source's origin. The recording framebuffer is the current
    // draw target, whose command stream records the copy where the backend has one.
    virtual void CopyWholeFramebuffer(int fbRecordingId, int fbDstId, int fbSrcId, int width, int height) = 0;
    // Opaque black and/or far depth, ignoring the scissor.
    virtual void ClearFramebuffer(bool color, bool depth) = 0;
    // Clears depth inside the rectangle only.
    virtual void ClearDepthRegion(int x, int y, int width, int height) = 0;
    // False, doing nothing, while framebuffer 0 is current.
    virtual bool ClearColorBuffer(float r, float g, float b, float a) = 0;
    // RGBA8, rows top first; the framebuffer then counts as drawn.
    virtual void WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t* rgba8) = 0;
    // RGBA 5-5-5-1, top row first; a read of framebuffer 0 also fills LastScreenPicture. Ids outside
    // the table are ignored.
    virtual void ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height,
                                      std::uint16_t* rgba16) = 0;
    // Base: a request holding the three values, for CompleteFramebufferRead.
    virtual FramebufferReadRequest* RequestFramebufferRead(int fbId, std::uint32_t width,
                                                           std::uint32_t height);
    // Base: ReadFramebufferToCPU with the request's values, then gives the request back (kept for
    // the next one: a read-back every frame allocates nothing); a null request does nothing.
    virtual void CompleteFramebufferRead(FramebufferReadRequest* request, std::uint16_t* rgba16);
    // A render-to-texture framebuffer is about to be drawn into. Base: nothing.
    virtual void PrepareRenderTarget(int fbId);
    // Resolves (or copies) the source's whole colour into the destination's whole colour.
    virtual void ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) = 0;
    // Points in framebuffer pixels, y counted from the bottom.
    virtual DepthValues GetPixelDepth(int fbId, const DepthPoints& coordinates) = 0;
    // A handle the GUI can draw.
    virtual TextureHandle GetFramebufferTextureId(int fbId) = 0;
    // Base: GetFramebufferTextureId.
    virtual TextureHandle GetFramebufferGuiTexture(int fbId);
    // Base: nothing; nothing calls it.
    virtual void FramebufferHook();
    // Binds the framebuffer's colour on unit 0.
    virtual void SelectTextureFb(int fbId) = 0;
    // The id is no longer valid afterwards.
    virtual void DeleteTexture(std::uint32_t textureId) = 0;
    // Clears the interpreter's texture cache and stores the mode for programs built later.
    virtual void SetTextureFilter(std::int32_t mode) = 0;
    // The mode last set.
    virtual std::int32_t GetTextureFilter() = 0;
    // Programs built later encode to sRGB; cannot be switched off.
    virtual void EnableSrgbOutput() = 0;
    // Handle of an ordinary texture for the GUI.
    virtual TextureHandle GetGuiTextureHandle(std::uint32_t textureId) = 0;
    // Depth written by programs that replace fragment depth: the console's primitive depth / 32767.
    // Stores only, like the depth setters (StorePrimDepth).
    virtual void SetPrimDepth(float depth) = 0;

    // Whether EnableSrgbOutput was called: programs built from now on encode to sRGB.
    bool IsSrgbOutputEnabled() const { return mSrgbMode; }

  protected:
    // Shared state both backends keep: stored by the setters, applied at the next draw.
    bool mDepthTest = false;
    bool mDepthMask = false;
    bool mZmodeDecal = false;
    // Start at a value no request matches, so the first draw applies all three.
    int mLastDepthTest = -1;
    int mLastDepthMask = -1;
    int mLastZmodeDecal = -1;
    bool mSrgbMode = false;
    float mPrimDepth = 0.0f;
    bool mPrimDepthChanged = true;

    // The common SetPrimDepth: stores and flags only on a change (or a NaN).
    void StorePrimDepth(float depth);

  private:
    // Requests given back by the base CompleteFramebufferRead.
    std::vector<std::unique_ptr<FramebufferReadRequest>> mSpareReadRequests;
};

// The last read of framebuffer 0: B, G, R, A bytes a pixel, top row first.
struct ScreenPicture {
    std::vector<std::uint8_t> bgra;
    int width = 0;
    int height = 0;
};

// Written by backends on the main thread; the screenshot writer copies it under the lock.
struct LastScreenPictureStore {
    std::mutex mutex;
    ScreenPicture picture;
};
LastScreenPictureStore& LastScreenPicture();

} // namespace Orro
