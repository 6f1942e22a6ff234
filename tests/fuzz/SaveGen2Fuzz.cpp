// Second-generation handheld saves. Mode byte 0 or 1 (party or box): the rest is a monster list,
// which must decode and, through the document's JSON text, encode back with every record and every
// name through its terminator unchanged, only the species list made to agree with the records.
// Mode 2 or 3: the rest is a JSON array of monsters, which the list encoder may refuse only with the
// codec's or the standard exceptions; a list it writes must be its own decode's encoding again.
// Mode 4: the rest is a monster form for the edit check; a monster it completes and the encoder
// stores must hold the stats the check showed.
// Mode 5: a whole save; the next byte picks the layout and which check bytes hold (and whether the
// checksum is right), the rest is laid over the main area with the box in use and both box banks. It
// must decode, and its document, through JSON text, must encode back with only the checksum and the
// backup rewritten. Mode 6: the next byte picks the layout and a member of a full save's document,
// the rest as JSON replaces it; the encoder may refuse it only with the codec's or the standard
// exceptions, and a save it writes must decode with its checksum and backup right. Mode 7: the rest
// is a cartridge file, whose edition must be one its header names.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonEdit.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/Gen2Save.h"
#include "port/save_codec/Values.h"

#include "support/Gen2Lists.h"
#include "support/Gen2Saves.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

[[noreturn]] void Fail(const char* what, const Bytes& bytes) {
    std::fprintf(stderr, "%s: %s\n", what, velodra_save::ToHex(bytes.data(), bytes.size()).c_str());
    std::abort();
}

const Gen2ListLayout& LayoutOf(std::uint8_t mode) {
    return (mode & 1) == 0 ? kGen2PartyLayout : kGen2BoxLayout;
}

// What an unchanged list encodes to: the same bytes with the species list following the records
// (0xFD kept for eggs) and 0xFF behind it; a count above the capacity decoded to no monsters.
Bytes Expected(const Gen2ListLayout& layout, Bytes list) {
    const std::size_t count = list[0];
    if (count > layout.capacity) {
        list[0] = 0;
        list[1] = kGen2ListEnd;
        return list;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (list[1 + i] != kGen2EggMark) {
            list[1 + i] = list[layout.recordsOffset + i * layout.recordSize];
        }
    }
    list[1 + count] = kGen2ListEnd;
    return list;
}

void CheckList(const Gen2ListLayout& layout, std::string_view bytes) {
    Bytes list(bytes.begin(), bytes.end());
    list.resize(layout.totalSize, 0x50);
    const std::string document = DecodeGen2MonList(layout, list).dump();
    Bytes out = list;
    try {
        EncodeGen2MonList(layout, out, json::parse(document));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("a decoded list does not encode", list);
    }
    if (out != Expected(layout, list)) {
        Fail("a list changed", list);
    }
}

json ParsedOrNull(std::string_view text) {
    return json::parse(text.begin(), text.end(), nullptr, false);
}

void CheckMonsters(const Gen2ListLayout& layout, std::string_view text) {
    const json monsters = ParsedOrNull(text);
    if (monsters.is_discarded()) {
        return;
    }
    Bytes list(layout.totalSize, 0);
    try {
        EncodeGen2MonList(layout, list, monsters);
    } catch (const std::exception&) {
        return;
    }
    Bytes again = list;
    EncodeGen2MonList(layout, again, json::parse(DecodeGen2MonList(layout, list).dump()));
    if (again != list) {
        Fail("a written list does not come back", list);
    }
}

void CheckMonEdit(std::string_view text) {
    const json form = ParsedOrNull(text);
    if (form.is_discarded()) {
        return;
    }
    json mon;
    try {
        mon = velodra_save::ValidateGen2MonEdit(form).at("mon");
    } catch (const std::exception&) {
        return;
    }
    Bytes list(kGen2PartyLayout.totalSize, 0);
    try {
        EncodeGen2MonList(kGen2PartyLayout, list, json::array({mon}));
    } catch (const std::exception&) {
        // Names the check only measures (a "raw" kept as it stands) may still be refused here.
        return;
    }
    const json stored = DecodeGen2MonList(kGen2PartyLayout, list).at(0);
    if (stored.at("hp") != mon.at("hp") || stored.at("level") != mon.at("level")) {
        Fail("an edited monster was stored with other stats", list);
    }
    const std::uint8_t* record = list.data() + kGen2PartyLayout.recordsOffset;
    const char* keys[] = {"hp", "atk", "def", "spd", "sat", "sdf"};
    for (std::size_t k = 0; k < 6; ++k) {
        const int value = record[36 + 2 * k] << 8 | record[37 + 2 * k];
        if (mon.at("_info").at("stats").at(keys[k]) != value) {
            Fail("an edited monster was stored with other stats", list);
        }
    }
}

// ---- whole saves ----

// Where the image mode's bytes go, in input order: the main area and the areas of the box in use of
// both layouts, then the two banks of seven boxes.
constexpr std::array<std::pair<std::size_t, std::size_t>, 3> kRegions = {{
    {0x2009, 0x31BA - 0x2009},
    {0x4000, 7 * 0x450},
    {0x6000, 7 * 0x450},
}};

// Mode byte flags of the image mode.
constexpr std::uint8_t kQuartzel = 1;
constexpr std::uint8_t kMainChecks = 2;
constexpr std::uint8_t kBackupChecks = 4;
constexpr std::uint8_t kSealed = 8;

json DecodeSaveOrFail(const Bytes& image, bool quartzel) {
    try {
        return DecodeGen2Save(Gen2Save(image, quartzel));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("a save does not decode", image);
    }
}

// The bytes a reseal may write.
bool OnlyResealed(const Bytes& before, const Bytes& after, const Gen2Layout& layout, bool backup) {
    for (std::size_t at = 0; at < before.size(); ++at) {
        if (before[at] == after[at] || at == layout.checksum || at == layout.checksum + 1) {
            continue;
        }
        bool inBackup = backup && (at == layout.backupChecksum || at == layout.backupChecksum + 1);
        for (const Gen2BackupSegment& segment : layout.backup) {
            inBackup = inBackup || (backup && at >= segment.destination &&
                                    at < segment.destination + segment.end - segment.source);
        }
        if (!inBackup) {
            return false;
        }
    }
    return true;
}

bool BackupSealed(const Bytes& image, const Gen2Layout& layout) {
    for (const Gen2BackupSegment& segment : layout.backup) {
        if (!std::equal(image.begin() + static_cast<std::ptrdiff_t>(segment.source),
                        image.begin() + static_cast<std::ptrdiff_t>(segment.end),
                        image.begin() + static_cast<std::ptrdiff_t>(segment.destination))) {
            return false;
        }
    }
    return image[layout.backupChecksum] == image[layout.checksum] &&
           image[layout.backupChecksum + 1] == image[layout.checksum + 1];
}

void CheckSave(std::uint8_t flags, std::string_view bytes) {
    const bool quartzel = (flags & kQuartzel) != 0;
    Bytes image(KorvaneTest::kGen2SaveBytes, 0);
    std::size_t at = 0;
    for (const auto& [offset, size] : kRegions) {
        const std::size_t n = std::min(size, bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n,
                    image.begin() + static_cast<std::ptrdiff_t>(offset));
        at += n;
    }
    const Gen2Layout& layout = quartzel ? kGen2QuartzelLayout : kGen2AurixArgolinLayout;
    if ((flags & kMainChecks) != 0) {
        image[kGen2MainCheck] = kGen2CheckByte1;
        image[layout.checksum + 2] = kGen2CheckByte2;
    }
    if ((flags & kBackupChecks) != 0) {
        image[layout.backupCheck1] = kGen2CheckByte1;
        image[layout.backupCheck2] = kGen2CheckByte2;
    }
    if ((flags & kSealed) != 0) {
        const auto sum = KorvaneTest::Gen2SaveBuilder::Sum(image, kGen2MainStart, layout.mainEnd);
        image[layout.checksum] = static_cast<std::uint8_t>(sum);
        image[layout.checksum + 1] = static_cast<std::uint8_t>(sum >> 8);
    }
    const json document = json::parse(DecodeSaveOrFail(image, quartzel).dump());
    Gen2Save save(image, quartzel);
    const bool backup = save.BackupExists();
    try {
        save.ApplyEdit(document, document);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("an unedited save does not encode", image);
    }
    if (!OnlyResealed(image, save.Image(), layout, backup) ||
        (((flags & kMainChecks) != 0) != save.ChecksumValid()) ||
        (backup && !BackupSealed(save.Image(), layout))) {
        Fail("an unedited save changed", image);
    }
}

const Bytes& FullImage(bool quartzel) {
    static const std::array<Bytes, 2> images = {KorvaneTest::FullGen2Save(false),
                                                KorvaneTest::FullGen2Save(true)};
    return images[quartzel ? 1 : 0];
}

const json& FullDocument(bool quartzel) {
    static const std::array<json, 2> documents = {DecodeGen2Save(Gen2Save(FullImage(false), false)),
                                                  DecodeGen2Save(Gen2Save(FullImage(true), true))};
    return documents[quartzel ? 1 : 0];
}

// The members an edit may replace.
constexpr const char* kMembers[] = {
    "/trainer/name",
    "/trainer/rival",
    "/trainer/id",
    "/trainer/money",
    "/trainer/badges",
    "/zantdex/owned",
    "/zantdex/seen",
    "/bag",
    "/key_items",
    "/balls",
    "/pc_items",
    "/tmhm",
    "/tmhm/3",
    "/party",
    "/party/0",
    "/party/1/nickname",
    "/party/2/level",
    "/boxes",
    "/boxes/3",
    "/boxes/4",
    "/boxes/3/5",
    "/boxes/13/19/ot_name",
    "/boxes/1/2/moves",
    "/boxes/0/0/egg",
    "",
};

void CheckEdit(std::uint8_t choice, std::string_view text) {
    const json value = ParsedOrNull(text);
    if (value.is_discarded()) {
        return;
    }
    const bool quartzel = (choice & 1) != 0;
    const json& unedited = FullDocument(quartzel);
    json edited = unedited;
    edited[json::json_pointer(kMembers[(choice >> 1) % std::size(kMembers)])] = value;
    Gen2Save save(FullImage(quartzel), quartzel);
    try {
        save.ApplyEdit(unedited, edited);
    } catch (const std::exception&) {
        return;
    }
    const Gen2Layout& layout = save.Layout();
    if (!save.ChecksumValid() || !BackupSealed(save.Image(), layout)) {
        Fail("an edited save was written wrong", save.Image());
    }
    (void)DecodeSaveOrFail(save.Image(), quartzel);
}

// ---- cartridge editions ----

void CheckRom(std::string_view bytes) {
    static const std::string path = (KorvaneFuzz::ScratchFolder() / "cartridge.gbc").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string edition = Gen2RomEdition(path);
    if (edition.empty()) {
        return;
    }
    constexpr std::pair<const char*, const char*> kTitles[] = {
        {"quartzel", "ZT_QUARTZL"}, {"aurix", "ZANTREL_AXR"}, {"argolin", "ZANTREL_RZN"}};
    const std::string_view title = bytes.size() >= 0x143 ? bytes.substr(0x134, 15) : std::string_view();
    bool named = false;
    for (const auto& [kind, word] : kTitles) {
        named = named || (edition == kind && title.find(word) != std::string_view::npos);
    }
    if (!named || bytes.size() < 336 || bytes[0x14A] == 0 || bytes[0x142] == 'J' || bytes[0x142] == 'K') {
        Fail("a cartridge was given an edition its header does not name", Bytes(bytes.begin(), bytes.end()));
    }
}

std::vector<std::uint8_t> Bytes11(std::initializer_list<std::uint8_t> bytes, std::uint8_t pad) {
    std::vector<std::uint8_t> name(bytes);
    name.resize(kGen2NameLength, pad);
    return name;
}

std::string SaveSeed(std::uint8_t flags, const Bytes& image) {
    std::string seed = {'\x05', static_cast<char>(flags)};
    for (const auto& [offset, size] : kRegions) {
        seed.append(image.begin() + static_cast<std::ptrdiff_t>(offset),
                    image.begin() + static_cast<std::ptrdiff_t>(offset + size));
    }
    return seed;
}

// `member` indexes kMembers.
std::string EditSeed(bool quartzel, std::uint8_t member, const json& value) {
    return std::string{'\x06', static_cast<char>(member << 1 | (quartzel ? 1 : 0))} + value.dump();
}

std::string RomSeed(std::string_view title, char region, char destination, std::size_t size = 336) {
    std::string rom(336, '\0');
    rom.replace(0x134, title.size(), title);
    rom[0x142] = region;
    rom[0x14A] = destination;
    rom.resize(size);
    return "\x07" + rom;
}

std::string ListSeed(std::uint8_t mode, const Bytes& list) {
    std::string seed(1, static_cast<char>(mode));
    seed.append(list.begin(), list.end());
    return seed;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    using KorvaneTest::Gen2ListEntry;
    Bytes party(kGen2PartyRecordSize);
    for (std::size_t k = 0; k < party.size(); ++k) {
        party[k] = static_cast<std::uint8_t>(k * 37 + 5);
    }
    party[0] = 25;
    party[2] = 1;
    party[5] = 252;
    const Bytes box(party.begin(), party.begin() + kGen2BoxRecordSize);
    const auto abc = Bytes11({0x80, 0x81, 0x82, 0x50}, 0xEE);
    const auto full = Bytes11({}, 0x8B);
    const auto player = Bytes11({0x5D, 0x50}, 0x50);
    seeds.Add("list-party",
              ListSeed(0, KorvaneTest::MakeGen2List(kGen2PartyLayout,
                                                    {{party, abc, full}, {party, player, abc, true}}, 0x00)));
    seeds.Add("list-box",
              ListSeed(1, KorvaneTest::MakeGen2List(
                              kGen2BoxLayout, std::vector<Gen2ListEntry>(20, {box, abc, player}), 0xEE)));
    Bytes over = KorvaneTest::MakeGen2List(kGen2PartyLayout, {{party, abc, abc}}, 0x00);
    over[0] = 7;
    seeds.Add("list-over-capacity", ListSeed(0, over));
    seeds.Add("list-short", std::string("\x01\x02\x19\xfd", 4));

    const json plain = DecodeGen2MonList(
        kGen2PartyLayout, KorvaneTest::MakeGen2List(kGen2PartyLayout, {{party, abc, full}}, 0x00));
    json built = plain[0];
    built.erase("_raw");
    built["level"] = 70;
    seeds.Add("monsters-decoded", "\x02" + plain.dump());
    seeds.Add("monsters-in-box", "\x03" + plain.dump());
    seeds.Add("monsters-built", "\x02" + json::array({built, nullptr}).dump());
    seeds.Add("monsters-raw-name", "\x03" + json::array({{{"species", "mon 3"},
                                                          {"moves", {nullptr, {{"move", 1}, {"pp", 80}}}},
                                                          {"stat_exp", json::object()},
                                                          {"dvs", {{"atk", 20}}},
                                                          {"level", "x"},
                                                          {"nickname", {{"text", "ABC"}, {"raw", "808182"}}},
                                                          {"ot_name", "ZED"}}})
                                                .dump());
    seeds.Add("edit-minimal", "\x04" + json{{"species", 1}, {"level", 5}}.dump());
    seeds.Add("edit-full", "\x04" + json{{"species", "mon 9"},
                                         {"level", 250},
                                         {"dvs", {{"atk", 20}, {"spc", -3}}},
                                         {"stat_exp", {{"hp", 70000}}},
                                         {"moves", {{{"move", 2}, {"pp_up", 9}}, {{"move", "NONE"}}}},
                                         {"nickname", {{"raw", "8b8b"}}},
                                         {"ot_name", "ABCDEFG"}}
                                        .dump());

    seeds.Add("save-zeros-aurix", std::string("\x05\x00", 2));
    seeds.Add("save-zeros-quartzel", std::string("\x05\x01", 2));
    seeds.Add("save-full-aurix", SaveSeed(kMainChecks | kBackupChecks | kSealed, FullImage(false)));
    seeds.Add("save-full-quartzel",
              SaveSeed(kQuartzel | kMainChecks | kBackupChecks | kSealed, FullImage(true)));
    Bytes overSave = FullImage(false);
    overSave[0x288A] = 7;              // party count
    overSave[0x241F] = 21;             // bag count
    overSave[0x2724] = 14;             // box number
    overSave[0x4000 + 0x450 * 2] = 21; // box 2's count
    seeds.Add("save-over-capacity", SaveSeed(kMainChecks, overSave));

    const json& fullDocument = FullDocument(false);
    seeds.Add("edit-rival", EditSeed(false, 1, "ABCDEFG"));
    seeds.Add("edit-money", EditSeed(true, 3, 1234567));
    seeds.Add("edit-owned", EditSeed(false, 5, {0, 3, 152, 300}));
    seeds.Add("edit-key-items", EditSeed(true, 8, {{{"item", 0}}, {{"item", 300}}}));
    seeds.Add("edit-tmhm-short", EditSeed(false, 11, json::array({1, 2})));
    seeds.Add("edit-party-from-box", EditSeed(true, 13, fullDocument.at("boxes").at(0)));
    seeds.Add("edit-box-from-party", EditSeed(false, 18, fullDocument.at("party")));
    seeds.Add("edit-box-monster", EditSeed(false, 20, {{"species", 152}, {"level", 300}}));
    seeds.Add("edit-raw-name", EditSeed(true, 21, {{"text", "X"}, {"raw", "8081"}}));

    seeds.Add("rom-quartzel", RomSeed("ZT_QUARTZL", 'E', 1));
    seeds.Add("rom-aurix", RomSeed("ZANTREL_AXR", 'E', 1));
    seeds.Add("rom-argolin", RomSeed("ZANTREL_RZN", 'E', 1));
    seeds.Add("rom-japan", RomSeed("ZT_QUARTZL", 'J', 0));
    seeds.Add("rom-short", RomSeed("ZANTREL_AXR", 'E', 1, 335));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte() % 8;
    if (mode < 2) {
        CheckList(LayoutOf(mode), input.Take(LayoutOf(mode).totalSize));
    } else if (mode < 4) {
        CheckMonsters(LayoutOf(mode), input.Rest());
    } else if (mode == 4) {
        CheckMonEdit(input.Rest());
    } else if (mode == 5) {
        const std::uint8_t flags = input.Byte();
        CheckSave(flags, input.Rest());
    } else if (mode == 6) {
        const std::uint8_t choice = input.Byte();
        CheckEdit(choice, input.Rest());
    } else {
        CheckRom(input.Rest());
    }
    return 0;
}
