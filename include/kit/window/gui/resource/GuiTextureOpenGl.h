#pragma once

#include "kit/window/Window.h"

namespace Kit {

class GuiTexture;

// GUI textures for the OpenGL renderer. Both need the renderer's OpenGL context to be current and
// leave its texture binding as they found it.
//
// Uploads the pixels into a new texture with linear filtering, stores the texture's name in the
// resource and returns it as the GUI library's texture id; 0 for a texture without pixels.
GuiTextureId UploadGuiTextureOpenGl(GuiTexture& texture);
// Deletes the uploaded texture and clears the resource's texture id; nothing when none was uploaded.
void DeleteGuiTextureOpenGl(GuiTexture& texture);

} // namespace Kit
