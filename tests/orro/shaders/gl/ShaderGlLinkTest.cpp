// Generates shader text for a table of combiner ids and has a real OpenGL driver compile and link
// each pair. Decode turns the two ids of a row into features, the builders turn those into source,
// and CompileAndLink returns the driver's log, where an empty string means success. The GL calls
// act on the current context, so the GlContext object has to be made first and outlive the loop.
// The macro must stand before the GL headers, or glext.h declares no function prototypes.
#define GL_GLEXT_PROTOTYPES 1

#include "ShaderSourceFixture.h"
#include "support/Requirements.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace OrroShaderTest;

// A hidden window with a compatibility context: the vertex stage is GLSL 110.
class GlContext {
  public:
    // A failed step returns with mContext still null and the reason in Error, so Ok() has to be
    // checked before the first GL call. If the window fails, the context step is skipped and the
    // same null check reports it.
    GlContext() {
        if (!SDL_Init(SDL_INIT_VIDEO)) {
            Error = SDL_GetError();
            return;
        }
        // SDL reads this attribute when it creates the window and context, so setting it later
        // would have no effect on them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        mWindow = SDL_CreateWindow("shader link test", 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow != nullptr) {
            mContext = SDL_GL_CreateContext(mWindow);
        }
        if (mContext == nullptr) {
            Error = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(mWindow, mContext);
    }
    // Also runs after a constructor that gave up halfway, hence the null checks. The context goes
    // before its window, and SDL_Quit comes last because it shuts down the video subsystem both
    // rely on.
    ~GlContext() {
        if (mContext != nullptr) {
            SDL_GL_DestroyContext(mContext);
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_Quit();
    }
    bool Ok() const { return mContext != nullptr; }
    std::string Error;

  private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// Compiles and links as the OpenGL backend does; empty on success, else the driver's log.
std::string CompileAndLink(const std::string& vs, const std::string& fs, bool dualOutput) {
    // Returns the shader even when it did not compile, so attaching, linking and deleting follow
    // one path; the failure shows in the shared log.
    const auto compile = [](GLenum type, const std::string& text, std::string& log) {
        const GLuint shader = glCreateShader(type);
        const GLchar* source = text.c_str();
        const GLint length = static_cast<GLint>(text.size());
        glShaderSource(shader, 1, &source, &length);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            char info[1024] = {};
            glGetShaderInfoLog(shader, sizeof info, nullptr, info);
            log += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(info);
        }
        return shader;
    };
    std::string log;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vs, log);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fs, log);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Output locations take effect at the next link, so they are bound before glLinkProgram. Both
    // outputs use colour number 0, and index 1 makes the second one the extra blend source.
    if (dualOutput) {
        glBindFragDataLocationIndexed(program, 0, 0, "vOutColor");
        glBindFragDataLocationIndexed(program, 0, 1, "vOutColor1");
    }
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A program with a broken shader cannot link either, so the link log is read only when both
    // stages compiled and the first cause stays in view.
    if (ok != GL_TRUE && log.empty()) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log = "link: " + std::string(info);
    }
    // An attached shader is only marked here; it goes away once the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteProgram(program);
    return log;
}

constexpr std::uint64_t kAlpha = B::kAlpha;
constexpr std::uint64_t kTwo = B::kTwoCycle;

struct Program {
    const char* name;
    std::uint64_t id0;
    std::uint64_t id1;
};

// The first id holds the combiner inputs, the second the options. Since << binds tighter than |,
// only the second Cycle of the third row moves up 32 bits.
const Program kPrograms[] = {
    {"shade only", Cycle(0, 0, 0, 1, 0, 0, 0, 1), kNoCustom},
    {"texel0 x shade with alpha", Cycle(8, 0, 1, 0, 8, 0, 1, 0), kAlpha | kNoCustom},
    {"two cycles, both textures, masks, clamps, precision",
     Cycle(8, 10, 1, 2, 8, 10, 1, 2) | Cycle(13, 3, 9, 8, 13, 3, 8, 13) << 32,
     kAlpha | kTwo | 0b1111ull << B::kClampShift | 0b11ull << B::kMaskShift | 0b01ull << B::kBlendShift |
         9ull << 38 | 3ull << 43 | kNoCustom},
    {"fog, grayscale, edge, noise, threshold, depth", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlpha | B::kFog | B::kTextureEdge | B::kNoise | B::kAlphaThreshold | B::kGrayscale | B::kPrimDepth | kNoCustom},
    {"5-bit blend with Bayer dither", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlpha | kTwo | B::kStandardBlendAlpha5Bit | 4ull << B::kStandardAlphaDitherShift | kNoCustom},
    {"blend store", Cycle(8, 0, 1, 0, 8, 0, 1, 0), kAlpha | kTwo | B::kRgba16BlendStore | kNoCustom},
};

TEST_F(ShaderSourceFixture, GeneratedProgramsLinkOnTheDriver) {
    KORVANE_REQUIRE_DISPLAY();
    GlContext gl;
    ASSERT_TRUE(gl.Ok()) << gl.Error;
    // The query needs a current context, so it comes after the check of gl.Ok().
    const bool framebufferFetch = SDL_GL_ExtensionSupported("GL_EXT_shader_framebuffer_fetch");
    Start();
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const Orro::ShaderFeatures f = Decode(p.id0, p.id1);
        if (f.rgba16BlendStore && !framebufferFetch) {
            continue; // the backend turns the blend store off on such drivers
        }
        const std::string fs = Orro::BuildFsShader(mApi, mManager.get(), f);
        const std::string vs = Orro::BuildVsShader(mApi, mManager.get(), f);
        const bool dual = Orro::IsGlDualSourceBlendingAllowed() && f.alpha && !f.rgba16BlendStore;
        // EXPECT rather than ASSERT, so one bad program does not hide the results of the rows
        // after it.
        EXPECT_EQ(CompileAndLink(vs, fs, dual), "") << "--- vertex\n" << vs << "--- fragment\n" << fs;
    }
}

} // namespace
