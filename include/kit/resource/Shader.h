#pragma once

#include "kit/resource/Resource.h"

#include <memory>
#include <string>

namespace Kit {

// Shader source text. It keeps the zero byte that ended it in the file as its last character.
class Shader : public Resource<void> {
  public:
    Shader();
    explicit Shader(std::shared_ptr<ResourceInitData> initData);

    void* GetPointer() override { return &Data; }
    std::size_t GetPointerSize() override { return Data.length(); }

    std::string Data;
};

} // namespace Kit
