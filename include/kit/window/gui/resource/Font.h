#pragma once

#include "kit/resource/Resource.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Kit {

// The bytes of a TrueType or OpenType font file, unchecked: the GUI library parses them when a font
// is made from them, and the font made must not outlive them.
class Font : public Resource<void> {
  public:
    explicit Font(std::shared_ptr<ResourceInitData> initData);
    ~Font() override;

    void* GetPointer() override { return Data.data(); }
    std::size_t GetPointerSize() override { return Data.size(); }

    std::vector<char> Data;
};

} // namespace Kit
