#pragma once

#include "kit/resource/Resource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace Kit {

// A parsed JSON document.
class Json : public Resource<void> {
  public:
    Json();
    explicit Json(std::shared_ptr<ResourceInitData> initData);

    void* GetPointer() override { return &Data; }
    // The size of the whole file the document came from, header included.
    std::size_t GetPointerSize() override { return DataSize; }

    nlohmann::json Data;
    std::uint64_t DataSize = 0;
};

} // namespace Kit
