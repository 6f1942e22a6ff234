#include "kit/window/FileDrop.h"

#include "kit/window/Window.h"

namespace Kit {

FileDrop::FileDrop(std::shared_ptr<Window> window) : Component("FileDrop"), mWindow(std::move(window)) {}

FileDrop::~FileDrop() = default;

} // namespace Kit
