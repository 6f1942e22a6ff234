#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace Kit {

class BinaryReader;

// One file read from an archive, with the reader the resource loader attaches to it.
struct File {
    // The bytes exactly as stored.
    std::shared_ptr<std::vector<char>> Buffer;
    // Where the resource data begins: 64 after a binary resource header, else 0.
    std::uint64_t DataOffset = 0;
    std::variant<std::shared_ptr<tinyxml2::XMLDocument>, std::shared_ptr<BinaryReader>> Reader;
    // Set by the archive once every byte was read.
    bool IsLoaded = false;
};

} // namespace Kit
