#include "port/save_codec/ProgressPatcher.h"

#include "port/runtime/SaveFileWriter.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Port {

namespace {

constexpr std::size_t kRoundAt = 28;
constexpr std::size_t kRoundStride = 24;
constexpr std::size_t kRoundFlagAt = 6;
constexpr std::size_t kStagesAt = 12;

// The game's own progress record: its place in both halves of the image and its footer are the
// codec's "progress" record.
const velodra_save::FlashRecord& ProgressRecord() {
    static const velodra_save::FlashRecord& record = []() -> const velodra_save::FlashRecord& {
        const velodra_save::FlashRecord& found =
            velodra_save::FindFlashRecord(velodra_save::Document::array({"progress"}));
        if (found.type->size != ProgressPatcher::kRecordSize) {
            throw std::logic_error("the progress record is not 96 bytes");
        }
        return found;
    }();
    return record;
}

std::uint32_t ReadLittle(const std::uint8_t* at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | at[i];
    }
    return value;
}

void WriteLittle(std::uint8_t* at, std::size_t width, std::uint32_t value) {
    for (std::size_t i = 0; i < width; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A new game's record: in use, and the Free Battle stages 23..28 open.
std::array<std::uint8_t, ProgressPatcher::kRecordSize> DefaultRecord() {
    std::array<std::uint8_t, ProgressPatcher::kRecordSize> record{};
    record[0] = 1;
    record[5] = 1;
    WriteLittle(record.data() + 14, 2, 0x1F80);
    return record;
}

// Reads the file through the checked reader, holding at most one image of it: a larger file (or a
// FIFO, a device) is only looked at, so a wrong choice of file cannot take the memory of its size
// nor hold the launcher. `size` is the whole file's; `reason` says why nothing was read.
bool ReadBounded(const std::string& path, std::vector<std::uint8_t>& bytes, std::uint64_t& size,
                 std::string& reason) {
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, ProgressPatcher::kImageSize, bytes);
    size = read.size;
    reason = read.Reason();
    return read.Read() || read.status == Kit::RegularFileStatus::TooLarge;
}

void SetError(std::string* errorText, std::string message) {
    if (errorText != nullptr) {
        *errorText = std::move(message);
    }
}

} // namespace

RoundProgress CompletedRoundPreset() {
    RoundProgress round;
    round.castleRoomsFirst = 0xFFFF;
    round.castleRoomsSecond = 0x01FF;
    round.zizarEvor = 0xFFFF;
    round.cupCleared = {0x0F, 0x0F, 0x0F, 0x0F};
    round.rivalDefeated = 0;
    round.rivalWaiting = 0;
    round.castleIntrosSeen = 0xFF;
    return round;
}

ProgressPatcher::ProgressPatcher() : mRecord(DefaultRecord()) {}

bool ProgressPatcher::Load(const std::string& path, std::string* errorText) {
    mLoaded = false;
    mHasRecord = false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) {
        mImage.assign(kImageSize, 0xFF);
    } else {
        std::uint64_t size = 0;
        std::string reason;
        if (!ReadBounded(path, mImage, size, reason)) {
            SetError(errorText, "Could not read " + path + " (" + reason + ")");
            return false;
        }
        if (size != kImageSize) {
            SetError(errorText, "Not a Velodra 2 save: it must be 128 KiB (this file is " +
                                    std::to_string(size) + " bytes)");
            return false;
        }
    }

    const velodra_save::FlashRecord& record = ProgressRecord();
    mRecord = DefaultRecord();
    for (const std::size_t at : {record.PrimaryAt(), record.BackupAt()}) {
        if (velodra_save::FooterState(mImage.data() + at, kRecordSize) == "valid") {
            std::copy_n(mImage.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, mRecord.begin());
            mHasRecord = true;
            break;
        }
    }
    mLoaded = true;
    return true;
}

ProgressValues ProgressPatcher::GetProgress() const {
    ProgressValues values;
    for (std::size_t r = 0; r < values.roundEntries.size(); ++r) {
        const std::uint8_t* group = mRecord.data() + kRoundAt + kRoundStride * r;
        RoundProgress& round = values.roundEntries[r];
        round.castleRoomsFirst = static_cast<std::uint16_t>(ReadLittle(group, 2));
        round.castleRoomsSecond = static_cast<std::uint16_t>(ReadLittle(group + 2, 2));
        round.zizarEvor = static_cast<std::uint16_t>(ReadLittle(group + 4, 2));
        std::copy_n(group + 6, round.cupCleared.size(), round.cupCleared.begin());
        round.rivalDefeated = group[10];
        round.rivalWaiting = group[11];
        round.castleIntrosSeen = group[12];
    }
    values.secondRoundPlayed = mRecord[kRoundFlagAt] & 1;
    values.freeBattleStages = ReadLittle(mRecord.data() + kStagesAt, 4);
    return values;
}

void ProgressPatcher::SetProgress(const ProgressValues& values) {
    for (std::size_t r = 0; r < values.roundEntries.size(); ++r) {
        std::uint8_t* group = mRecord.data() + kRoundAt + kRoundStride * r;
        const RoundProgress& round = values.roundEntries[r];
        WriteLittle(group, 2, round.castleRoomsFirst);
        WriteLittle(group + 2, 2, round.castleRoomsSecond);
        WriteLittle(group + 4, 2, round.zizarEvor);
        std::copy(round.cupCleared.begin(), round.cupCleared.end(), group + 6);
        group[10] = round.rivalDefeated;
        group[11] = round.rivalWaiting;
        group[12] = round.castleIntrosSeen;
    }
    WriteLittle(mRecord.data() + kStagesAt, 4, values.freeBattleStages);
    // Only bit 0 is the round; the game keeps other state in the byte's other bits.
    mRecord[kRoundFlagAt] =
        static_cast<std::uint8_t>((mRecord[kRoundFlagAt] & ~1u) | (values.secondRoundPlayed != 0 ? 1u : 0u));
    velodra_save::WriteFlashFooter(mRecord.data(), mRecord.size(), true);
    if (mImage.size() != kImageSize) {
        return; // no image was loaded to store it into
    }
    const velodra_save::FlashRecord& record = ProgressRecord();
    for (const std::size_t at : {record.PrimaryAt(), record.BackupAt()}) {
        std::copy(mRecord.begin(), mRecord.end(), mImage.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

bool ProgressPatcher::Save(const std::string& path, std::string* errorText) const {
    // A failed load leaves a partial image that must never replace the user's save.
    if (!mLoaded) {
        SetError(errorText, "Nothing to save: the save file was not loaded.");
        return false;
    }
    std::string message;
    if (!WriteFileAtomic(path, mImage.data(), mImage.size(), message)) {
        SetError(errorText, std::move(message));
        return false;
    }
    return true;
}

} // namespace Port
