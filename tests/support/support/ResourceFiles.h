/*
 * Makes in-memory resource files for tests: a header string, to which a payload can be appended,
 * is turned into a byte vector or a loaded file object.
 */
#pragma once

#include "kit/resource/File.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// The 64-byte header of a binary resource file, in the byte order it names.
inline std::string ResourceHeader(std::uint32_t type, std::int32_t version = 0, std::uint8_t byteOrder = 0,
                                  std::uint64_t id = 0, bool custom = false) {
    std::string header(64, '\0');
    header[0] = static_cast<char>(byteOrder);
    header[1] = custom ? 1 : 0;
    const auto put = [&](std::size_t at, std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            // Order 0 puts the lowest byte first, any other value the highest: type 0x01020304
            // becomes 04 03 02 01 or 01 02 03 04.
            const int shift = byteOrder == 0 ? 8 * i : 8 * (width - 1 - i);
            header[at + i] = static_cast<char>(value >> shift);
        }
    };
    put(4, type, 4);
    put(8, static_cast<std::uint32_t>(version), 4);
    put(12, id, 8);
    return header;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

inline std::shared_ptr<Kit::File> MakeFile(const std::string& bytes) {
    auto file = std::make_shared<Kit::File>();
    // The range copy goes by length, so zero bytes in the header don't end it.
    file->Buffer = std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
    file->IsLoaded = true;
    return file;
}

} // namespace KorvaneTest
