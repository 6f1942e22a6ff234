#pragma once

#include "kit/resource/ResourceFactory.h"

#include <memory>

namespace Kit {

// "GuiTexture" (GTEX) version 0: a plain image file of any format the image decoder knows, decoded
// whole to RGBA. Empty, with an error line naming the decoder's reason, when it cannot be decoded.
class ResourceFactoryBinaryGuiTextureV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Kit
