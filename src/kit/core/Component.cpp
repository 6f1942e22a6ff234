/*
 * Gives each component a name, a one-time Init, and a place in a graph of parents and children.
 * GetSharedSelf finds a shared pointer to the component however it is owned, and its cached result
 * serves SharedFromThis. DumpTree and SetContextRecursively walk down through the children with a
 * set of visited ids, because a component may have several parents or be part of a cycle.
 */
#include "kit/core/Component.h"

#include "kit/log/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Kit {

Component::Component(const std::string& name, const std::shared_ptr<Context>& context)
    : Part(context), mName(name), mParents(this, ComponentListKind::Parents),
      mChildren(this, ComponentListKind::Children) {
    KIT_LOG_INFO("Constructing component {}", ToString());
}

Component::~Component() {
    KIT_LOG_INFO("Destructing component {}", ToString());
}

void Component::Init(const nlohmann::json& initJson) {
    if (IsInitialized()) {
        return;
    }
    // Fills the self cache while an owner exists, so OnInit's helpers can find it.
    (void)GetSharedSelf();
    // If OnInit throws, the component is not marked, so Init can be called again.
    OnInit(initJson);
    MarkInitialized();
}

void Component::OnInit(const nlohmann::json&) {}

// Tries the cheapest source first and caches what it finds in mSelf, a weak reference that does
// not keep the component alive. Returns null when nothing owns the component, as in its
// constructor or destructor.
std::shared_ptr<Component> Component::GetSharedSelf() noexcept {
    if (std::shared_ptr<Component> self = mSelf.lock()) {
        return self;
    }
    if (std::shared_ptr<Component> self = weak_from_this().lock()) {
        mSelf = self;
        return self;
    }
    if (std::shared_ptr<Component> self = GetSharedSelfFromOtherBases()) {
        mSelf = self;
        return self;
    }
    // Not owned through any base of ours (an aliasing owner, say): the parents hold us as a child.
    const auto parents = mParents.Get();
    for (const std::shared_ptr<Component>& parent : *parents) {
        if (std::shared_ptr<Component> self = parent->GetChildren().GetById(GetId())) {
            mSelf = self;
            return self;
        }
    }
    return nullptr;
}

std::shared_ptr<Component> Component::SharedFromThis() {
    std::shared_ptr<Component> self = GetSharedSelf();
    if (!self) {
        throw std::bad_weak_ptr();
    }
    return self;
}

namespace {

// "Kit::Logger" rather than the ABI's "N3Kit6LoggerE", for the log's readers.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc, so it has to be released with free, not delete.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

} // namespace

// An id of 7 and a name of "Log" give "7-Log-" and the type. In the constructor and destructor
// above, typeid sees only Component, so those log lines do not show the derived type.
std::string Component::ToString() const {
    return std::to_string(GetId()) + "-" + mName + "-" + ReadableTypeName(typeid(*this));
}

std::string Component::DumpTree(int depth) const {
    std::string out;
    std::unordered_set<std::uint64_t> visited;
    DumpTreeInto(out, depth, visited);
    return out;
}

// Indents by two spaces per level, so depth 2 gives four; a negative depth gives none. A component
// met again is still printed by name, but its children are not repeated, which also ends cycles.
void Component::DumpTreeInto(std::string& out, int depth, std::unordered_set<std::uint64_t>& visited) const {
    out.append(static_cast<std::size_t>(depth > 0 ? 2 * depth : 0), ' ');
    out += mName;
    out += '\n';
    if (!visited.insert(GetId()).second) {
        return;
    }
    const auto children = mChildren.Get();
    for (const std::shared_ptr<Component>& child : *children) {
        child->DumpTreeInto(out, depth + 1, visited);
    }
}

void Component::SetContextRecursively(const std::shared_ptr<Context>& context) {
    std::unordered_set<std::uint64_t> visited;
    SetContextInto(context, visited);
}

void Component::SetContextInto(const std::shared_ptr<Context>& context,
                               std::unordered_set<std::uint64_t>& visited) {
    if (!visited.insert(GetId()).second) {
        return;
    }
    SetContext(context);
    const auto children = mChildren.Get();
    for (const std::shared_ptr<Component>& child : *children) {
        child->SetContextInto(context, visited);
    }
}

// The text in problem follows the dependency name directly, so it has to bring the closing quote.
void Component::ThrowDependencyError(const std::string& dependencyName, const char* problem) const {
    throw std::runtime_error("Component '" + mName + "' requires dependency '" + dependencyName + problem);
}

} // namespace Kit
