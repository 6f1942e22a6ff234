#pragma once

// The smallest file the launcher's ROM check takes with PORT_ANY_ROM: the first 64 bytes of a
// big-endian image of the game, with its title.

#include <string>

namespace KorvaneTest {

inline std::string TitledGameImage() {
    std::string header(64, '\0');
    header[0] = static_cast<char>(0x80);
    header[1] = 0x37;
    header.replace(32, 17, "ZANTREL VELODRA 2");
    return header;
}

} // namespace KorvaneTest
