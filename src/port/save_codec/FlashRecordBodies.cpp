// The bodies of the game's flash records, kind by kind. Sections:
//   shared pieces (names, a null for an unused monster slot)
//   entries of the lists (mail, rules, named teams, gifts, item places)
//   the records' own structures
//   the record kinds
#include "FlashDetail.h"

#include "port/save_codec/LittleInt.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/RecordBodies.h"
#include "port/save_codec/SaveMonEntry.h"

#include "CodecDetail.h"

#include <memory>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// ---- shared pieces ----

CodecPtr Text(std::size_t length) {
    return std::make_shared<TextCodec>(length, true);
}

// The game's own text: a byte a character, ended by a zero byte.
CodecPtr GameText(std::size_t length) {
    return std::make_shared<TextCodec>(length, false);
}

CodecPtr Raw(std::size_t length) {
    return std::make_shared<RawCodec>(length);
}

CodecPtr ByteList(std::size_t length) {
    return std::make_shared<BytesCodec>(length);
}

// A monster slot of a fixed team: null when all its bytes are zero (the game never filled it).
class MonSlotCodec final : public Codec {
  public:
    MonSlotCodec() : Codec(zantrel::kSaveMonEntrySize) {}
    json Decode(const std::uint8_t* at) const override {
        return AllZero(at, Size()) ? json(nullptr) : zantrel::SaveMonEntry::Instance().Decode(at);
    }
    Bytes Encode(const json& value) const override {
        return value.is_null() ? Bytes(Size()) : zantrel::SaveMonEntry::Instance().Encode(value);
    }
};

// ---- entries of the lists ----

// 47 bytes: the message as the handheld cartridge stores it, the author, the language mark, the
// author's id (big-endian, as the handheld keeps it), the species and the mail item.
CodecPtr MailEntry() {
    return MakeStruct(47,
                      {{0, "message", Text(33)},
                       {33, "author", Text(8)},
                       {41, "language_mark", ByteList(2)},
                       {43, "author_id", U16Ptr()},
                       {45, "species", LeU8Ptr()},
                       {46, "item", LeU8Ptr()}},
                      true);
}

// 72 bytes of one of the player's own rule sets; its name is game text, kept raw.
CodecPtr RulesEntry() {
    return MakeStruct(72,
                      {{0, "min_level", LeU8Ptr()},
                       {1, "max_level", LeU8Ptr()},
                       {2, "level_sum_cap", LeU16Ptr()},
                       {4, "rule_flags", ByteList(6)},
                       {11, "type", LeU8Ptr()},
                       {20, "allowed_species", Raw(32)},
                       {52, "name", Raw(20)}},
                      true);
}

CodecPtr NamedTeamEntry() {
    return MakeStruct(376,
                      {{0, "name", Text(12)},
                       {12, "value", LeU16Ptr()},
                       {16, "entries", MakeArray(std::make_shared<MonSlotCodec>(), 6)}},
                      true);
}

CodecPtr GiftEntryA() {
    return MakeStruct(20,
                      {{0, "day", LeI16Ptr()},
                       {2, "visits", LeU16Ptr()},
                       {4, "trainer_id", LeU16Ptr()},
                       {8, "name", Text(12)}},
                      true);
}

CodecPtr GiftEntryB() {
    return MakeStruct(16, {{0, "day", LeI16Ptr()}, {2, "trainer_id", LeU16Ptr()}, {4, "name", Text(12)}},
                      true);
}

// One place of an item list: the item's number (in the numbering of the list) and how many.
CodecPtr ItemSlot() {
    return MakeStruct(2, {{0, "item", LeU8Ptr()}, {1, "quantity", LeU8Ptr()}}, false);
}

// ---- the records' own structures ----

CodecPtr Body(std::size_t size, std::vector<Field> fields) {
    return std::make_shared<StructBody>(size, MakeStruct(size, std::move(fields), false));
}

// The state of an interrupted battle series, as the match code writes it: mode code (0xFFFF when
// there is nothing to continue), room, the round (bit 0 set in Round 2), the next battle counted
// from 0, the continues the player holds, the battles of the room, the player's trainer id and
// name (game text, which ends at a zero byte) and the slots' cartridge trainer flags.
CodecPtr Session() {
    return MakeStruct(32,
                      {{0, "mode_code", LeU16Ptr()},
                       {2, "room", LeU16Ptr()},
                       {4, "round2", LeU8Ptr()},
                       {5, "row", LeU8Ptr()},
                       {6, "continues_left", LeU8Ptr()},
                       {7, "row_count", LeU8Ptr()},
                       {8, "trainer_id", LeU16Ptr()},
                       {10, "player_name", GameText(12)},
                       {22, "taking_part_mask", LeU8Ptr()}},
                      false);
}

// One round's entry of the progress record: castle rooms, the Tessarchy battles, the cups (Petit,
// Zant, Trial, Apex), the rival and the castle intros; its last 11 bytes have no meaning here.
CodecPtr RoundEntry() {
    return MakeStruct(24,
                      {{0, "castle_rooms_first", LeU16Ptr()},
                       {2, "castle_rooms_second", LeU16Ptr()},
                       {4, "zizar_evor", LeU16Ptr()},
                       {6, "cup_cleared", ByteList(4)},
                       {10, "rival_defeated", LeU8Ptr()},
                       {11, "rival_waiting", LeU8Ptr()},
                       {12, "castle_intros_seen", LeU8Ptr()}},
                      false);
}

CodecPtr ProgressBody() {
    return Body(90, {{0, "flags", LeU8Ptr()},
                     {4, "sound_output", LeU8Ptr()},
                     {5, "announcer", LeU8Ptr()},
                     {6, "round_flag", LeU8Ptr()},
                     {10, "title_picture", LeU8Ptr()},
                     {12, "free_battle_stages", LeU32Ptr()},
                     {20, "counters", ByteList(8)},
                     {28, "round_entries", MakeArray(RoundEntry(), 2)},
                     {76, "minigame_settings", ByteList(8)},
                     {84, "progress_pair", ByteList(2)}});
}

CodecPtr AcademyBody() {
    return Body(78, {{0, "flags", LeU8Ptr()},
                     {1, "state", LeU8Ptr()},
                     {2, "academy_bytes", ByteList(45)},
                     {47, "scores", ByteList(16)},
                     {63, "class_results", ByteList(9)},
                     {72, "extras", ByteList(3)},
                     {75, "level", LeU8Ptr()}});
}

// The monster entries stay raw at this level; the document turns the first "count" into monsters.
CodecPtr ContinueBody() {
    return Body(410, {{0, "flags", LeU8Ptr()},
                      {2, "session", Session()},
                      {34, "count", LeI16Ptr()},
                      {36, "zantrel", MakeArray(Raw(zantrel::kSaveMonEntrySize), kContinueEntries)}});
}

// A record that counts its entries in byte 1 and keeps a fixed array of them from `entriesAt`.
CodecPtr CountedBody(std::size_t size, std::size_t entriesAt, CodecPtr entry, std::size_t capacity) {
    return Body(size, {{0, "flags", LeU8Ptr()},
                       {1, "count", LeU8Ptr()},
                       {entriesAt, "entries", MakeArray(std::move(entry), capacity)}});
}

CodecPtr GiftFlagsBody() {
    return Body(
        74, {{0, "flags", LeU8Ptr()}, {4, "gift_flags_a", ByteList(34)}, {38, "gift_flags_b", ByteList(36)}});
}

FlashRecordType Type(std::string name, int kind, std::size_t size, CodecPtr body) {
    return FlashRecordType{std::move(name), kind, size, std::move(body)};
}

// ---- the record kinds ----

FlashRecordTypes MakeTypes() {
    using zantrel::SaveMonEntryPtr;
    const CodecPtr mail = MailEntry();
    return FlashRecordTypes{
        Type("team", 16, 384, std::make_shared<ListBody>(378, SaveMonEntryPtr(), 6, ListHeader::kName)),
        Type("box", 17, 1240,
             std::make_shared<ListBody>(1234, SaveMonEntryPtr(), 20, ListHeader::kNameAndBoxName)),
        Type("item_box", 18, 524, std::make_shared<ListBody>(518, ItemSlot(), 250, ListHeader::kName)),
        Type("academy", 19, 84, AcademyBody()),
        Type("progress", 20, 96, ProgressBody()),
        Type("continue", 21, 416, ContinueBody()),
        Type("mail", 22, 2358, CountedBody(2352, 2, mail, 50)),
        Type("mail_slots", 23, 1418, FlaggedArrayBody(1412, mail, 30)),
        Type("rules", 24, 592, CountedBody(586, 4, RulesEntry(), 8)),
        Type("matches", 25, 6928, CountedBody(6922, 8, Raw(1152), 6)),
        Type("match", 26, 1168, CountedBody(1162, 8, Raw(1152), 1)),
        Type("named_teams", 27, 3024, CountedBody(3018, 4, NamedTeamEntry(), 8)),
        Type("gift_list_a", 28, 1008, FlaggedArrayBody(1002, GiftEntryA(), 50)),
        Type("gift_list_b", 29, 1608, FlaggedArrayBody(1602, GiftEntryB(), 100)),
        Type("gift_flags", 30, 80, GiftFlagsBody()),
    };
}

} // namespace

const FlashRecordTypes& FlashTypes() {
    static const FlashRecordTypes* const types = new FlashRecordTypes(MakeTypes());
    return *types;
}

} // namespace velodra_save
