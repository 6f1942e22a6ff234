#pragma once

#include "kit/resource/Resource.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kit {

// A picture for the GUI, decoded to 8-bit RGBA pixels (rows top to bottom). Its size in bytes is
// that of the encoded file. The texture id is the rendering API's, set once the pixels are uploaded.
class GuiTexture : public Resource<void> {
  public:
    explicit GuiTexture(std::shared_ptr<ResourceInitData> initData);
    ~GuiTexture() override;

    void* GetPointer() override { return Data.get(); }
    std::size_t GetPointerSize() override { return DataSize; }

    struct PixelsDeleter {
        void operator()(unsigned char* pixels) const;
    };
    // Width x height x 4 bytes, owned by the image decoder.
    std::unique_ptr<unsigned char, PixelsDeleter> Data;
    std::uint64_t DataSize = 0;
    std::uint32_t TextureId = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

} // namespace Kit
