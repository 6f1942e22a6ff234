#pragma once

// The region translation that lets a Japanese or Korean Lumetta cartridge be used as a western
// one: its ROM is presented with a western header, its battery RAM through an image in the
// western layout that is built on first use and folded back after every write into it. The
// Cartlink calls these with its adapter lock held, one port at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// State of the first-generation translation of one port; reset by each build.
struct Gen1TranslationState {
    std::array<std::uint8_t, 11> playerName{};
    std::array<std::uint8_t, 11> rivalName{};
    // Per presented record (by its 30-byte key): its source nickname, then its source OT name.
    std::map<std::string, std::array<std::uint8_t, 12>> recordOrigins;
    std::array<std::int32_t, 4> splitCounts{};
    std::uint8_t sourceBoxByte = 0;
};

// State of the second-generation translation of one port; reset by each build.
struct Gen2TranslationState {
    std::int32_t kind = 0;
    std::vector<std::uint8_t> presentedCopy;
    std::map<std::string, std::vector<std::uint8_t>> recordOrigins;
    std::map<std::string, std::vector<std::uint8_t>> nicknameOrigins;
    std::map<std::string, std::vector<std::uint8_t>> otOrigins;
    std::map<std::string, std::vector<std::uint8_t>> mailOrigins;
    std::array<std::int32_t, 5> splitCounts{-1, -1, -1, -1, -1};
    std::uint8_t restoredFromBackup = 0;
};

using LumoBytes = std::vector<std::uint8_t>;

// True for a Japanese first-generation cartridge with 32 KiB of RAM.
bool port_CartlinkIsJapaneseGen1(const std::uint8_t* rom, std::size_t size);
LumoBytes port_CartlinkPresentGen1Rom(const LumoBytes& rom);
// 0 none, 1 Japanese Aurix/Argolin, 2 Korean Aurix/Argolin, 3 Japanese Quartzel.
std::int32_t port_CartlinkDetectGen2Kind(const std::uint8_t* rom, std::size_t size);
LumoBytes port_CartlinkPresentGen2Rom(const LumoBytes& rom);
// The kind's name; "western" for 0 and anything unknown.
const char* port_CartlinkRegionKindName(std::int32_t kind);
// Fills presented (32 KiB, zeroed) from the stored image.
void port_CartlinkBuildGen1Image(const LumoBytes& ram, LumoBytes& presented, Gen1TranslationState& state);
void port_CartlinkBuildBoxList(std::int32_t kind, const LumoBytes& ram, LumoBytes& presented,
                               Gen2TranslationState& state);
// Folds the game's writes into the presented image back into the stored image. The second
// generation's answers false when it refused a change (boxes that hold more than the cartridge's
// have room for), which it keeps out of the stored image.
void port_CartlinkDecodeGen1Changes(const LumoBytes& presented, LumoBytes& ram, Gen1TranslationState& state);
bool port_CartlinkDecodeSaveChanges(const LumoBytes& presented, LumoBytes& ram, Gen2TranslationState& state);

namespace Port {

// The nine calls as the Cartlink makes them, so that a test can put a fake in their place.
struct CartlinkRegionCalls {
    bool (*isJapaneseGen1)(const std::uint8_t*, std::size_t);
    LumoBytes (*presentGen1Rom)(const LumoBytes&);
    std::int32_t (*detectGen2Kind)(const std::uint8_t*, std::size_t);
    LumoBytes (*presentGen2Rom)(const LumoBytes&);
    const char* (*regionKindName)(std::int32_t);
    void (*buildGen1Image)(const LumoBytes&, LumoBytes&, Gen1TranslationState&);
    void (*buildBoxList)(std::int32_t, const LumoBytes&, LumoBytes&, Gen2TranslationState&);
    void (*decodeGen1Changes)(const LumoBytes&, LumoBytes&, Gen1TranslationState&);
    bool (*decodeSaveChanges)(const LumoBytes&, LumoBytes&, Gen2TranslationState&);
};

// The calls in use: the functions above unless a test installed others.
const CartlinkRegionCalls& CartlinkRegion();
// Null puts the functions above back (tests only; ResetCartlinkForTests does too).
void SetCartlinkRegionForTests(const CartlinkRegionCalls* calls);

} // namespace Port
