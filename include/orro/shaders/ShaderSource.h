#pragma once

#include "orro/interpreter/ShaderFeatures.h"
#include "prism/Processor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Kit {
class ResourceManager;
}

namespace Orro {

class GfxRenderingAPI;

inline constexpr const char kOpenGlShaderTemplate[] = "shaders/opengl/default.shader.glsl";
inline constexpr const char kVulkanShaderTemplate[] = "shaders/vulkan/default.shader.glsl";

// GLSL of one program stage, generated from the backend's template for the features.
//
// The OpenGL builders use the custom shader's template (its name + ".glsl") when the features name
// one. A template that is missing, or that the template engine rejects, is logged and replaced by the
// default; a default the engine rejects (say, a broken copy in a user archive) by the default as the
// built-in archive holds it. Only when the built-in default is missing does the process stop.
//
// Fragment stage; the sRGB flag and the texture filter come from the backend.
std::string BuildFsShader(GfxRenderingAPI& backend, Kit::ResourceManager* resources, const ShaderFeatures& features);
// Vertex stage; leaves the vertex record's float count in GetShaderVertexFloatCount().
std::string BuildVsShader(GfxRenderingAPI& backend, Kit::ResourceManager* resources, const ShaderFeatures& features);
// One stage for Vulkan. Keeps no process-wide state but the custom-shader warning, so prebuild
// workers may run it at the same time.
std::string BuildShaderSource(Kit::ResourceManager* resources, const ShaderFeatures& features, bool vertexStage,
                              bool threePointFiltering, bool srgb, bool dualSourceBlending);

// The variable tables the builders hand the template engine. Array values view `features`, which
// must outlive their use.
prism::Variables MakeGlFragmentVariables(const ShaderFeatures& features, bool threePointFiltering, bool srgb);
prism::Variables MakeGlVertexVariables(const ShaderFeatures& features);
prism::Variables MakeVulkanVariables(const ShaderFeatures& features, bool vertexStage, bool threePointFiltering,
                                     bool srgb, bool dualSourceBlending);

// Dual-source blending for OpenGL programs with alpha output: on unless PORT_GL_NO_DUAL is set
// (read once per process).
bool IsGlDualSourceBlendingAllowed();

// The include loader of the OpenGL runs: the text of the shader resource at the path, unchanged, from
// the manager given to SetShaderIncludeResourceManager; nothing when it is missing.
std::optional<std::string> LoadShaderInclude(const std::string& path);
// The OpenGL backend hands over its manager after Init. Held weakly.
void SetShaderIncludeResourceManager(const std::shared_ptr<Kit::ResourceManager>& resources);

// With PORT_GL_DUMP_SHADERS naming a folder (read once per process), writes both sources to
// <folder>/<id0>_<id1>.glsl. Anything that cannot be written is skipped silently.
void WriteGlShaderDump(std::uint64_t id0, std::uint64_t id1, const std::string& vertexSource,
                       const std::string& fragmentSource);

// Forgets the once-read switches, the include manager, the rejected templates and the Vulkan
// warning (tests only).
void ResetShaderSourceStateForTests();

} // namespace Orro
