/*
 * Uploads a decoded picture to OpenGL, lets the GUI library's own renderer draw it over a whole
 * window and reads pixels back to compare colours. The picture comes from the real texture
 * factory, fed with a PNG encoded in memory. The window's context must exist before the renderer
 * starts, and the renderer is shut down before the GUI context is destroyed.
 */
#include "kit/window/gui/resource/GuiTextureOpenGl.h"
#include "kit/resource/BinaryReader.h"
#include "kit/resource/MemoryStream.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/window/gui/resource/GuiTexture.h"
#include "kit/window/gui/resource/GuiTextureFactory.h"

#include "GuiResourcePictures.h"
#include "support/GlWindow.h"
#include "support/Requirements.h"
#include "support/ResourceFiles.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <SDL3/SDL.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// OpenGL counts rows from the bottom, so the row is turned round: 120 from the top is row 480 - 1
// - 120 = 359.
std::array<unsigned char, 4> PixelAt(int x, int yFromTop) {
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, kHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Red and green over blue and white, decoded by the GUI texture factory.
std::shared_ptr<Kit::GuiTexture> FourColours() {
    const std::vector<std::uint8_t> pixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                              0,   0, 255, 255, 255, 255, 255, 255};
    auto file = KorvaneTest::MakeFile(KorvaneTest::EncodePng(pixels, 2, 2, 4));
    // The factory is called directly, without a resource manager, so the reader over the file's
    // bytes is set up by hand, starting at offset 0.
    file->Reader = std::make_shared<Kit::BinaryReader>(std::make_shared<Kit::MemoryStream>(file->Buffer, 0));
    auto initData = std::make_shared<Kit::ResourceInitData>();
    initData->Type = Kit::kResourceTypeGuiTexture;
    Kit::ResourceFactoryBinaryGuiTextureV0 factory;
    return std::dynamic_pointer_cast<Kit::GuiTexture>(factory.ReadResource(file, initData));
}

} // namespace

TEST(GuiTextureOpenGl, AnUploadedTextureIsDrawnByTheGuiRenderer) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::GlWindow gl("Korvane GUI texture test", kWidth, kHeight);
    ASSERT_TRUE(gl.Ok()) << gl.Error;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name the GUI library neither reads nor writes a settings file during the
    // test.
    io.IniFilename = nullptr;
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));

    const std::shared_ptr<Kit::GuiTexture> texture = FourColours();
    ASSERT_NE(texture, nullptr);
    // The renderer's own binding survives the upload.
    GLuint rendererTexture = 0;
    // A second texture is bound first so that there is a binding to preserve. An upload that left
    // its own texture bound would change what the renderer draws with next.
    glGenTextures(1, &rendererTexture);
    glBindTexture(GL_TEXTURE_2D, rendererTexture);
    const Kit::GuiTextureId id = Kit::UploadGuiTextureOpenGl(*texture);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(texture->TextureId, id);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), rendererTexture);

    // No platform backend runs here, so the display size and frame time are set by hand before
    // NewFrame.
    io.DisplaySize = ImVec2(kWidth, kHeight);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddImage(static_cast<ImTextureID>(id), ImVec2(0.0f, 0.0f),
                                             ImVec2(kWidth, kHeight));
    ImGui::Render();
    glViewport(0, 0, kWidth, kHeight);
    // The background is black and none of the expected colours is, so a picture that was not drawn
    // cannot pass.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();

    // The centre of each quarter samples one pixel of the picture, top row first.
    const std::array<unsigned char, 4> expected[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The 2 by 2 picture fills 640 by 480, so each of its pixels covers 320 by 240. These points
    // map to the centres of the picture's pixels, where smoothing mixes in no neighbour.
    const int at[][2] = {{160, 120}, {480, 120}, {160, 360}, {480, 360}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto pixel = PixelAt(at[i][0], at[i][1]);
        // Only red, green and blue are compared, with 2 steps of tolerance for rounding.
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(pixel[channel], expected[i][channel], 2);
        }
    }

    Kit::DeleteGuiTextureOpenGl(*texture);
    // The texture's own id is reset by the delete, so the copy in id is needed to ask OpenGL
    // whether the object is gone.
    EXPECT_EQ(texture->TextureId, 0u);
    EXPECT_EQ(glIsTexture(static_cast<GLuint>(id)), GL_FALSE);
    // A texture without pixels gives no upload.
    Kit::GuiTexture empty(nullptr);
    EXPECT_EQ(Kit::UploadGuiTextureOpenGl(empty), 0u);

    glDeleteTextures(1, &rendererTexture);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}
