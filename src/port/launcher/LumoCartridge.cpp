// Sections: editions; searches; later editions (species rows, bank fixes, picture tables, the
// choice, palette); first editions (species row, internal number, bank chains, palette); the entry.

#include "port/launcher/LumoCartridge.h"

#include "LumoCoverDetail.h"
#include "port/launcher/LumoPictureDecoding.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace Port::Launcher {

namespace {

using Detail::BankOffset;
using Detail::ReadWord;

using Rom = std::span<const std::uint8_t>;

// ---- Editions

constexpr std::size_t kTitleOffset = 0x134;
constexpr std::size_t kTitleSize = 16;
// A ROM shorter than this is turned away before its title is read. The title ends at 0x134 + 16 =
// 324, so passing the check puts all of it inside the ROM.
constexpr std::size_t kHeaderEnd = 336;

struct Edition {
    const char* id;
    int generation;
    int species;
};

// The ids must equal the strings ReadLumoEdition returns, since FindEdition joins the two by text.
// The generation picks the loader, and the species is the 1-based number both loaders search by.
constexpr Edition kEditions[] = {
    {"aurix", 2, 250}, {"argolin", 2, 249}, {"quartzel", 2, 245}, {"ostrel", 1, 25},
    {"pavrin", 1, 3},  {"dalvine", 1, 9},   {"morvic", 1, 6},
};

const Edition* FindEdition(const std::string& id) {
    for (const Edition& edition : kEditions) {
        if (id == edition.id) {
            return &edition;
        }
    }
    return nullptr;
}

// ---- Searches

template <std::size_t N>
std::optional<std::size_t> Find(Rom rom, const std::uint8_t (&pattern)[N]) {
    return FindBytes(rom, std::span<const std::uint8_t>(pattern, N));
}

// Cartridge code sees a switchable bank at 0x4000..0x7FFF, so a pointer into one has its high byte
// in this range.
bool InWindow(std::uint8_t high) {
    return high >= 0x40 && high <= 0x7F;
}

// ---- Later editions

constexpr std::uint8_t kLaterSpeciesSignature[] = {0x01, 0x2D, 0x31, 0x31, 0x2D, 0x41,
                                                   0x41, 0x16, 0x03, 0x2D, 0x40};
constexpr std::size_t kLaterSpeciesRow = 32;
constexpr std::size_t kLaterSpeciesCount = 251;
constexpr std::size_t kPictureEntry = 6;
constexpr std::size_t kPictureTableSize = kLaterSpeciesCount * kPictureEntry;
constexpr std::size_t kPictureTableStart = 0x4000;
// Its entry differs from all others in every release.
constexpr std::size_t kExemptEntry = 200;
// Together with the limit on bank fixes this bounds the trial work: at most 8 tables times 6 fixes
// (4 found, 2 fixed) are tried, with up to 7 pictures expanded for each pair.
constexpr std::size_t kMostTableCandidates = 8;
constexpr std::size_t kMostFoundBankFixes = 4;
constexpr int kTestSpecies[] = {1, 3, 6, 9, 157, 160};
constexpr std::uint8_t kLaterPaletteSignature[] = {0xDE, 0x46, 0xD0, 0x4D, 0xDE, 0x46, 0xD0, 0x4D};

// The picture's side in tiles from the species' row, 0 when the row is not that species' or its
// size byte is not a square of 5, 6 or 7 tiles.
int PictureSide(Rom rom, std::size_t table, int species) {
    // Species count from 1, so species 250 has its row at 249 * 32 = 7968. The caller has checked
    // that all 251 rows fit, which keeps this read and the one at row + 17 inside the ROM.
    const std::size_t row = table + static_cast<std::size_t>(species - 1) * kLaterSpeciesRow;
    if (rom[row] != species) {
        return 0;
    }
    const int size = rom[row + 17];
    const int side = size & 0x0F;
    // Both nibbles must agree: 0x77 gives 7, while 0x76 and 0x44 give 0.
    return (size >> 4) == side && side >= 5 && side <= 7 ? side : 0;
}

// The releases store some banks under other numbers; a fix maps them back.
struct BankFix {
    std::array<std::pair<std::uint8_t, std::uint8_t>, 3> pairs{};
    bool hasPairs = false;
    std::uint8_t add = 0;

    // A listed pair wins over the addition. FindBankFixes leaves add at 0 when it sets pairs, so
    // banks that are not listed then pass through unchanged.
    std::uint8_t Apply(std::uint8_t bank) const {
        if (hasPairs) {
            for (const auto& [from, to] : pairs) {
                if (from == bank) {
                    return to;
                }
            }
        }
        // The sum wraps to 8 bits: 0xF0 + 0x36 gives 0x26.
        return static_cast<std::uint8_t>(bank + add);
    }
};

std::vector<BankFix> FindBankFixes(Rom rom) {
    std::vector<BankFix> fixes;
    // The size is tested before 7 is subtracted from it, as the unsigned difference would wrap for
    // a tiny ROM.
    for (std::size_t at = 0; rom.size() >= 7 && at <= rom.size() - 7 && fixes.size() < kMostFoundBankFixes;) {
        // The length stops the search at the last place where seven bytes remain: in a ROM of 10
        // bytes it covers offsets 0 to 3, and b[6] is then at most offset 9.
        const void* hit = std::memchr(rom.data() + at, 0x13, rom.size() - 6 - at);
        if (hit == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - rom.data());
        const std::uint8_t* b = rom.data() + at;
        // The shape sought is 13 x 14 y 1F z FF: three pairs of stored and real bank, closed by
        // FF, with each real bank below 0x80.
        if (b[2] == 0x14 && b[4] == 0x1F && b[6] == 0xFF && b[1] < 0x80 && b[3] < 0x80 && b[5] < 0x80) {
            BankFix fix;
            fix.hasPairs = true;
            fix.pairs = {{{0x13, b[1]}, {0x14, b[3]}, {0x1F, b[5]}}};
            fixes.push_back(fix);
        }
        ++at;
    }
    // Fixes read from the ROM are tried first, then a plain offset, then no change at all. The
    // last two are always added, so the list is never empty.
    fixes.push_back(BankFix{.add = 0x36});
    fixes.push_back(BankFix{});
    return fixes;
}

// Nonzero unless bytes 0 and 3 (banks) are below 0x80 and bytes 2 and 5 (pointers' high bytes) lie
// in 0x40..0x7F. Without branches: the scan below runs it for every byte of the ROM.
unsigned BadPictureEntry(const std::uint8_t* entry) {
    // The XOR turns 01 in the top two bits into 00: 0x40 to 0x7F give 0, 0x3F leaves 0x40 and 0x80
    // leaves 0xC0.
    return ((entry[0] | entry[3]) & 0x80u) | ((entry[2] ^ 0x40u) & 0xC0u) | ((entry[5] ^ 0x40u) & 0xC0u);
}

// Table starts from 0x4000 on whose 251 entries, but for the exempt one, all look like two bank and
// pointer triples. Each of the six byte lanes is walked on its own: a start is tested from its last
// entry down, and the entry that does not look right rules out every later start of the lane that
// holds it, but the one to which it is the exempt entry. So no entry is tested more than about
// twice, and most starts are never tested at all.
std::vector<std::size_t> FindPictureTables(Rom rom) {
    std::vector<std::size_t> tables;
    // Besides saving work, this keeps the subtraction for lastStart from wrapping.
    if (rom.size() < kPictureTableStart + kPictureTableSize) {
        return tables;
    }
    const std::uint8_t* bytes = rom.data();
    const std::size_t lastStart = rom.size() - kPictureTableSize;
    // Starts in one lane are whole entries apart, so what is learnt about an entry holds for its
    // neighbours in the lane. The six lanes together reach every byte offset.
    for (std::size_t lane = 0; lane < kPictureEntry; ++lane) {
        std::size_t found = 0;
        for (std::size_t start = kPictureTableStart + lane;
             start <= lastStart && found < kMostTableCandidates;) {
            std::size_t bad = kLaterSpeciesCount;
            for (std::size_t i = kLaterSpeciesCount; i-- > 0;) {
                if (i != kExemptEntry && BadPictureEntry(bytes + start + i * kPictureEntry) != 0) {
                    bad = i;
                    break;
                }
            }
            if (bad == kLaterSpeciesCount) {
                tables.push_back(start);
                ++found;
                // Move on by a single entry only, as the next start may look like a table too.
                // Telling the real one apart is left to the trial expansion.
                start += kPictureEntry;
            } else if (bad > kExemptEntry) {
                // With entry 230 bad, the start moves 30 entries, which makes it entry 200, the
                // exempt one. The starts skipped would have had it at 229 down to 201 and failed
                // on it.
                start += (bad - kExemptEntry) * kPictureEntry;
            } else {
                // With entry 40 bad, the start moves 41 entries, just past it. The starts skipped
                // would still have held it at 39 down to 0, where nothing is exempt.
                start += (bad + 1) * kPictureEntry;
            }
        }
    }
    // Each lane gave its first eight; the first eight of all are among them.
    std::sort(tables.begin(), tables.end());
    // Cutting has to wait for the sort, because the tables were gathered lane by lane and not in
    // order of offset.
    if (tables.size() > kMostTableCandidates) {
        tables.resize(kMostTableCandidates);
    }
    return tables;
}

// The tile data of one species through one table and bank fix, when it expands to at least its
// picture's tiles and whole tiles only.
bool ExpandPicture(Rom rom, std::size_t table, const BankFix& fix, int species, int side,
                   std::vector<std::uint8_t>& out) {
    // FindPictureTables returns only starts with a whole table behind them, so the six bytes are
    // in range. Only the first of the entry's two triples is used here: a bank, then a pointer
    // with its low byte first.
    const std::uint8_t* entry = rom.data() + table + static_cast<std::size_t>(species - 1) * kPictureEntry;
    const auto start = BankOffset(rom, fix.Apply(entry[0]), static_cast<unsigned>(entry[1] | entry[2] << 8));
    if (!start || !DecompressLumoLz(rom, *start, out)) {
        return false;
    }
    const std::size_t tiles = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    // A tile takes 16 bytes, so a side of 7 needs at least 49 * 16 = 784. More tiles than that are
    // welcome, as the frames of a moving cover may draw on them.
    return out.size() >= tiles * 16 && out.size() % 16 == 0;
}

// Finds the species rows, then tries picture tables with bank fixes until one pair expands all the
// tested pictures at their expected sizes. On success the picture is drawn, and the palette is
// added if it can be found.
bool LoadLaterEdition(Rom rom, LumoCoverPicture& picture) {
    const int species = picture.species;
    const auto table = Find(rom, kLaterSpeciesSignature);
    if (!table || rom.size() - *table < kLaterSpeciesCount * kLaterSpeciesRow) {
        return false;
    }
    // The test species prove that a table and fix fit this release; the cover species comes last.
    std::array<int, std::size(kTestSpecies) + 1> tested{};
    std::array<int, tested.size()> sides{};
    std::copy(std::begin(kTestSpecies), std::end(kTestSpecies), tested.begin());
    // The order matters beyond the test: ExpandPicture reuses one pool, and after an accepted pair
    // it must hold the cover species' tiles for drawing.
    tested.back() = species;
    for (std::size_t i = 0; i < tested.size(); ++i) {
        sides[i] = PictureSide(rom, *table, tested[i]);
    }
    // No table and fix can make up for a row that is not usable.
    if (sides.back() == 0 || rom.size() < kPictureTableStart + kPictureTableSize) {
        return false;
    }
    const bool rowsUsable = std::all_of(sides.begin(), sides.end(), [](int side) { return side != 0; });
    const std::vector<BankFix> fixes = FindBankFixes(rom);
    std::vector<std::uint8_t> pool;
    bool accepted = false;
    // If any test row is unusable the list is empty, the loop does not run and accepted stays
    // false.
    for (const std::size_t pictures : rowsUsable ? FindPictureTables(rom) : std::vector<std::size_t>{}) {
        for (const BankFix& fix : fixes) {
            accepted = true;
            for (std::size_t i = 0; i < tested.size() && accepted; ++i) {
                accepted = ExpandPicture(rom, pictures, fix, tested[i], sides[i], pool);
            }
            // Leave at once on success, since another trial would overwrite the pool.
            if (accepted) {
                break;
            }
        }
        if (accepted) {
            break;
        }
    }
    if (!accepted) {
        return false;
    }

    const int side = sides.back();
    picture.width = picture.height = side * 8;
    std::vector<std::uint16_t> tiles(static_cast<std::size_t>(side * side));
    // The still picture uses the pool's tiles in their stored order, 0, 1, 2 and so on, which
    // DrawLumoTiles lays out column by column.
    std::iota(tiles.begin(), tiles.end(), std::uint16_t{0});
    Detail::DrawLumoTiles(pool, tiles, side, picture.pixels);
    // No result is checked, because a script that cannot be followed leaves the sequence empty and
    // PixelsAt then shows the still pixels drawn above.
    if (picture.edition == "quartzel") {
        Detail::AnimateLumoCover(rom, picture, species, side, pool);
    }

    const auto colours = Find(rom, kLaterPaletteSignature);
    // The signature is itself the 8-byte entry 0, so species n sits at n * 8 without subtracting
    // one. Species 245 starts at 1960, and its shiny pair at 1964.
    const std::size_t entry = static_cast<std::size_t>(species) * 8;
    if (colours && rom.size() - *colours >= entry + 8) {
        const std::size_t at = *colours + entry + (picture.shiny ? 4 : 0);
        // Two colours are stored for each look; white and black are filled in around them. The
        // range check above covers the whole entry, so both words can be read.
        picture.palette = {0xFFFFFF, LumoColourToRgb(*ReadWord(rom, at)),
                           LumoColourToRgb(*ReadWord(rom, at + 2)), 0x000000};
        picture.paletteFound = true;
    }
    return true;
}

// ---- First editions

constexpr std::uint8_t kFirstSpeciesSignature[] = {0x01, 0x2D, 0x31, 0x31, 0x2D, 0x41,
                                                   0x16, 0x03, 0x2D, 0x40, 0x55};
constexpr std::size_t kFirstSpeciesRow = 28;
constexpr std::uint8_t kInternalNumberSignature[] = {0x70, 0x73, 0x20, 0x23, 0x15, 0x64, 0x22, 0x50};
constexpr int kInternalNumbers = 190;
constexpr std::uint8_t kFirstPaletteSignature[] = {0x10, 0x16, 0x16, 0x16, 0x12,
                                                   0x12, 0x12, 0x13, 0x13, 0x13};
constexpr std::size_t kFirstPaletteColours = 152;
constexpr int kMostPaletteNumber = 63;

// The row gives a size byte and a pointer but no bank. The bank comes from the species' internal
// number, run through the compare chains that ParseLumoBankChains finds in the ROM's code.
bool LoadFirstEdition(Rom rom, LumoCoverPicture& picture) {
    const int species = picture.species;
    const auto table = Find(rom, kFirstSpeciesSignature);
    if (!table) {
        return false;
    }
    const std::size_t row = *table + static_cast<std::size_t>(species - 1) * kFirstSpeciesRow;
    // The order of these tests matters: row is compared with the size before the subtraction, and
    // only then are bytes of the row read.
    if (row > rom.size() || rom.size() - row < kFirstSpeciesRow || rom[row] != species ||
        !InWindow(rom[row + 12])) {
        return false;
    }
    const std::uint8_t sizeByte = rom[row + 10];
    const unsigned pointer = rom[row + 11] | rom[row + 12] << 8;

    const auto numbers = Find(rom, kInternalNumberSignature);
    if (!numbers) {
        return false;
    }
    // Internal numbers start at 1, so 0 is free to mean not found.
    int internal = 0;
    // The list is indexed by internal number and holds species, so it is searched backwards: a
    // match at j = 20 makes the internal number 21.
    for (int j = 0; j < kInternalNumbers && *numbers + static_cast<std::size_t>(j) < rom.size(); ++j) {
        if (rom[*numbers + static_cast<std::size_t>(j)] == species) {
            internal = j + 1;
            break;
        }
    }
    if (internal == 0) {
        return false;
    }

    LumoSprite sprite;
    bool decoded = false;
    for (const LumoBankChain& chain : ParseLumoBankChains(rom)) {
        std::uint8_t bank = chain.defaultBank;
        for (const LumoBankChain::Triple& triple : chain.triples) {
            // This replays the cartridge's own choice: 28 jumps on equal, 38 on below, and the
            // first jump taken settles the bank. With triples (28, 21, bank 1) and (38, 31, bank
            // 9), number 21 gets bank 1, and 22 gets bank 9.
            if ((triple.comparison == 0x28 && internal == triple.value) ||
                (triple.comparison == 0x38 && internal < triple.value)) {
                bank = triple.bank;
                break;
            }
        }
        const auto start = BankOffset(rom, bank, pointer);
        // The picture data opens with the same size byte as the row, so a wrong bank is mostly
        // dropped before the costly decoding.
        if (start && rom[*start] == sizeByte && DecodeLumoSprite(rom, *start, sprite)) {
            decoded = true;
            break;
        }
    }
    if (!decoded) {
        return false;
    }

    picture.width = sprite.widthTiles * 8;
    picture.height = sprite.heightTiles * 8;
    const auto height = static_cast<std::size_t>(picture.height);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(picture.width); ++x) {
            // The planes run down one 8-pixel column after another. In a picture 56 high, x = 10
            // and y = 3 give byte 1 * 56 + 3 = 59 and bit 5.
            const std::size_t byte = (x / 8) * height + y;
            const int bit = 7 - static_cast<int>(x % 8);
            picture.pixels[y * static_cast<std::size_t>(picture.width) + x] = static_cast<std::uint8_t>(
                (sprite.planes[0][byte] >> bit & 1) | (sprite.planes[1][byte] >> bit & 1) << 1);
        }
    }

    const auto colours = Find(rom, kFirstPaletteSignature);
    if (colours && rom.size() - *colours > static_cast<std::size_t>(species)) {
        // One palette number per species follows the signature's start, with entry 0 for no
        // species, so the species is the index as it stands.
        const std::size_t number = rom[*colours + static_cast<std::size_t>(species)];
        // The palettes begin 152 bytes after the list's start. Number 16 lies at 152 + 128 = 280,
        // so 288 bytes must be there. A number above 63 is refused, and the picture then loads
        // without a palette.
        if (number <= kMostPaletteNumber && rom.size() - *colours >= number * 8 + kFirstPaletteColours + 8) {
            const std::size_t at = *colours + kFirstPaletteColours + number * 8;
            for (std::size_t i = 0; i < 4; ++i) {
                picture.palette[i] = LumoColourToRgb(*ReadWord(rom, at + i * 2));
            }
            picture.paletteFound = true;
        }
    }
    return true;
}

} // namespace

// ---- The entry and the shared pieces

const std::vector<std::uint8_t>& LumoCoverPicture::PixelsAt(std::uint64_t tick) const {
    // A picture without a script stays still, and the test on the total also keeps the remainder
    // below from dividing by zero.
    if (sequence.empty() || totalDuration <= 0) {
        return pixels;
    }
    // The script repeats for ever. With steps of 10 and 5 ticks, tick 27 becomes 12, passes the
    // first step and falls 2 ticks into the second.
    std::uint64_t left = tick % static_cast<std::uint64_t>(totalDuration);
    for (const Step& step : sequence) {
        if (step.duration <= 0) {
            continue;
        }
        const auto duration = static_cast<std::uint64_t>(step.duration);
        if (left < duration) {
            return step.frame >= 0 && static_cast<std::size_t>(step.frame) < frames.size()
                       ? frames[static_cast<std::size_t>(step.frame)]
                       : pixels;
        }
        left -= duration;
    }
    // Reached only when the steps add up to less than totalDuration.
    return pixels;
}

std::string ReadLumoEdition(std::span<const std::uint8_t> rom) {
    if (rom.size() < kHeaderEnd) {
        return {};
    }
    // The view has a fixed length, so the title needs no terminator, and any padding bytes stay
    // part of it.
    const std::string_view title(reinterpret_cast<const char*>(rom.data()) + kTitleOffset, kTitleSize);
    if (title.starts_with("ZANTREL_AXR")) {
        return "aurix";
    }
    if (title.starts_with("ZANTREL_RZN")) {
        return "argolin";
    }
    if (title.starts_with("ZT_QUARTZL")) {
        return "quartzel";
    }
    // The trailing space keeps this apart from the titles above, which have an underscore there.
    // The word may stand anywhere in the rest of the title.
    if (title.starts_with("ZANTREL ")) {
        constexpr std::pair<std::string_view, const char*> kWords[] = {
            {"OST", "ostrel"}, {"PAVRIN", "pavrin"}, {"DALVINE", "dalvine"}, {"MORVIC", "morvic"}};
        for (const auto& [word, id] : kWords) {
            if (title.find(word) != std::string_view::npos) {
                return id;
            }
        }
    }
    return {};
}

int LumoCoverSpecies(const std::string& edition) {
    const Edition* found = FindEdition(edition);
    return found != nullptr ? found->species : 0;
}

bool LoadLumoCoverPicture(std::span<const std::uint8_t> rom, LumoCoverPicture& picture, bool shiny) {
    // Start from a blank picture, so that nothing from an earlier load in the same object remains.
    picture = LumoCoverPicture{};
    picture.edition = ReadLumoEdition(rom);
    const Edition* edition = FindEdition(picture.edition);
    if (edition == nullptr) {
        return false;
    }
    picture.species = edition->species;
    picture.generation = edition->generation;
    // Only generation 2 has a shiny look here; for the others the request is dropped and the flag
    // reads false.
    picture.shiny = edition->generation == 2 && shiny;
    if (edition->generation == 2 ? LoadLaterEdition(rom, picture) : LoadFirstEdition(rom, picture)) {
        return true;
    }
    // After a failure the caller still learns which edition and species it was, while pixels,
    // frames and palette are back at their defaults.
    LumoCoverPicture kept;
    kept.edition = std::move(picture.edition);
    kept.generation = picture.generation;
    kept.species = picture.species;
    kept.shiny = picture.shiny;
    picture = std::move(kept);
    return false;
}

std::optional<std::size_t> FindBytes(std::span<const std::uint8_t> rom,
                                     std::span<const std::uint8_t> pattern) {
    if (pattern.size() > rom.size()) {
        return std::nullopt;
    }
    if (pattern.empty()) {
        return 0;
    }
    const void* hit = ::memmem(rom.data(), rom.size(), pattern.data(), pattern.size());
    if (hit == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - rom.data());
}

std::vector<LumoBankChain> ParseLumoBankChains(std::span<const std::uint8_t> rom) {
    std::vector<LumoBankChain> chains;
    // Only the first 0x4000 bytes are scanned for chain starts: that is bank 0, which stays mapped
    // whichever bank is switched in.
    const std::size_t end = std::min<std::size_t>(rom.size(), 0x4000);
    std::size_t at = 0;
    while (at < end) {
        // A group is FE v 3E b j d: compare with v, take bank b, jump on equal (28) or below (38).
        if (rom[at] != 0xFE || at + 6 >= rom.size()) {
            // Also taken near the ROM's end, so a group that is entered has its bytes up to offset
            // 6 in range.
            ++at;
            continue;
        }
        LumoBankChain chain;
        std::size_t group = at;
        bool lastCounted = false;
        for (;;) {
            const std::uint8_t jump = rom[group + 4];
            lastCounted = rom[group + 2] == 0x3E && (jump == 0x28 || jump == 0x38);
            if (!lastCounted) {
                break;
            }
            chain.triples.push_back({jump, rom[group + 1], rom[group + 3]});
            // 78 (take the number again), then the next group's FE.
            if (rom.size() - group >= 14 && rom[group + 6] == 0x78 && rom[group + 7] == 0xFE) {
                // A linked group starts 7 bytes on and is read up to its own offset 6, which is
                // why 14 bytes were asked for.
                group += 7;
                continue;
            }
            break;
        }
        // The last group jumps over "3E <default bank>" when the number is below its value.
        if (lastCounted && chain.triples.size() >= 4 && rom[group + 4] == 0x38 && rom[group + 5] == 0x02 &&
            rom[group + 6] == 0x3E && group + 7 < rom.size()) {
            // A chain counts only with at least four groups, the last closing with 38 02 3E. Four
            // groups take 3 * 7 + 8 = 29 bytes, the last of which is the default bank.
            chain.defaultBank = rom[group + 7];
            chains.push_back(std::move(chain));
            at = group + 8;
            continue;
        }
        // A rejected run is left by one byte only, so a chain that begins inside it can still be
        // found.
        ++at;
    }
    return chains;
}

std::uint32_t LumoColourToRgb(std::uint16_t colour) {
    // Adding the top three bits of the 5-bit value stretches it over the full range: 31 gives 248
    // + 7 = 255, 16 gives 128 + 4 = 132, and 0 stays 0.
    const auto widen = [](unsigned channel) { return channel * 8 + channel / 4; };
    const unsigned red = widen(colour & 0x1Fu);
    const unsigned green = widen(colour >> 5 & 0x1Fu);
    const unsigned blue = widen(colour >> 10 & 0x1Fu);
    return red << 16 | green << 8 | blue;
}

namespace Detail {

// Callers must pass at most side * side tiles, each numbered inside the pool. ExpandPicture
// secures this for the still picture, and ReplaceTiles tests each number it swaps in.
void DrawLumoTiles(std::span<const std::uint8_t> pool, std::span<const std::uint16_t> tiles, int side,
                   std::vector<std::uint8_t>& pixels) {
    const auto sidePixels = static_cast<std::size_t>(side) * 8;
    pixels.assign(sidePixels * sidePixels, 0);
    const auto tilesPerColumn = static_cast<std::size_t>(side);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const std::uint8_t* tile = pool.data() + static_cast<std::size_t>(tiles[k]) * 16;
        // Tiles fill columns from the top: with a side of 7, tile 8 goes to column 1, row 1, so
        // its corner is at pixel (8, 8).
        const std::size_t left = (k / tilesPerColumn) * 8;
        const std::size_t top = (k % tilesPerColumn) * 8;
        for (std::size_t row = 0; row < 8; ++row) {
            const unsigned low = tile[row * 2];
            const unsigned high = tile[row * 2 + 1];
            std::uint8_t* out = pixels.data() + (top + row) * sidePixels + left;
            for (int x = 0; x < 8; ++x) {
                // Bit 7 is the leftmost pixel. A row's first byte gives the low bit of the colour
                // and its second the high bit, so 0x80 and 0x80 make the left pixel 3.
                const int bit = 7 - x;
                out[x] = static_cast<std::uint8_t>((high >> bit & 1u) << 1 | (low >> bit & 1u));
            }
        }
    }
}

} // namespace Detail

} // namespace Port::Launcher
