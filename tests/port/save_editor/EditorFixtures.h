#pragma once

// Files the editor's tests open: a blank flash image as the codec makes one, 32 KiB Lumetta saves
// of both generations, and the 336-byte cartridge headers that tell their editions.

#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Values.h"

#include "support/Gen1Saves.h"
#include "support/Gen2Saves.h"
#include "support/TempDir.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaneTest {

inline std::string WriteFileBytes(const TempDir& dir, const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) {
    return dir.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .string();
}

inline std::vector<std::uint8_t> ReadFileBytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A cartridge header: the title at 0x134, the game code's last letter at 0x142 and the destination
// byte at 0x14A (an export release).
inline std::vector<std::uint8_t> CartridgeHeader(std::string_view title, char region = 'E') {
    std::vector<std::uint8_t> header(336, 0);
    for (std::size_t i = 0; i < title.size() && i < 16; ++i) {
        header[0x134 + i] = static_cast<std::uint8_t>(title[i]);
    }
    header[0x142] = static_cast<std::uint8_t>(region);
    header[0x14A] = 1;
    return header;
}

// The edition titles the codec knows the cartridges by.
inline constexpr std::string_view kMorvicTitle = "ZANTREL MORVIC";
inline constexpr std::string_view kArgolinTitle = "ZANTREL_RZN";
inline constexpr std::string_view kQuartzelTitle = "ZT_QUARTZL";
inline constexpr std::string_view kUnknownTitle = "BLOKKO FALL";

// One folder with a flash save and a save and ROM of each kind.
struct EditorFiles {
    TempDir dir;
    std::string flash = WriteFileBytes(dir, "korvane.flash", velodra_save::NewFlashImage());
    std::string morvicSave = WriteFileBytes(dir, "morvic.sav", FullGen1Save());
    std::string morvicRom = WriteFileBytes(dir, "morvic.gb", CartridgeHeader(kMorvicTitle));
    std::string argolinSave = WriteFileBytes(dir, "argolin.sav", FullGen2Save(false));
    std::string argolinRom = WriteFileBytes(dir, "argolin.gbc", CartridgeHeader(kArgolinTitle));
    std::string quartzelSave = WriteFileBytes(dir, "quartzel.sav", FullGen2Save(true));
    std::string quartzelRom = WriteFileBytes(dir, "quartzel.gbc", CartridgeHeader(kQuartzelTitle));
    std::string unknownRom = WriteFileBytes(dir, "unknown.gb", CartridgeHeader(kUnknownTitle));
};

} // namespace KorvaneTest
