#include "kit/core/Context.h"

namespace Kit {

Context::Context(const std::string& name, const std::string& shortName)
    : Component(name, nullptr), mShortName(shortName) {}

Context::~Context() = default;

std::shared_ptr<Context> Context::CreateInstance(const std::string& name, const std::string& shortName) {
    auto context = std::make_shared<Context>(name, shortName);
    context->SetContext(context);
    return context;
}

} // namespace Kit
