/*
 * Both constructors only hand their init data, or null, to Resource<void>.
 */
#include "kit/resource/Shader.h"

#include <utility>

namespace Kit {

Shader::Shader() : Resource<void>(nullptr) {}

Shader::Shader(std::shared_ptr<ResourceInitData> initData) : Resource<void>(std::move(initData)) {}

} // namespace Kit
