#pragma once

#include "orro/backends/GfxRenderingAPI.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {

// A rendering API that draws nothing, for tests and benchmarks of the interpreter. Programs,
// textures and framebuffers get ids from 1; every call can be written to a log of one line each
// ("DrawTriangles 3", "SetViewport 0 0 320 240"), which is off by default so benchmarks allocate
// nothing.
class NullRenderingAPI : public Orro::GfxRenderingAPI {
  public:
    struct Program {
        Orro::ShaderIdPair id;
        std::uint32_t serial = 0; // 1, 2, 3 ... in build order
    };

    // The log, when on.
    std::vector<std::string> Calls;
    bool LogCalls = false;

    std::string Name = "Null";
    Orro::ClipParameters Clip = 0;
    int MaxTextureSize = 4096;
    bool PrebuildsAsync = false;
    float PrebuildProgress = 1.0f;
    std::string CacheStatus;
    // What ShaderGetInfo answers for every program.
    std::uint8_t InputCount = 1;
    bool UsedTextures[2] = {false, false};
    // Runs inside CreateAndLoadNewShader and DrawTriangles (to advance a test clock or throw).
    std::function<void(const Orro::ShaderIdPair&)> OnCreateShader;
    std::function<void()> OnDraw;

    // With KeepBatches, every DrawTriangles' floats, one entry a call.
    bool KeepBatches = false;
    std::vector<std::vector<float>> Batches;
    // Fills colour read-backs (id, width, height, pixels) when set; otherwise they read as 0.
    std::function<void(int, std::uint32_t, std::uint32_t, std::uint16_t*)> PixelReader;
    // What GetPixelDepth answers when set; otherwise 0 for every point asked.
    std::function<Orro::DepthValues(const Orro::DepthPoints&)> DepthReader;

    std::size_t DrawCalls = 0;
    std::size_t DrawnTriangles = 0;
    std::size_t DrawnFloats = 0;
    std::size_t ShadersCreated = 0;
    // The depth SetPrimDepth last received.
    float LastPrimDepth = -1.0f;
    std::vector<Orro::ShaderIdPair> PrebuildList;

    // The program a pointer stands for.
    const Program& ProgramOf(Orro::ShaderProgram* program) const;
    bool Logged(const std::string& line) const;
    std::size_t CountOf(const std::string& prefix) const;

    const char* GetName() override { return Name.c_str(); }
    Orro::GpuInfo GetGpuInfo() override;
    int GetMaxTextureSize() override { return MaxTextureSize; }
    Orro::ClipParameters GetClipParameters() override { return Clip; }
    void UnloadShader(Orro::ShaderProgram* program) override;
    void LoadShader(Orro::ShaderProgram* program) override;
    void ClearShaderCache() override;
    Orro::ShaderProgram* CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) override;
    Orro::ShaderProgram* LookupShader(std::uint64_t id0, std::uint64_t id1) override;
    void ShaderGetInfo(Orro::ShaderProgram* program, std::uint8_t* numInputs, bool usedTextures[2]) override;
    bool PrebuildShadersAsync(const std::vector<Orro::ShaderIdPair>& shaders) override;
    float GetPrebuildProgress() override { return PrebuildProgress; }
    std::string GetShaderCacheStatus() override { return CacheStatus; }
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
    void Init() override { Log("Init"); }
    void OnResize() override { Log("OnResize"); }
    void StartFrame() override { Log("StartFrame"); }
    void EndFrame() override { Log("EndFrame"); }
    void FinishRender() override { Log("FinishRender"); }
    void OnSwapBuffersBegun() override { Log("OnSwapBuffersBegun"); }
    int CreateFramebuffer() override;
    void UpdateFramebufferParameters(int fbId, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t msaaLevel, bool invertY, bool renderTarget,
                                     bool hasDepthBuffer, bool canExtractDepth) override;
    void StartDrawToFramebuffer(int fbId, float noiseScale) override;
    void CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0,
                         int dstY0, int dstX1, int dstY1) override;
    void CopyWholeFramebuffer(int fbRecordingId, int fbDstId, int fbSrcId, int width, int height) override;
    void ClearFramebuffer(bool color, bool depth) override;
    void ClearDepthRegion(int x, int y, int width, int height) override;
    bool ClearColorBuffer(float r, float g, float b, float a) override;
    void WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t* rgba8) override;
    void ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height,
                              std::uint16_t* rgba16) override;
    void ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) override;
    Orro::DepthValues GetPixelDepth(int fbId, const Orro::DepthPoints& coordinates) override;
    Orro::TextureHandle GetFramebufferTextureId(int fbId) override;
    void SelectTextureFb(int fbId) override;
    void DeleteTexture(std::uint32_t textureId) override;
    void SetTextureFilter(std::int32_t mode) override;
    std::int32_t GetTextureFilter() override { return mFilter; }
    void EnableSrgbOutput() override { mSrgbMode = true; }
    Orro::TextureHandle GetGuiTextureHandle(std::uint32_t textureId) override { return textureId; }
    void SetPrimDepth(float depth) override;

  private:
    template <typename... Args>
    void Log(const char* name, Args... args);

    std::deque<Program> mPrograms;
    std::map<Orro::ShaderIdPair, Program*> mByPair;
    std::uint32_t mNextTexture = 1;
    int mNextFramebuffer = 1;
    int mCurrentFramebuffer = 0;
    std::int32_t mFilter = 0;
};

} // namespace KorvaneTest
