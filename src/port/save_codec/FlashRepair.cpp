/*
 * Reads and mends a flash image in which each record is stored twice, as a primary and a backup
 * copy. A copy's footer state decides everything: it feeds the health listing, the choice of the
 * copy to keep and the decision to seal. Both functions that change many records first require
 * that at least half the records look familiar, so an unrelated file of the right size is refused
 * before a byte is written. Repair makes both copies equal, while sealing handles each copy on its
 * own.
 */
#include "port/save_codec/FlashRepair.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/FlashDocument.h"

#include <algorithm>
#include <string>

namespace velodra_save {

namespace {

// Does no bounds check of its own, so CheckFlashSize must have accepted the image before this is
// reached.
const std::uint8_t* CopyAt(const Bytes& image, const FlashRecord& record, bool backup) {
    return image.data() + (backup ? record.BackupAt() : record.PrimaryAt());
}

std::string_view StateOf(const Bytes& image, const FlashRecord& record, bool backup) {
    return FooterState(CopyAt(image, record, backup), record.type->size);
}

bool Recognised(const Bytes& image, const FlashRecord& record, bool backup) {
    const std::uint8_t* copy = CopyAt(image, record, backup);
    // A copy filled with 0xFF is erased flash, which is normal for a record never written, so it
    // counts even when its footer is invalid.
    return StateOf(image, record, backup) != "invalid" ||
           std::all_of(copy, copy + record.type->size, [](std::uint8_t b) { return b == 0xFF; });
}

void CheckIsGameSave(const Bytes& image) {
    const std::size_t recognised = RecognisedFlashRecords(image);
    // Doubling the count avoids a rounded half: of 5 records, 2 are refused (4 < 5) and 3 pass.
    if (2 * recognised < kFlashRecordCount) {
        throw Error("not a flash save of the game: " + std::to_string(recognised) + " of " +
                    std::to_string(kFlashRecordCount) + " records readable; nothing was changed");
    }
}

} // namespace

Bytes ReadRecordCopy(const Bytes& image, const FlashRecord& record, bool backup) {
    CheckFlashSize(image);
    const std::uint8_t* copy = CopyAt(image, record, backup);
    return Bytes(copy, copy + record.type->size);
}

void WriteRecordCopies(Bytes& image, const FlashRecord& record, const Bytes& bytes) {
    CheckFlashSize(image);
    if (bytes.size() != record.type->size) {
        throw Error(FlashRecordPath(record) + " is " + std::to_string(record.type->size) + " bytes, got " +
                    std::to_string(bytes.size()));
    }
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(record.PrimaryAt()));
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(record.BackupAt()));
}

std::string_view ChooseFlashCopy(const Bytes& image, const FlashRecord& record) {
    CheckFlashSize(image);
    // The primary wins when both copies are valid, even if they differ. A pending copy does not
    // count as valid here.
    if (StateOf(image, record, false) == "valid") {
        return "primary";
    }
    if (StateOf(image, record, true) == "valid") {
        return "backup";
    }
    return "reset";
}

std::vector<FlashHealthEntry> FlashHealth(const Bytes& image) {
    CheckFlashSize(image);
    std::vector<FlashHealthEntry> health;
    health.reserve(kFlashRecordCount);
    for (const FlashRecord& record : FlashLayout()) {
        health.push_back({record.path, std::string(StateOf(image, record, false)),
                          std::string(StateOf(image, record, true)),
                          std::string(ChooseFlashCopy(image, record))});
    }
    return health;
}

std::size_t RecognisedFlashRecords(const Bytes& image) {
    CheckFlashSize(image);
    return static_cast<std::size_t>(
        std::count_if(FlashLayout().begin(), FlashLayout().end(), [&](const FlashRecord& r) {
            return Recognised(image, r, false) || Recognised(image, r, true);
        }));
}

std::vector<velodra_save::Document> RepairFlash(Bytes& image) {
    CheckIsGameSave(image);
    std::vector<velodra_save::Document> changed;
    for (const FlashRecord& record : FlashLayout()) {
        const std::string_view choice = ChooseFlashCopy(image, record);
        // The chosen bytes are a separate buffer, so overwriting both copies below cannot disturb
        // them.
        const Bytes chosen =
            choice == "reset" ? BlankRecord(*record.type) : ReadRecordCopy(image, record, choice == "backup");
        // Compared before the write, since afterwards both copies would always match. One
        // differing copy is enough to report the record.
        if (!std::equal(chosen.begin(), chosen.end(), CopyAt(image, record, false)) ||
            !std::equal(chosen.begin(), chosen.end(), CopyAt(image, record, true))) {
            changed.push_back(record.path);
        }
        WriteRecordCopies(image, record, chosen);
    }
    return changed;
}

std::vector<FlashSealEntry> SealFlashFooters(Bytes& image, bool includePending) {
    CheckIsGameSave(image);
    std::vector<FlashSealEntry> sealed;
    for (const FlashRecord& record : FlashLayout()) {
        // Each copy is judged alone, so one record can appear twice in the result.
        for (const bool backup : {false, true}) {
            const std::string_view state = StateOf(image, record, backup);
            if (state == "invalid" || (state == "pending" && includePending)) {
                WriteFlashFooter(image.data() + (backup ? record.BackupAt() : record.PrimaryAt()),
                                 record.type->size, true);
                sealed.push_back({record.path, backup ? "backup" : "primary"});
            }
        }
    }
    return sealed;
}

} // namespace velodra_save
