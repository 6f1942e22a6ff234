// Second-generation handheld saves. Mode byte 0 or 1 (party or box): the rest is a monster list,
// which must decode and, through the document's JSON text, encode back with every record and every
// name through its terminator unchanged, only the species list made to agree with the records.
// Mode 2 or 3: the rest is a JSON array of monsters, which the list encoder may refuse only with the
// codec's or the standard exceptions; a list it writes must be its own decode's encoding again.
// Mode 4: the rest is a monster form for the edit check; a monster it completes and the encoder
// stores must hold the stats the check showed.
#include "FuzzSeeds.h"

#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonEdit.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/Values.h"

#include "support/Gen2Lists.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

using nlohmann::json;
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

void CheckEdit(std::string_view text) {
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

std::vector<std::uint8_t> Bytes11(std::initializer_list<std::uint8_t> bytes, std::uint8_t pad) {
    std::vector<std::uint8_t> name(bytes);
    name.resize(kGen2NameLength, pad);
    return name;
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
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte() % 5;
    if (mode < 2) {
        CheckList(LayoutOf(mode), input.Take(LayoutOf(mode).totalSize));
    } else if (mode < 4) {
        CheckMonsters(LayoutOf(mode), input.Rest());
    } else {
        CheckEdit(input.Rest());
    }
    return 0;
}
