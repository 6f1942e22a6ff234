/*
 * Pins down what makes two resource identifiers the same, since they serve as lookup keys. An
 * identifier holds either a path or a 64-bit hash, together with an owner number and a parent
 * archive, and each of these takes part in equality. The map test then checks that hashing agrees
 * with equality, both for full identifiers and for borrowed views that avoid building a key.
 */
#include "kit/resource/ResourceIdentifier.h"
#include "kit/resource/archive/FolderArchive.h"
#include "kit/utils/Crc64.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace {

// The archives serve here as parent objects to compare. None of these tests reads a file through
// them.
std::shared_ptr<Kit::Archive> MakeArchive(const std::string& path) {
    return std::make_shared<Kit::FolderArchive>(path, nullptr);
}

} // namespace

TEST(ResourceIdentifier, EqualityTakesKindValueOwnerAndParentObject) {
    const std::string path = "textures/a.png";
    const auto archive = MakeArchive("one");
    // Built from the same path as the first archive but a separate object, which is what the
    // parent comparison below needs.
    const auto samePathArchive = MakeArchive("one");
    const Kit::ResourceIdentifier base(path);

    // The first row equals the base, and each later row departs from it in one respect, so a
    // failure points at the part that was ignored. A path and the hash of that same path count as
    // different, and paths are case sensitive.
    struct Case {
        const char* name;
        Kit::ResourceIdentifier other;
        bool equal;
    };
    const Case cases[] = {
        {"same path", Kit::ResourceIdentifier(path), true},
        {"hash of the path", Kit::ResourceIdentifier(Kit::Crc64String(path.c_str())), false},
        {"other owner", Kit::ResourceIdentifier(path, 7), false},
        {"with a parent", Kit::ResourceIdentifier(path, 0, archive), false},
        {"other path", Kit::ResourceIdentifier("textures/A.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
    }

    // The parent compares by object, not by what the archives are equal as.
    EXPECT_EQ(Kit::ResourceIdentifier(path, 3, archive), Kit::ResourceIdentifier(path, 3, archive));
    EXPECT_FALSE(Kit::ResourceIdentifier(path, 3, archive) ==
                 Kit::ResourceIdentifier(path, 3, samePathArchive));
}

TEST(ResourceIdentifier, ServesAsAnUnorderedMapKey) {
    const std::string path = "shaders/a.glsl";
    const auto archive = MakeArchive("x");
    std::unordered_map<Kit::ResourceIdentifier, int> map;
    map[Kit::ResourceIdentifier(path)] = 1;
    map[Kit::ResourceIdentifier(Kit::Crc64String(path.c_str()))] = 2;
    map[Kit::ResourceIdentifier(path, 5)] = 3;
    map[Kit::ResourceIdentifier(path, 0, archive)] = 4;
    // Equal to the first key, so it overwrites 1 with 10 instead of adding an entry. Five
    // assignments therefore leave four entries.
    map[Kit::ResourceIdentifier(path)] = 10;

    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(map.at(Kit::ResourceIdentifier(path)), 10);
    EXPECT_EQ(map.at(Kit::ResourceIdentifier(Kit::Crc64String(path.c_str()))), 2);
    EXPECT_EQ(map.at(Kit::ResourceIdentifier(path, 0, archive)), 4);

    // A map with the transparent hash finds the same entries through borrowed keys.
    std::unordered_map<Kit::ResourceIdentifier, int, Kit::ResourceIdentifierHash,
                       Kit::ResourceIdentifierEqual>
        viewed(map.begin(), map.end());
    struct Case {
        // The view borrows the path and takes the parent as a raw pointer, so path and archive
        // must outlive the table.
        Kit::ResourceIdentifierView view;
        int expected; // 0: no entry
    };
    const Case cases[] = {
        {{path, 0, nullptr}, 10},      {{path, 5, nullptr}, 3},
        {{path, 0, archive.get()}, 4}, {Kit::ResourceIdentifier(Kit::Crc64String(path.c_str())), 2},
        {{path, 6, nullptr}, 0},       {{"shaders/b.glsl", 0, nullptr}, 0},
    };
    for (const Case& c : cases) {
        // Lookup by a view needs both the hash and the comparison to be transparent, and the view
        // must hash to the same value as the identifier it stands for.
        const auto it = viewed.find(c.view);
        // Zero can mark a miss because no entry stores it: the values are 10, 2, 3 and 4.
        EXPECT_EQ(it != viewed.end() ? it->second : 0, c.expected);
    }
    for (const auto& [identifier, value] : map) {
        // Both hash types must agree, so that the choice of map does not change the hash of an
        // identifier.
        EXPECT_EQ(Kit::ResourceIdentifierHash{}(identifier),
                  std::hash<Kit::ResourceIdentifier>{}(identifier));
    }
}

TEST(ResourceIdentifier, EmptyAndDescribed) {
    const Kit::ResourceIdentifier empty;
    // A default identifier is of the path kind with an empty path, and not a zero hash.
    EXPECT_TRUE(empty.IsPath());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Owner, 0u);
    EXPECT_EQ(empty.Parent, nullptr);
    // A hash of zero counts as empty too. The explicit std::uint64_t selects the hash form, as a
    // bare 0 is also a null pointer constant.
    EXPECT_TRUE(Kit::ResourceIdentifier(std::uint64_t{0}).IsEmpty());
    EXPECT_FALSE(Kit::ResourceIdentifier(std::uint64_t{1}).IsEmpty());
    // A hash is printed in decimal, a path as it stands.
    EXPECT_EQ(Kit::ResourceIdentifier(std::uint64_t{1234}).ToString(), "1234");
    EXPECT_EQ(Kit::ResourceIdentifier("a/b").ToString(), "a/b");
}
