// The flash save's table of records, its footers and its blank state. Sections:
//   the layout
//   footers
//   blank records and images
#include "port/save_codec/FlashLayout.h"

#include "FlashDetail.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// Four characters without a closing zero, so they are compared and copied with an explicit length
// of 4, never as a string.
constexpr char kValidMagic[4] = {'3', 'P', '0', 'v'};
constexpr char kPendingMagic[4] = {'X', 'X', 'X', 'X'};
// Room for ten team records of 384 bytes; four such pages are laid out per bank.
constexpr std::size_t kTeamPageSize = 3840;
// Exactly where the two records before it end: 416 bytes of "continue" plus 96 of "progress".
constexpr std::size_t kItemListsAt = 512;
constexpr std::uint8_t kUsedBit = 1;
// Written as the first byte of a name field to make that name empty.
constexpr std::uint8_t kEmptyText = 0x50;

// Adds up all bytes but the last two, which hold the sum itself. The four marker bytes are
// included, so they must be in place before the sum is taken.
std::uint16_t SumBytes(const std::uint8_t* bytes, std::size_t size) {
    // Sizes of 2 or less sum nothing; a plain subtraction would wrap around to a huge length.
    const std::size_t summed = size > 2 ? size - 2 : 0;
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // In blocks of a fixed length, which the compiler sums many bytes at a time.
    constexpr std::size_t kBlock = 64;
    for (; i + kBlock <= summed; i += kBlock) {
        std::uint32_t block = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            block += bytes[i + k];
        }
        sum += block;
    }
    // Takes the bytes left after the blocks: a 384-byte record sums 382, five blocks of 64 and
    // then 62 one by one.
    for (; i < summed; ++i) {
        sum += bytes[i];
    }
    // Keeps the low 16 bits, so the checksum is the sum modulo 65536.
    return static_cast<std::uint16_t>(sum);
}

// ---- the layout ----

std::vector<FlashRecord> MakeLayout() {
    const FlashRecordTypes& types = FlashTypes();
    std::vector<FlashRecord> layout;
    layout.reserve(kFlashRecordCount);
    const auto add = [&layout](json path, const FlashRecordType& type, std::size_t bank, std::size_t offset) {
        layout.push_back(FlashRecord{std::move(path), &type, bank, offset});
    };
    const auto teams = [&](std::size_t mode) {
        for (std::size_t slot = 0; slot < kFlashTeamSlots; ++slot) {
            // Four modes share a bank. Mode 5, slot 2 goes to bank 1 at 3840 + 2 * 384 = 4608.
            add(json::array({"teams", mode, slot}), types.team, mode / 4,
                kTeamPageSize * (mode % 4) + types.team.size * slot);
        }
    };
    for (std::size_t mode = 0; mode < kFlashTeamModes; ++mode) {
        teams(mode);
    }
    // Box 0 stands apart from the others, behind two team pages at 7680 in bank 1. Mail follows at
    // 8920 and the mail slots at 11278.
    add(json::array({"boxes", 0}), types.box, 1, 2 * kTeamPageSize);
    add(json::array({"mail"}), types.mail, 1, 2 * kTeamPageSize + types.box.size);
    add(json::array({"mail_slots"}), types.mailSlots, 1,
        2 * kTeamPageSize + types.box.size + types.mail.size);
    for (std::size_t box = 1; box < kFlashBoxCount; ++box) {
        // Bank 2 starts with box 1, hence the minus one: box 3 is at 2 * 1240 = 2480.
        add(json::array({"boxes", box}), types.box, 2, types.box.size * (box - 1));
    }
    add(json::array({"continue"}), types.continueRecord, 3, 0);
    add(json::array({"progress"}), types.progress, 3, types.continueRecord.size);
    for (std::size_t list = 0; list < kFlashItemListCount; ++list) {
        add(json::array({"item_boxes", list}), types.itemBox, 3, kItemListsAt + types.itemBox.size * list);
    }
    // The rest of bank 3 follows without gaps.
    std::size_t at = kItemListsAt + kFlashItemListCount * types.itemBox.size;
    // The order of this table is the order in the bank. Moving or inserting an entry shifts the
    // offset of every record after it.
    const std::pair<const char*, const FlashRecordType*> rest[] = {
        {"academy", &types.academy},        {"rules", &types.rules},
        {"matches", &types.matches},        {"match", &types.match},
        {"named_teams", &types.namedTeams}, {"gift_list_a", &types.giftListA},
        {"gift_list_b", &types.giftListB},  {"gift_flags", &types.giftFlags},
    };
    for (const auto& [name, type] : rest) {
        add(json::array({name}), *type, 3, at);
        at += type->size;
    }
    return layout;
}

} // namespace

// Built on the first call and never freed, so references to records, such as those FindFlashRecord
// returns, stay valid even during program exit.
const std::vector<FlashRecord>& FlashLayout() {
    static const std::vector<FlashRecord>* const layout = new std::vector<FlashRecord>(MakeLayout());
    return *layout;
}

// Joins the steps with slashes for messages: ["boxes", 3] becomes "boxes/3".
std::string FlashRecordPath(const FlashRecord& record) {
    std::string text;
    for (const json& element : record.path) {
        if (!text.empty()) {
            text += '/';
        }
        text +=
            element.is_string() ? element.get<std::string>() : std::to_string(element.get<std::int64_t>());
    }
    return text;
}

std::size_t FlashRecordSize(const FlashRecord& record) {
    return record.type->size;
}

// ---- footers ----

std::string_view FooterState(const std::uint8_t* bytes, std::size_t size) {
    // Keeps the reads at the end of the record from starting before its first byte.
    if (size < kFlashFooterSize) {
        return "invalid";
    }
    // The checksum is stored low byte first.
    const std::uint16_t stored = static_cast<std::uint16_t>(bytes[size - 2] | bytes[size - 1] << 8);
    const std::uint16_t sum = SumBytes(bytes, size);
    const std::uint8_t* magic = bytes + size - kFlashFooterSize;
    if (std::memcmp(magic, kValidMagic, 4) == 0 && stored == sum) {
        return "valid";
    }
    // A pending footer holds the sum with its low byte inverted: 0x1234 is stored as 0x12CB. The
    // marker and this form must both fit.
    if (std::memcmp(magic, kPendingMagic, 4) == 0 && (stored ^ sum) == 0x00FF) {
        return "pending";
    }
    return "invalid";
}

void WriteFlashFooter(std::uint8_t* bytes, std::size_t size, bool valid) {
    // The marker goes in first because SumBytes counts it. The size must be at least
    // kFlashFooterSize.
    std::memcpy(bytes + size - kFlashFooterSize, valid ? kValidMagic : kPendingMagic, 4);
    const std::uint16_t sum = static_cast<std::uint16_t>(SumBytes(bytes, size) ^ (valid ? 0 : 0x00FF));
    bytes[size - 2] = static_cast<std::uint8_t>(sum);
    bytes[size - 1] = static_cast<std::uint8_t>(sum >> 8);
}

// ---- blank records and images ----

Bytes BlankRecord(const FlashRecordType& type) {
    Bytes bytes(type.size, 0);
    // The numbers are the kinds given in FlashTypes(), and the offsets below follow the field
    // offsets of the matching bodies.
    switch (type.kind) {
    case 16: // team slot: an empty name, not in use
    case 18: // item list
        bytes[4] = kEmptyText;
        break;
    case 17: // box: empty header and box names, in use
        bytes[0] = kUsedBit;
        bytes[4] = kEmptyText;
        bytes[16] = kEmptyText;
        break;
    case 19: // academy: the three extras' defaults
        bytes[0] = kUsedBit;
        bytes[72] = 25;
        bytes[73] = 15;
        bytes[74] = 5;
        break;
    case 20: // progress: announcer on, progress bits 23..28
        bytes[0] = kUsedBit;
        bytes[5] = 1;
        // Bytes 12 to 15 form one little-endian number: 0x80 in byte 14 is bit 23 and 0x1F in byte
        // 15 is bits 24 to 28, together 0x1F800000.
        bytes[14] = 0x80;
        bytes[15] = 0x1F;
        break;
    case 21: // continue: nothing to continue
        bytes[0] = kUsedBit;
        // Sets the session's mode code to 0xFFFF; the monster count stays zero.
        bytes[2] = 0xFF;
        bytes[3] = 0xFF;
        break;
    case 27: // named teams: each team's name empty
        bytes[0] = kUsedBit;
        for (std::size_t k = 0; k < 8; ++k) {
            bytes[4 + 376 * k] = kEmptyText;
        }
        break;
    case 28: // gift list A: each name empty
        bytes[0] = kUsedBit;
        for (std::size_t k = 0; k < 50; ++k) {
            // The entries start at byte 2, are 20 bytes long and have their name at 8, so the
            // first name is at 10 and the next at 30.
            bytes[10 + 20 * k] = kEmptyText;
        }
        break;
    case 29: // gift list B
        bytes[0] = kUsedBit;
        for (std::size_t k = 0; k < 100; ++k) {
            // Here an entry is 16 bytes with its name at 4, which puts the first at 2 + 4 = 6.
            bytes[6 + 16 * k] = kEmptyText;
        }
        break;
    default: // mail, mail slots, rules, matches, match, gift flags: zeros, in use
        bytes[0] = kUsedBit;
        break;
    }
    // Last, because the checksum covers every byte set above.
    WriteFlashFooter(bytes.data(), bytes.size(), true);
    return bytes;
}

Bytes NewFlashImage() {
    Bytes image(kFlashImageSize, 0xFF);
    // Both copies get the same bytes, so decoding a new image yields no "_backup" members.
    for (const FlashRecord& record : FlashLayout()) {
        const Bytes blank = BlankRecord(*record.type);
        std::copy(blank.begin(), blank.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(record.PrimaryAt()));
        std::copy(blank.begin(), blank.end(), image.begin() + static_cast<std::ptrdiff_t>(record.BackupAt()));
    }
    return image;
}

} // namespace velodra_save
