/*
 * Copies a decoded GUI texture into an OpenGL texture and deletes it again. Both functions need
 * the owning OpenGL context to be current, and TextureId links them, with 0 meaning that there is
 * nothing to delete.
 */
#include "kit/window/gui/resource/GuiTextureOpenGl.h"

#include "kit/window/gui/resource/GuiTexture.h"

#include <GL/gl.h>

namespace Kit {

GuiTextureId UploadGuiTextureOpenGl(GuiTexture& texture) {
    if (!texture.Data || texture.Width <= 0 || texture.Height <= 0) {
        return 0;
    }
    // The caller's binding is saved and put back at the end, so an upload between two draws does
    // not change their texture.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Only level 0 is uploaded; OpenGL's default minifying filter expects mipmaps and would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of RGBA pixels are whole words, so the default unpack alignment fits.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.Width, texture.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Data.get());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    texture.TextureId = id;
    return static_cast<GuiTextureId>(id);
}

void DeleteGuiTextureOpenGl(GuiTexture& texture) {
    if (texture.TextureId == 0) {
        return;
    }
    const GLuint id = texture.TextureId;
    glDeleteTextures(1, &id);
    // Clearing the id turns a second delete into a no-op.
    texture.TextureId = 0;
}

} // namespace Kit
