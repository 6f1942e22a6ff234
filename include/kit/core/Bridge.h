#pragma once

#include "kit/core/Component.h"

#include <memory>

namespace Kit {

class Context;

// A child of the Context that is told when the Context has been assembled and when it starts to
// come apart. The Context calls the first such child it holds.
class Bridge : public Component {
  public:
    using Component::Component;

    virtual void OnContextCreated(const std::shared_ptr<Context>& context) = 0;
    virtual void OnContextDestroying() = 0;
};

} // namespace Kit
