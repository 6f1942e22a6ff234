#pragma once

#include "kit/resource/ResourceFactory.h"

#include <memory>

namespace Kit {

// "Font" (FONT) version 0: every byte after the resource header, or the whole file without one.
class ResourceFactoryBinaryFontV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Kit
