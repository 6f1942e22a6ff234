/*
 * Turns an image file into a GUI texture held in main memory. Nothing is sent to the graphics card
 * here, and a file that fails the format check or the decoding gives null.
 */
#include "kit/window/gui/resource/GuiTextureFactory.h"

#include "kit/log/Log.h"
#include "kit/window/gui/resource/GuiTexture.h"

#include <stb_image.h>

namespace Kit {

std::shared_ptr<IResource>
ResourceFactoryBinaryGuiTextureV0::ReadResource(std::shared_ptr<File> file,
                                                std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto texture = std::make_shared<GuiTexture>(initData);
    // A GUI texture file is a plain image file: the decoder reads it whole, header or not.
    const std::vector<char> empty;
    const std::vector<char>& bytes = file->Buffer ? *file->Buffer : empty;
    // This counts the bytes of the encoded file. The decoded pixels take Width * Height * 4 bytes
    // instead.
    texture->DataSize = bytes.size();
    texture->Data.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &texture->Width,
                                              &texture->Height, nullptr, 4));
    // A file without a buffer ends here too, since the decoder rejects zero bytes.
    if (!texture->Data) {
        const char* reason = stbi_failure_reason();
        KIT_LOG_ERROR("Error loading imgui texture {}", reason != nullptr ? reason : "unknown");
        return nullptr;
    }
    return texture;
}

} // namespace Kit
