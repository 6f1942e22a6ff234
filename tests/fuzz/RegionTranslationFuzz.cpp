// The region translation of Japanese and Korean handheld saves, on saves and texts from users.
//
// Even first byte: the rest is handheld text for every conversion of both text modules; nothing
// may read past it, and what comes back keeps to its size (name fields of 11 or 6 bytes, at most
// the codes asked for).
//
// Odd first byte: a synthetic Japanese first-generation save (byte 1 picks its shape) with patches
// put on it (byte 2 counts them: offset high, low, length, bytes), then the presented image is
// built and folded back unchanged, which must change nothing the next build shows; the rest of the
// input patches the presented image as a game's write would, and that is folded back too, after
// which the same must hold again.
#include "FuzzSeeds.h"

#include "port/cartlink/Gen1Translation.h"
#include "port/cartlink/HandheldText.h"
#include "port/cartlink/KoreanText.h"
#include "port/cartlink/RecordOrigins.h"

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
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool sNamesInstalled = [] {
        Port::SetCartlinkGen1SpeciesNamesForTests(&kNames);
        return true;
    }();
    (void)sNamesInstalled;
    if (size == 0) {
        return 0;
    }
    // The registry keeps every record presented in a run; here each input starts afresh.
    port_CartlinkClearOrigins();
    KorvaneFuzz::Input input(data, size);
    if ((input.Byte() & 1) == 0) {
        const std::string_view rest = input.Rest();
        CheckTexts(Bytes(rest.begin(), rest.end()));
    } else {
        CheckSave(input);
    }
    return 0;
}
