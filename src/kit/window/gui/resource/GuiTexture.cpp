/*
 * Releases a texture's pixels through stb_image, to match the decoder that allocates them in the
 * GUI texture factory.
 */
#include "kit/window/gui/resource/GuiTexture.h"

#include <stb_image.h>

#include <utility>

namespace Kit {

GuiTexture::GuiTexture(std::shared_ptr<ResourceInitData> initData) : Resource<void>(std::move(initData)) {}

GuiTexture::~GuiTexture() = default;

void GuiTexture::PixelsDeleter::operator()(unsigned char* pixels) const {
    stbi_image_free(pixels);
}

} // namespace Kit
