/*
 * Passes a font resource's init data on to the resource base.
 */
#include "kit/window/gui/resource/Font.h"

#include <utility>

namespace Kit {

Font::Font(std::shared_ptr<ResourceInitData> initData) : Resource<void>(std::move(initData)) {}

Font::~Font() = default;

} // namespace Kit
