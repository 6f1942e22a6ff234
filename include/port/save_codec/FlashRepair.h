#pragma once

// The two copies of every record of the flash save: their footer states, the copy to trust, a
// repair that makes both copies agree, and resealing damaged footers. The bank tails are never
// touched. Images must be kFlashImageSize bytes.

#include "port/save_codec/Document.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Values.h"

#include <string>
#include <string_view>
#include <vector>

namespace velodra_save {

struct FlashHealthEntry {
    velodra_save::Document path;
    std::string primary; // "valid", "pending" or "invalid"
    std::string backup;
    std::string choice; // "primary", "backup" or "reset"
};

struct FlashSealEntry {
    velodra_save::Document path;
    std::string copy; // "primary" or "backup"
};

Bytes ReadRecordCopy(const Bytes& image, const FlashRecord& record, bool backup);
void WriteRecordCopies(Bytes& image, const FlashRecord& record, const Bytes& bytes);

// The valid primary, else the valid backup, else "reset"; a pending copy is never chosen.
std::string_view ChooseFlashCopy(const Bytes& image, const FlashRecord& record);
std::vector<FlashHealthEntry> FlashHealth(const Bytes& image);

// Writes the chosen copy (or the blank record) into both copies of every record and returns the
// paths of the records whose bytes changed, in layout order.
std::vector<velodra_save::Document> RepairFlash(Bytes& image);
// Reseals every invalid copy (and every pending one with includePending) over its bytes as they
// stand; one entry per copy sealed, primary before backup.
std::vector<FlashSealEntry> SealFlashFooters(Bytes& image, bool includePending);

// RepairFlash and SealFlashFooters refuse, with "not a flash save of the game: N of 88 records
// readable; nothing was changed", an image in which fewer than half of the records have a copy
// that is valid, pending or erased (all 0xFF): such an image is something else, and a repair would
// turn it into a blank save. An erased image passes.
std::size_t RecognisedFlashRecords(const Bytes& image);

} // namespace velodra_save
