/*
 * Identifies a resource by a path or a numeric hash, together with an owner and a parent archive.
 * ResourceIdentifierView is the borrowed form used for hashing without copying the path. Both
 * forms go through ResourceIdentifierHash, so they hash alike.
 */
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

// LoadResource fills in an empty identifier from the one requested; a hash of 0 therefore means
// that none is set.
bool ResourceIdentifier::IsEmpty() const {
    return IsPath() ? GetPath().empty() : GetHash() == 0;
}

std::string ResourceIdentifier::ToString() const {
    return IsPath() ? GetPath() : std::to_string(GetHash());
}

// A path never equals a hash, even the hash of that same path, because the variant compares its
// alternative first. Parents are compared by pointer.
bool ResourceIdentifier::operator==(const ResourceIdentifier& other) const {
    return Key == other.Key && Owner == other.Owner && Parent == other.Parent;
}

// Borrows the path's characters and the raw parent pointer, so the identifier must outlive the
// view and keep its path unchanged.
ResourceIdentifierView::ResourceIdentifierView(const ResourceIdentifier& identifier)
    : Key(identifier.IsPath() ? decltype(Key)(std::string_view(identifier.GetPath()))
                              : decltype(Key)(identifier.GetHash())),
      Owner(identifier.Owner), Parent(identifier.Parent.get()) {}

std::size_t ResourceIdentifierHash::operator()(const ResourceIdentifierView& identifier) const noexcept {
    // The alternative's index goes in as the seed, which sets path keys apart from numeric ones.
    std::uint64_t seed = identifier.Key.index();
    // std::hash of a string_view equals std::hash of a string with the same characters.
    seed = HashCombine(seed, identifier.Key.index() == 0
                                 ? std::hash<std::string_view>{}(std::get<0>(identifier.Key))
                                 : std::get<1>(identifier.Key));
    // Owner and parent are part of equality, so they are mixed in as well.
    seed = HashCombine(seed, identifier.Owner);
    seed = HashCombine(seed, reinterpret_cast<std::uintptr_t>(identifier.Parent));
    return static_cast<std::size_t>(seed);
}

} // namespace Kit

std::size_t
std::hash<Kit::ResourceIdentifier>::operator()(const Kit::ResourceIdentifier& identifier) const noexcept {
    return Kit::ResourceIdentifierHash{}(Kit::ResourceIdentifierView(identifier));
}
