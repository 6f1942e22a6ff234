// The region translation of Japanese and Korean handheld saves, on saves and texts from users.
//
// Even first byte: the rest is handheld text for every conversion of both text modules; nothing
// may read past it, and what comes back keeps to its size (name fields of 11 or 6 bytes, at most
// the codes asked for).
//
// First byte 1 modulo 4: a synthetic Japanese first-generation save (byte 1 picks its shape) with
// patches put on it (byte 2 counts them: offset high, low, length, bytes), then the presented image
// is built and folded back unchanged, which must change nothing the next build shows; the rest of
// the input patches the presented image as a game's write would, and that is folded back too,
// after which the same must hold again.
//
// First byte 3 modulo 4: a synthetic second-generation save of the kind (first byte / 4) % 3 + 1,
// shaped and patched the same way. An unchanged image must fold back to exactly the stored save;
// a patched one folds back the same way every time (the state is never changed), and the save
// that results is shown and folded back unchanged alike.
#include "FuzzSeeds.h"

#include "port/cartlink/Gen1Translation.h"
#include "port/cartlink/Gen2Translation.h"
#include "port/cartlink/HandheldText.h"
#include "port/cartlink/KoreanText.h"
#include "port/cartlink/RecordOrigins.h"

#include "support/Gen2RegionSave.h"
#include "support/JapaneseGen1Save.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace T = KorvaneTest;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Species 1 and 2 have names here, so that the species-name rule runs too.
const std::array<Gen1JapaneseSpeciesName, 2> kJapaneseNames = {
    {{0x85, 0x86, 0x50, 0x50, 0x50}, {0x80, 0x81, 0x82, 0x83, 0x84}}};
const std::array<Gen1WesternSpeciesName, 2> kWesternNames = {
    {{0x8A, 0x88, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50},
     {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89}}};
const Gen1SpeciesNames kNames = {kJapaneseNames, kWesternNames};
const std::array<Gen2JapaneseSpeciesName, 2> kGen2JapaneseNames = {
    {{0x85, 0x86, 0x50, 0x50, 0x50}, {0x80, 0x81, 0x82, 0x83, 0x84}}};
const std::array<Gen2LongSpeciesName, 2> kGen2KoreanNames = {
    {{0x01, 0x01, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50},
     {0x01, 0x02, 0x01, 0x03, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85}}};
const Gen2SpeciesNames kGen2Names = {kGen2JapaneseNames, kGen2KoreanNames, kWesternNames};

void CheckTexts(const Bytes& text) {
    const std::uint8_t* bytes = text.data();
    const std::size_t n = text.size();
    Bytes padded = text;
    padded.resize(std::max<std::size_t>(n, 11), 0x50);

    for (int mode = 0; mode < 2; ++mode) {
        (void)port_CartlinkRomanizeKana(bytes, n, mode);
    }
    const std::string latin = port_CartlinkRomanizeText(bytes, n);
    Require(port_CartlinkLatinToKana(latin, 7).size() <= 7, "more kana than asked for");
    Require(port_CartlinkLatinToKana(std::string(text.begin(), text.end()), 5).size() <= 5,
            "more kana than asked for from raw text");
    const std::string western = port_CartlinkWesternTextToLatin(bytes, n);
    Require(port_CartlinkWesternToLatin(bytes, n).size() <= western.size(),
            "a name holds more than its text");
    Bytes out(16);
    Require(port_CartlinkLatinTextToWestern(western, out.data(), out.size()) <= out.size(),
            "past the capacity");

    const int limit = n > 0 ? bytes[0] % 12 : 10;
    const std::array<std::uint8_t, 11> name = port_CartlinkRomanizeName(padded.data(), limit);
    Require(name[10] == 0x50, "a romanised name fills its whole field");
    const std::array<std::uint8_t, 6> kana = port_CartlinkWesternNameToKana(name.data());
    Require(kana[5] == 0x50, "a kana name fills its whole field");
    (void)port_CartlinkWesternNameToKana(padded.data());

    const std::vector<char32_t> unicode = port_CartlinkKoreanToUnicode(bytes, n);
    Require(unicode.size() <= n, "more characters than bytes");
    for (int mode = 0; mode < 3; ++mode) {
        (void)port_CartlinkRomanizeHangul(unicode, mode);
    }
    // The bytes as Hangul syllables too, so that every sound-change rule meets every other.
    std::vector<char32_t> syllables;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        syllables.push_back(0xAC00 + static_cast<char32_t>((bytes[i] << 8 | bytes[i + 1]) % 11172));
    }
    for (int mode = 0; mode < 3; ++mode) {
        (void)port_CartlinkRomanizeHangul(syllables, mode);
    }
    Require(port_CartlinkRomanizeHangulLimited(syllables, limit).size() <=
                static_cast<std::size_t>(std::max(limit, 1)),
            "a limited romanisation is longer than its limit");
    const std::array<std::uint8_t, 11> fromKorean = port_CartlinkKoreanNameToWestern(bytes, n, limit);
    Require(fromKorean[10] == 0x50, "a Korean name fills its whole field");
    Require(port_CartlinkWesternToKorean(bytes, n, 10).size() <= 10, "more Korean codes than room");
    const std::array<std::uint8_t, 11> korean = port_CartlinkWesternNameToKorean(padded.data());
    Require(korean[10] == 0x50, "a Korean name field is full");
}

// The template save: bit 0 boxes in use, bit 1 day-care, bits 2-5 the selected box (0-15), bit 6
// a full selected box, bit 7 the species-name rule's names.
T::JapaneseGen1Save TemplateSave(std::uint8_t shape) {
    T::JapaneseGen1Save save(shape);
    const bool banks = (shape & 1) != 0;
    const int current = shape >> 2 & 0x0F;
    save.SetParty(T::Gen1Monsters(1 + shape % 6, 300));
    if (banks) {
        for (int i = 0; i < 8; ++i) {
            save.SetBox(i, T::Gen1Monsters((i * 7 + shape) % 31, 30 * i));
        }
    }
    std::vector<T::Gen1Monster> selected = T::Gen1Monsters((shape & 0x40) != 0 ? 30 : 12, 400);
    if ((shape & 0x80) != 0) {
        selected[0].species = 1;
        selected[0].nickname = {0x85, 0x86};
        selected[1].species = 2;
        selected[1].nickname = {0x80, 0x81, 0x82, 0x83, 0x84};
    }
    save.SetCurrentBox(current, banks, selected);
    save.SetDayCare((shape & 2) != 0 ? std::optional(T::Gen1Monsters(1, 500)[0]) : std::nullopt);
    return save.Seal();
}

// Patches from the input: offset (two bytes), length, bytes; `count` of them, or all that are left.
void Patch(KorvaneFuzz::Input& input, Bytes& image, std::size_t count) {
    for (std::size_t i = 0; i < count && input.Left() >= 3; ++i) {
        const std::size_t offset =
            ((static_cast<std::size_t>(input.Byte()) << 8) | input.Byte()) % image.size();
        const std::string_view bytes = input.Take(input.Byte());
        for (std::size_t k = 0; k < bytes.size() && offset + k < image.size(); ++k) {
            image[offset + k] = static_cast<std::uint8_t>(bytes[k]);
        }
    }
}

// Folding back an image nobody changed must leave the stored save as the build read it: the next
// build shows the same, and folding back again changes nothing more.
void CheckFixpoint(const Bytes& stored) {
    Gen1TranslationState state;
    Bytes presented;
    port_CartlinkBuildGen1Image(stored, presented, state);
    Require(presented.size() == 0x8000, "the presented image is not 32 KiB");
    Bytes folded = stored;
    port_CartlinkDecodeGen1Changes(presented, folded, state);
    Bytes again = folded;
    port_CartlinkDecodeGen1Changes(presented, again, state);
    Require(again == folded, "a second fold-back of the same image changed the save");
    Gen1TranslationState rebuiltState;
    Bytes rebuilt;
    port_CartlinkBuildGen1Image(folded, rebuilt, rebuiltState);
    Require(rebuilt == presented, "an unchanged image folded back shows differently");
}

void CheckSave(KorvaneFuzz::Input& input) {
    Bytes stored = TemplateSave(input.Byte()).Bytes();
    Patch(input, stored, input.Byte());
    CheckFixpoint(stored);

    Gen1TranslationState state;
    Bytes presented;
    port_CartlinkBuildGen1Image(stored, presented, state);
    Patch(input, presented, SIZE_MAX);
    port_CartlinkDecodeGen1Changes(presented, stored, state);
    Require(stored.size() == 0x8000, "the stored save changed its size");
    CheckFixpoint(stored);
}

// The template save: bit 0 full boxes, bits 1-4 the selected box (0-15), bit 5 a damaged main
// copy, bit 6 a damaged backup, bit 7 species-name nicknames, an egg and mail.
T::Gen2RegionSave Gen2TemplateSave(int kind, std::uint8_t shape) {
    T::Gen2RegionSave save(kind, shape);
    const T::Gen2Places& p = save.Places();
    const int capacity = static_cast<int>(p.box.capacity);
    std::vector<T::Gen2Monster> party = T::Gen2Monsters(kind, 1 + shape % 6, 300);
    if ((shape & 0x80) != 0) {
        party[0].species = 1;
        party[0].nickname = kind == 2 ? T::Gen2Bytes{0x01, 0x01} : T::Gen2Bytes{0x85, 0x86};
        party.back().egg = true;
        for (int k = 0; k < 32; k += 5) {
            save.SetMail(k, {0x01, static_cast<std::uint8_t>(1 + k % 4), 0x4E, 0x80, 0x85}, {0x01, 0x02},
                         {static_cast<std::uint8_t>(k), 0, 1, 2});
        }
    }
    save.SetParty(party);
    for (int k = 0; k < p.boxes; ++k) {
        save.SetBox(
            k, T::Gen2Monsters(kind, (shape & 1) != 0 ? capacity : (k * 7 + shape) % (capacity + 1), 40 * k));
    }
    const int current = shape >> 1 & 0x0F;
    save.SetCurrentBox(current,
                       T::Gen2Monsters(kind, (shape & 1) != 0 ? capacity : 12, 40 * (current % p.boxes)));
    save.Seal();
    if ((shape & 0x20) != 0) {
        save.Bytes()[0x2100] ^= 0x01;
    }
    if ((shape & 0x40) != 0) {
        save.Bytes()[kind == 2 ? 0x1A13 + 0x40 : 0x7300] ^= 0x02;
    }
    return save;
}

// Folding back must never depend on an earlier fold-back: the state is the build's, and the same
// image gives the same stored save every time.
void CheckGen2Decode(const Bytes& presented, const Bytes& stored, Gen2TranslationState& state) {
    const Gen2TranslationState kept = state;
    Bytes once = stored;
    port_CartlinkDecodeSaveChanges(presented, once, state);
    Require(once.size() == stored.size(), "the stored save changed its size");
    Bytes twice = once;
    port_CartlinkDecodeSaveChanges(presented, twice, state);
    Require(twice == once, "a second fold-back of the same image changed the save");
    Require(state.presentedCopy == kept.presentedCopy && state.splitCounts == kept.splitCounts &&
                state.recordOrigins == kept.recordOrigins && state.mailOrigins == kept.mailOrigins,
            "a fold-back changed the translation state");
}

void CheckGen2(KorvaneFuzz::Input& input, int kind) {
    Bytes stored = Gen2TemplateSave(kind, input.Byte()).Bytes();
    Patch(input, stored, input.Byte());

    Gen2TranslationState state;
    Bytes presented;
    port_CartlinkBuildBoxList(kind, stored, presented, state);
    Require(presented.size() == 0x8000, "the presented image is not 32 KiB");
    Bytes unchanged = stored;
    port_CartlinkDecodeSaveChanges(presented, unchanged, state);
    Require(unchanged == stored, "an unchanged image changed the stored save");

    Patch(input, presented, SIZE_MAX);
    CheckGen2Decode(presented, stored, state);
    port_CartlinkDecodeSaveChanges(presented, stored, state);

    Gen2TranslationState rebuiltState;
    Bytes rebuilt;
    port_CartlinkBuildBoxList(kind, stored, rebuilt, rebuiltState);
    Bytes again = stored;
    port_CartlinkDecodeSaveChanges(rebuilt, again, rebuiltState);
    Require(again == stored, "an unchanged image of a folded-back save changed it");
}

std::string Seed(std::initializer_list<std::uint8_t> head, const Bytes& rest = {}) {
    std::string bytes(head.begin(), head.end());
    bytes.append(rest.begin(), rest.end());
    return bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("kana", Seed({0}, {0x86, 0xAD, 0x7F, 0xAC, 0x90, 0xAD, 0x9B, 0xEB, 0xE3, 0x4E, 0xDF, 0xB6, 0xF7,
                                 0x50}));
    seeds.Add("western", Seed({2}, {0x81, 0xA0, 0xE3, 0xE6, 0xE7, 0xE8, 0xF2, 0xE9, 0x4E, 0xEF, 0xF5, 0xFF}));
    seeds.Add("korean",
              Seed({4}, {0x01, 0x01, 0x0A, 0xFE, 0x0B, 0x00, 0x0B, 0x6A, 0x80, 0xF1, 0xF3, 0x4E, 0x01}));
    seeds.Add("hangul-pairs",
              Seed({6}, {0x2B, 0x9D, 0x00, 0x04, 0x01, 0x2C, 0x10, 0x0B, 0x00, 0x00, 0x15, 0x17}));
    seeds.Add("save-plain", Seed({1, 0x00, 0}));
    seeds.Add("save-boxes", Seed({1, 0x07, 0}));
    seeds.Add("save-overflow", Seed({1, 0x4A, 0}));
    seeds.Add("save-species-names", Seed({1, 0xC3, 0}));
    seeds.Add("save-selected-beyond", Seed({1, 0x3D, 0}));
    // Counts beyond the capacity in the party and the selected box.
    seeds.Add("save-bad-counts", Seed({1, 0x01, 2, 0x2E, 0xD5, 1, 7, 0x30, 0x2D, 1, 31}));
    // The game empties a presented box, moves a record and renames the player.
    seeds.Add("save-game-edits", Seed({1, 0x05, 0, 0x40, 0x00, 1, 0, 0x25, 0x98, 4, 0x8D, 0x80, 0x8C, 0x88,
                                       0x28, 0x4C, 1, 0x89}));
    // Second generation: 3 Japanese Aurix/Argolin, 7 Korean, 11 Japanese Quartzel.
    for (const auto& [name, kind] :
         {std::pair{"japanese", 3}, std::pair{"korean", 7}, std::pair{"quartzel", 11}}) {
        const std::uint8_t k = static_cast<std::uint8_t>(kind);
        seeds.Add(std::string("gen2-") + name + "-plain", Seed({k, 0x06, 0}));
        seeds.Add(std::string("gen2-") + name + "-full-names", Seed({k, 0x87, 0}));
        seeds.Add(std::string("gen2-") + name + "-backup", Seed({k, 0xA1, 0}));
        seeds.Add(std::string("gen2-") + name + "-both-damaged", Seed({k, 0x61, 0}));
        // The game empties presented box 2, renames box 5 "BOX5", changes the length and a mail.
        seeds.Add(std::string("gen2-") + name + "-game-edits",
                  Seed({k,    0x81, 0,    0x48, 0xA0, 1, 0, 0x27, 0x4B, 5, 0x81, 0x8E, 0x97,
                        0xFB, 0x50, 0x2B, 0x9B, 2,    5, 7, 0x06, 0x00, 3, 0x87, 0x84, 0x8B}));
    }
    // The game fills BOX9-2 and the current box number points at an overflow box.
    seeds.Add("gen2-japanese-overflow", Seed({3, 0x01, 0, 0x79, 0xE0, 1, 20, 0x27, 0x24, 1, 12}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool sNamesInstalled = [] {
        Port::SetCartlinkGen1SpeciesNamesForTests(&kNames);
        Port::SetCartlinkGen2SpeciesNamesForTests(&kGen2Names);
        return true;
    }();
    (void)sNamesInstalled;
    if (size == 0) {
        return 0;
    }
    // The registry keeps every record presented in a run; here each input starts afresh.
    port_CartlinkClearOrigins();
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    if ((mode & 1) == 0) {
        const std::string_view rest = input.Rest();
        CheckTexts(Bytes(rest.begin(), rest.end()));
    } else if ((mode & 2) == 0) {
        CheckSave(input);
    } else {
        CheckGen2(input, mode / 4 % 3 + 1);
    }
    return 0;
}
