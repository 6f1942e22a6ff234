// The Quartzel edition's moving cover monster: frames that swap single tiles of the still picture,
// shown by a script for a number of ticks each. The tables are found through the code that reads
// them, so every release is served by the same search.

#include "LumoCoverDetail.h"

#include <array>
#include <cstring>
#include <numeric>

namespace Port::Launcher::Detail {

namespace {

using Rom = std::span<const std::uint8_t>;

// A code pattern; -1 stands for any byte.
template <std::size_t N>
std::optional<std::size_t> FindCode(Rom rom, const std::array<int, N>& code) {
    if (rom.size() < N) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at <= rom.size() - N;) {
        const void* hit = std::memchr(rom.data() + at, code[0], rom.size() - N + 1 - at);
        if (hit == nullptr) {
            return std::nullopt;
        }
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - rom.data());
        std::size_t i = 1;
        while (i < N && (code[i] < 0 || rom[at + i] == code[i])) {
            ++i;
        }
        if (i == N) {
            return at;
        }
        ++at;
    }
    return std::nullopt;
}

// ld c,?; ld hl,?; ld de,?; call ?; jr z,?; ld c,<script bank>; ld hl,<script table>; ld de,?
constexpr std::array<int, 21> kScriptCode = {0x0E, -1, 0x21, -1, -1,   0x11, -1, -1,   0xCD, -1, -1,
                                             0x28, -1, 0x0E, -1, 0x21, -1,   -1, 0x11, -1,   -1};
// cp 152; ld b,<table bank>; ld c,<frame bank>; ld hl,<frame table>; jr c,?; ld c,<frame bank from 152>
constexpr std::array<int, 13> kFrameCode = {0xFE, 0x98, 0x06, -1, 0x0E, -1, 0x21, -1, -1, 0x38, -1, 0x0E, -1};
// ld a,?; ld hl,?; jr z,?; ld a,<mask bank>; ld hl,<mask table>; ld (?),a
constexpr std::array<int, 13> kMaskCode = {0x3E, -1, 0x21, -1, -1, 0x28, -1, 0x3E, -1, 0x21, -1, -1, 0xEA};

constexpr int kMostCommands = 512;
constexpr int kFirstLaterFrameSpecies = 152;
constexpr std::int16_t kNotBuilt = -1;
constexpr std::int16_t kFailed = -2;

unsigned PointerAt(Rom rom, std::size_t at) {
    return static_cast<unsigned>(rom[at] | rom[at + 1] << 8);
}

// A species' entry of a table of 16-bit pointers, 0 when it lies outside the ROM.
unsigned SpeciesEntry(Rom rom, unsigned bank, unsigned table, int species) {
    const auto at = TableOffset(rom, bank, table, static_cast<std::size_t>(species - 1) * 2, 2);
    return at ? PointerAt(rom, *at) : 0;
}

class CoverAnimation {
  public:
    CoverAnimation(Rom rom, LumoCoverPicture& picture, int side, std::span<const std::uint8_t> pool)
        : mRom(rom), mPicture(picture), mSide(side), mPool(pool),
          mTileCount(static_cast<std::size_t>(side) * static_cast<std::size_t>(side)),
          mMaskSize((mTileCount + 7) / 8) {
        mBuilt.fill(kNotBuilt);
    }

    unsigned frameBank = 0;
    unsigned frameList = 0;
    unsigned maskBank = 0;
    unsigned maskList = 0;

    // The frame's index in the picture's frames, or kFailed; each frame is built once.
    int BuildCoverFrame(std::uint8_t frame) {
        if (mBuilt[frame] != kNotBuilt) {
            return mBuilt[frame];
        }
        // Marked first, so that a frame that cannot be built is not tried again.
        mBuilt[frame] = kFailed;
        std::vector<std::uint16_t> tiles(mTileCount);
        std::iota(tiles.begin(), tiles.end(), std::uint16_t{0});
        if (frame > 0 && !ReplaceTiles(frame, tiles)) {
            return kFailed;
        }
        mPicture.frames.emplace_back();
        DrawLumoTiles(mPool, tiles, mSide, mPicture.frames.back());
        mBuilt[frame] = static_cast<std::int16_t>(mPicture.frames.size() - 1);
        return mBuilt[frame];
    }

  private:
    // The frame's data: a mask number, then one pool tile for every tile its mask marks.
    bool ReplaceTiles(std::uint8_t frame, std::vector<std::uint16_t>& tiles) {
        const auto pointerAt = TableOffset(mRom, frameBank, frameList, (frame - 1u) * 2u, 2);
        if (!pointerAt) {
            return false;
        }
        const auto data = BankOffset(mRom, frameBank, PointerAt(mRom, *pointerAt));
        if (!data) {
            return false;
        }
        const std::size_t maskNumber = mRom[*data];
        const auto mask = TableOffset(mRom, maskBank, maskList, maskNumber * mMaskSize, mMaskSize);
        if (!mask) {
            return false;
        }
        const std::size_t poolTiles = mPool.size() / 16;
        std::size_t next = *data + 1;
        for (std::size_t tile = 0; tile < mTileCount; ++tile) {
            if ((mRom[*mask + tile / 8] >> (tile % 8) & 1) == 0) {
                continue;
            }
            if (next >= mRom.size() || mRom[next] >= poolTiles) {
                return false;
            }
            tiles[tile] = mRom[next++];
        }
        return true;
    }

    Rom mRom;
    LumoCoverPicture& mPicture;
    int mSide;
    std::span<const std::uint8_t> mPool;
    std::size_t mTileCount;
    std::size_t mMaskSize;
    std::array<std::int16_t, 256> mBuilt{};
};

} // namespace

void AnimateLumoCover(std::span<const std::uint8_t> rom, LumoCoverPicture& picture, int species, int side,
                      std::span<const std::uint8_t> pool) {
    picture.frames.clear();
    picture.sequence.clear();
    picture.totalDuration = 0;
    const auto script = FindCode(rom, kScriptCode);
    const auto frames = FindCode(rom, kFrameCode);
    const auto masks = FindCode(rom, kMaskCode);
    if (!script || !frames || !masks || side <= 0 ||
        pool.size() / 16 < static_cast<std::size_t>(side * side)) {
        return;
    }
    const std::uint8_t* s = rom.data() + *script;
    const std::uint8_t* f = rom.data() + *frames;
    const std::uint8_t* m = rom.data() + *masks;
    const unsigned scriptBank = s[14];
    const unsigned scriptStart = SpeciesEntry(rom, scriptBank, s[16] | s[17] << 8, species);

    CoverAnimation animation(rom, picture, side, pool);
    animation.frameBank = species >= kFirstLaterFrameSpecies ? f[12] : f[5];
    animation.frameList = SpeciesEntry(rom, f[3], f[7] | f[8] << 8, species);
    animation.maskBank = m[8];
    animation.maskList = SpeciesEntry(rom, m[8], m[10] | m[11] << 8, species);
    animation.BuildCoverFrame(0);

    std::vector<LumoCoverPicture::Step> sequence;
    std::int32_t total = 0;
    unsigned repeats = 0;
    unsigned command = 0;
    for (int carriedOut = 0; carriedOut < kMostCommands; ++carriedOut) {
        const auto at = TableOffset(rom, scriptBank, scriptStart, command * 2u, 2);
        if (!at) {
            break;
        }
        const std::uint8_t op = rom[*at];
        const std::uint8_t value = rom[*at + 1];
        if (op == 0xFF) {
            if (!sequence.empty()) {
                picture.sequence = std::move(sequence);
                picture.totalDuration = total;
                return;
            }
            break;
        }
        ++command;
        if (op == 0xFE) {
            repeats = value;
        } else if (op == 0xFD) {
            if (repeats != 0 && --repeats != 0) {
                command = value;
            }
        } else {
            const int index = animation.BuildCoverFrame(op);
            if (index < 0 || value == 0) {
                break;
            }
            sequence.push_back({index, value});
            total += value;
        }
    }
    // Given up, or out of script: the picture stays still.
    picture.frames.resize(1);
}

} // namespace Port::Launcher::Detail
