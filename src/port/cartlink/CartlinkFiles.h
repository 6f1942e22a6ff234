#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Port::Detail {

enum class CartlinkFileRead {
    Read,       // bytes hold the file (at most the limit)
    Missing,    // no such file (nor its folder)
    CannotOpen, // it exists but could not be opened
    ReadFailed, // it is no regular file, or it could not be read (an I/O error, no memory)
};

// Reads at most maxBytes of the file; reason holds the system's words on a failure.
CartlinkFileRead ReadCartlinkFile(const std::string& path, std::size_t maxBytes,
                                  std::vector<std::uint8_t>& bytes, std::string& reason);

} // namespace Port::Detail
