#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Kit {

class Archive;

// A resource path inside the archives, or the path hash (Crc64String) of that path.
using ResourceKey = std::variant<std::string, std::uint64_t>;

// Names one resource: by path or by path hash, with an owner tag that keeps the cache entries of
// different users of one path apart and, optionally, the one archive to read it from. A path and the
// hash of that path are different identifiers.
struct ResourceIdentifier {
    ResourceIdentifier() = default;
    ResourceIdentifier(const std::string& path, std::uintptr_t owner = 0,
                       std::shared_ptr<Archive> parent = nullptr);
    ResourceIdentifier(std::uint64_t hash, std::uintptr_t owner = 0,
                       std::shared_ptr<Archive> parent = nullptr);

    bool IsPath() const { return Key.index() == 0; }
    const std::string& GetPath() const { return std::get<0>(Key); }
    std::uint64_t GetHash() const { return std::get<1>(Key); }
    // A path of length 0 or a hash of 0.
    bool IsEmpty() const;
    // The path, or the hash as a decimal number, for messages.
    std::string ToString() const;

    // The same alternative with an equal value, an equal owner and the same parent object.
    bool operator==(const ResourceIdentifier& other) const;

    ResourceKey Key;
    std::uintptr_t Owner = 0;
    // When set, files are read from this archive only; otherwise from the archive serving the path.
    std::shared_ptr<Archive> Parent;
};

// An identifier that borrows its path and its archive, for looking an entry up without copying the
// path (a path longer than the string's inline buffer would be allocated).
struct ResourceIdentifierView {
    ResourceIdentifierView(std::string_view path, std::uintptr_t owner, const Archive* parent)
        : Key(path), Owner(owner), Parent(parent) {}
    ResourceIdentifierView(const ResourceIdentifier& identifier); // NOLINT: views convert implicitly

    bool operator==(const ResourceIdentifierView& other) const = default;

    std::variant<std::string_view, std::uint64_t> Key;
    std::uintptr_t Owner;
    const Archive* Parent;
};

// Hash and equality of maps keyed by ResourceIdentifier that are looked up by views as well. The hash
// of a view equals the hash of the identifier it views.
struct ResourceIdentifierHash {
    using is_transparent = void;
    std::size_t operator()(const ResourceIdentifierView& identifier) const noexcept;
};

struct ResourceIdentifierEqual {
    using is_transparent = void;
    bool operator()(const ResourceIdentifierView& a, const ResourceIdentifierView& b) const noexcept {
        return a == b;
    }
};

} // namespace Kit

template <>
struct std::hash<Kit::ResourceIdentifier> {
    std::size_t operator()(const Kit::ResourceIdentifier& identifier) const noexcept;
};
