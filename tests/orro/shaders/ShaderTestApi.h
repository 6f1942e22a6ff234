/*
 * Stands in for a graphics backend where code needs an Orro::GfxRenderingAPI object but nothing
 * has to be drawn. The overrides ignore most of their arguments and answer with fixed values, so
 * no window or driver has to exist. The state a test can change is the texture filter held here,
 * and the sRGB flag and depth passed on to the base class.
 */
#pragma once

#include "orro/backends/GfxRenderingAPI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace OrroShaderTest {

// A rendering API that draws nothing: the shader builders only ask it for the texture filter
// and the sRGB flag.
class ShaderTestApi : public Orro::GfxRenderingAPI {
  public:
    // A caller that picks its path by backend name treats this object as the OpenGL one.
    const char* GetName() override { return "OpenGL"; }
    Orro::GpuInfo GetGpuInfo() override { return {}; }
    int GetMaxTextureSize() override { return 4096; }
    Orro::ClipParameters GetClipParameters() override { return 0; }
    void UnloadShader(Orro::ShaderProgram*) override {}
    void LoadShader(Orro::ShaderProgram*) override {}
    void ClearShaderCache() override {}
    // This and LookupShader both answer null, so a caller never gets a program it could use.
    Orro::ShaderProgram* CreateAndLoadNewShader(std::uint64_t, std::uint64_t) override { return nullptr; }
    Orro::ShaderProgram* LookupShader(std::uint64_t, std::uint64_t) override { return nullptr; }
    // Both outputs are written, so the caller does not read unset variables; numInputs must not be
    // null and usedTextures needs room for two flags.
    void ShaderGetInfo(Orro::ShaderProgram*, std::uint8_t* numInputs, bool usedTextures[2]) override {
        *numInputs = 0;
        usedTextures[0] = usedTextures[1] = false;
    }
    // No build is started, and the progress below is a constant 1.0, so a loop waiting for it to
    // reach 1 ends at once.
    bool PrebuildShadersAsync(const std::vector<Orro::ShaderIdPair>&) override { return false; }
    float GetPrebuildProgress() override { return 1.0f; }
    std::string GetShaderCacheStatus() override { return {}; }
    std::uint32_t NewTexture() override { return 0; }
    void SelectTexture(int, std::uint32_t) override {}
    void UploadTexture(const std::uint8_t*, int, int) override {}
    void SetSamplerParameters(int, bool, std::uint32_t, std::uint32_t) override {}
    void SetDepthTestAndMask(bool, bool) override {}
    void SetZmodeDecal(bool) override {}
    void SetViewport(int, int, int, int) override {}
    void SetScissor(int, int, int, int) override {}
    void SetUseAlpha(bool) override {}
    void DrawTriangles(const float*, std::size_t, std::size_t) override {}
    void Init() override {}
    void OnResize() override {}
    void StartFrame() override {}
    void EndFrame() override {}
    void FinishRender() override {}
    void OnSwapBuffersBegun() override {}
    int CreateFramebuffer() override { return 1; }
    void UpdateFramebufferParameters(int, std::uint32_t, std::uint32_t, std::uint32_t, bool, bool, bool,
                                     bool) override {}
    void StartDrawToFramebuffer(int, float) override {}
    void CopyFramebuffer(int, int, int, int, int, int, int, int, int, int) override {}
    void CopyWholeFramebuffer(int, int, int, int, int) override {}
    void ClearFramebuffer(bool, bool) override {}
    void ClearDepthRegion(int, int, int, int) override {}
    bool ClearColorBuffer(float, float, float, float) override { return false; }
    void WriteFramebufferPixels(int, int, int, const std::uint8_t*) override {}
    void ReadFramebufferToCPU(int, std::uint32_t, std::uint32_t, std::uint16_t*) override {}
    void ResolveMSAAColorBuffer(int, int) override {}
    Orro::DepthValues GetPixelDepth(int, const Orro::DepthPoints&) override { return {}; }
    Orro::TextureHandle GetFramebufferTextureId(int) override { return 0; }
    void SelectTextureFb(int) override {}
    void DeleteTexture(std::uint32_t) override {}
    void SetTextureFilter(std::int32_t mode) override { mFilter = mode; }
    std::int32_t GetTextureFilter() override { return mFilter; }
    // Nothing in this class clears the flag again; a test that wants it off needs a fresh object.
    void EnableSrgbOutput() override { mSrgbMode = true; }
    Orro::TextureHandle GetGuiTextureHandle(std::uint32_t id) override { return id; }
    void SetPrimDepth(float depth) override { StorePrimDepth(depth); }

  private:
    // A new object reports the three-point filter until SetTextureFilter stores another mode.
    std::int32_t mFilter = Orro::kFilterThreePoint;
};

} // namespace OrroShaderTest
