#pragma once

// The launcher's editor of the game's progress in a flash save: the castle rooms, cups and rival of
// each round, the round being played and the open Free Battle stages, kept in the game's 96-byte
// progress record (little-endian, sealed with "3P0v" and its byte sum). Only that record's two
// copies change; every other byte of the save is written back as it was read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Port {

// One round's progress, as the record holds it from byte 28 + 24 x round.
struct RoundProgress {
    std::uint16_t castleRoomsFirst = 0;       // a bit per room of the first castle; bit 8 opens the Tessarchy
    std::uint16_t castleRoomsSecond = 0;      // a bit per room of the second castle
    std::uint16_t zizarEvor = 0;              // a bit per Tessarchy battle won
    std::array<std::uint8_t, 4> cupCleared{}; // Petit, Zant, Trial, Apex Cup: bits 0..3 the cleared marks
    std::uint8_t rivalDefeated = 0;
    std::uint8_t rivalWaiting = 0;
    std::uint8_t castleIntrosSeen = 0; // non-zero: the castle's opening scenes are skipped

    bool operator==(const RoundProgress&) const = default;
};

struct ProgressValues {
    std::array<RoundProgress, 2> roundEntries{}; // first round first
    std::uint8_t secondRoundPlayed = 0;          // 0 or 1
    std::uint32_t freeBattleStages = 0;          // bits 0..29, one per stage

    bool operator==(const ProgressValues&) const = default;
};

// Every castle room, Tessarchy battle and cup of a round cleared and the intros seen, both rival
// flags clear: the page's preset.
RoundProgress CompletedRoundPreset();

class ProgressPatcher {
  public:
    static constexpr std::size_t kImageSize = 131072;
    static constexpr std::size_t kRecordSize = 96;

    ProgressPatcher();

    // Reads the save; a file that does not exist is an erased one (0xFF everywhere), which the first
    // Save creates. The record is its first sound copy, primary first, else a new game's. False with
    // "Could not read <path>" or "Not a Velodra 2 save: it must be 128 KiB (this file is N bytes)"
    // in errorText when present.
    bool Load(const std::string& path, std::string* errorText = nullptr);
    ProgressValues GetProgress() const;
    // Writes the values into the record, reseals it and stores it into both copies of the image.
    void SetProgress(const ProgressValues& values);
    // Writes the image through the save writer (which keeps the previous file in "<path>.backups").
    // Only after a successful Load: else false with "Nothing to save: the save file was not loaded.".
    bool Save(const std::string& path, std::string* errorText = nullptr) const;

    // Whether Load found a sound copy of the record.
    bool HasRecord() const { return mHasRecord; }
    const std::vector<std::uint8_t>& Image() const { return mImage; }

  private:
    std::vector<std::uint8_t> mImage;
    std::array<std::uint8_t, kRecordSize> mRecord{};
    bool mHasRecord = false;
    bool mLoaded = false;
};

} // namespace Port
