/*
 * Builds JSON resources, handing the base their init data or null.
 */
#include "kit/resource/Json.h"

#include <utility>

namespace Kit {

Json::Json() : Resource<void>(nullptr) {}

Json::Json(std::shared_ptr<ResourceInitData> initData) : Resource<void>(std::move(initData)) {}

} // namespace Kit
