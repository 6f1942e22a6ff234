#pragma once

// The game's 128 KiB flash save as a fixed table of records. Four banks of 16 KiB hold the records
// one after another from offset 0; the bytes behind a bank's last record are its tail. The second
// half of the image mirrors the first: every record has a primary copy and a backup copy 65,536
// bytes further on. Each record ends in a six-byte footer: "3P0v" and the sum of the bytes before
// the checksum for a sealed record, "XXXX" and that sum XOR 0x00FF for one the game set aside
// (pending), the sum stored low byte first.
//
// The table follows the game's record kinds, in image order: 60 team slots (six battle modes of
// ten), the first box, the mail and mail-slot records, boxes 1..13, then the continue, progress,
// two item lists, academy, rules, matches, match, named-team, two gift lists and gift-flag records.

#include "port/save_codec/Codec.h"
#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velodra_save {

inline constexpr std::size_t kFlashImageSize = 131072;
inline constexpr std::size_t kFlashBankSize = 16384;
inline constexpr std::size_t kFlashBankCount = 4;
inline constexpr std::size_t kFlashBackupOffset = 65536;
inline constexpr std::size_t kFlashFooterSize = 6;
inline constexpr std::size_t kFlashRecordCount = 88;
inline constexpr std::size_t kFlashTeamModes = 6;
inline constexpr std::size_t kFlashTeamSlots = 10;
inline constexpr std::size_t kFlashBoxCount = 14;
inline constexpr std::size_t kFlashItemListCount = 2;
// Where each bank's tail begins.
inline constexpr std::array<std::size_t, kFlashBankCount> kFlashTailStart = {15360, 12696, 16120, 16052};

// One kind of record, shared by every layout entry of that kind.
struct FlashRecordType {
    std::string name; // "team", "box", "item_box", "academy", "progress", "continue", ...
    int kind;         // the game's record kind, 16..30
    std::size_t size; // footer included
    CodecPtr body;    // the first size - 6 bytes
};

// One entry of the layout.
struct FlashRecord {
    velodra_save::Document path; // where the value lives in the document, for example ["teams", 2, 7]
    const FlashRecordType* type;
    std::size_t bank;
    std::size_t offset; // in the bank

    std::size_t PrimaryAt() const { return bank * kFlashBankSize + offset; }
    std::size_t BackupAt() const { return kFlashBackupOffset + PrimaryAt(); }
};

// The 88 entries in image order, built on the first call and kept to the end; safe from any thread.
const std::vector<FlashRecord>& FlashLayout();

// The path joined with "/": teams/0/3, boxes/13, progress.
std::string FlashRecordPath(const FlashRecord& record);

// "valid", "pending" or "invalid" for exactly one record copy's bytes.
std::string_view FooterState(const std::uint8_t* bytes, std::size_t size);
inline std::string_view FooterState(const Bytes& bytes) {
    return FooterState(bytes.data(), bytes.size());
}

std::size_t FlashRecordSize(const FlashRecord& record);

// The footer over a copy's bytes: "3P0v" and the sum, or "XXXX" and the sum XOR 0x00FF.
void WriteFlashFooter(std::uint8_t* bytes, std::size_t size, bool valid);

// The game's empty record of a kind, sealed. A box gets an empty box name: its default name is game
// text the codec cannot make.
Bytes BlankRecord(const FlashRecordType& type);

// 0xFF everywhere, every record blank in both copies.
Bytes NewFlashImage();

} // namespace velodra_save
