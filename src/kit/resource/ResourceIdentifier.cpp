#include "kit/resource/ResourceIdentifier.h"

#include "kit/utils/MathHelper.h"

#include <utility>

namespace Kit {

ResourceIdentifier::ResourceIdentifier(const std::string& path, std::uintptr_t owner,
                                       std::shared_ptr<Archive> parent)
    : Key(path), Owner(owner), Parent(std::move(parent)) {}

ResourceIdentifier::ResourceIdentifier(std::uint64_t hash, std::uintptr_t owner,
                                       std::shared_ptr<Archive> parent)
    : Key(hash), Owner(owner), Parent(std::move(parent)) {}

bool ResourceIdentifier::IsEmpty() const {
    return IsPath() ? GetPath().empty() : GetHash() == 0;
}

std::string ResourceIdentifier::ToString() const {
    return IsPath() ? GetPath() : std::to_string(GetHash());
}

bool ResourceIdentifier::operator==(const ResourceIdentifier& other) const {
    return Key == other.Key && Owner == other.Owner && Parent == other.Parent;
}

} // namespace Kit

std::size_t
std::hash<Kit::ResourceIdentifier>::operator()(const Kit::ResourceIdentifier& identifier) const noexcept {
    std::uint64_t seed = identifier.Key.index();
    seed = Kit::HashCombine(seed, identifier.IsPath() ? std::hash<std::string>{}(identifier.GetPath())
                                                      : identifier.GetHash());
    seed = Kit::HashCombine(seed, identifier.Owner);
    seed = Kit::HashCombine(seed, reinterpret_cast<std::uintptr_t>(identifier.Parent.get()));
    return static_cast<std::size_t>(seed);
}
