/*
 * Works out what the launcher's pages show and store, without drawing anything itself: progress
 * presets, sound and graphics choices, shortened texts and the cheat status line. Sound delay and
 * resolution each have a function for either direction, from the stored value to the option shown
 * and back, and the two have to stay in step. A preset's name is found by comparing the present
 * settings with each preset, so no chosen preset is remembered. The text helpers cut between UTF-8
 * characters, never inside one.
 */
#include "port/launcher/LauncherPageRules.h"

#include "port/enhancements/Cheats.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Port::Launcher {

// ---- Progress ----------------------------------------------------------------------------------------

int CupRecordIndex(int displayIndex) {
    // Display places 2 and 3 are swapped in the records: place 2 reads record 3 and place 3 reads
    // record 2. The mask below keeps the index inside the table, so 5 reads as 1.
    static constexpr int kRecordOrder[4] = {0, 1, 3, 2};
    return kRecordOrder[displayIndex & 3];
}

int OpenStageCount(std::uint32_t stages) {
    // Bits outside kAllStages are dropped first, so they cannot raise the count.
    return std::popcount(stages & kAllStages);
}

RoundProgress ApplyRoundPreset(const RoundProgress& round, RoundPreset preset) {
    // Each preset starts from the completed round and changes only what differs; a preset value
    // with no case below gives the completed round itself.
    RoundProgress result = CompletedRoundPreset();
    switch (preset) {
    case RoundPreset::Clear:
        // The one value taken over from the present round: clearing the rest neither wins nor
        // undoes the rival's race.
        result.rivalDefeated = round.rivalDefeated;
        break;
    case RoundPreset::RivalWaiting:
        result.rivalWaiting = 1;
        result.rivalDefeated = 0;
        break;
    case RoundPreset::Reset:
        result = RoundProgress{};
        break;
    }
    return result;
}

// ---- Sound -------------------------------------------------------------------------------------------

int ShownVolume(int stored) {
    return std::clamp(stored, 0, 100);
}

int SoundDelayOption(int stored) {
    // Stored 0 is shown as option 1 and stored 1 as option 0; values outside 0 to 2 go to the
    // nearest end.
    static constexpr int kOption[3] = {1, 0, 2};
    return kOption[std::clamp(stored, 0, 2)];
}

int SoundDelayValue(int option) {
    // Has to stay the inverse of kOption: option 0 stores 1, which SoundDelayOption turns back
    // into 0.
    static constexpr int kValue[3] = {1, 0, 2};
    return kValue[std::clamp(option, 0, 2)];
}

// ---- Graphics ----------------------------------------------------------------------------------------

namespace {
// Pairs of mode and value: mode 0 uses no value, mode 1 counts multiples of 240 lines, mode 2
// gives the height in lines. The order is the index both functions below work with.
constexpr ResolutionEntry kEntries[kResolutionEntryCount] = {
    {0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 480}, {2, 720}, {2, 1080}, {2, 1440}, {2, 2160},
};
} // namespace

ResolutionEntry ResolutionEntryAt(int index) {
    return kEntries[std::clamp(index, 0, kResolutionEntryCount - 1)];
}

int ResolutionEntryIndex(const ResolutionSettings& settings) {
    for (int i = 0; i < kResolutionEntryCount; ++i) {
        const ResolutionEntry& entry = kEntries[i];
        if (entry.mode != settings.mode) {
            continue;
        }
        // Only the value that belongs to the mode is compared. A height of 900 in mode 2 matches
        // no entry and ends in -1.
        if (entry.mode == 0 || (entry.mode == 1 && entry.value == settings.multiple) ||
            (entry.mode == 2 && entry.value == settings.height)) {
            return i;
        }
    }
    return -1;
}

ResolutionSettings ChooseResolution(ResolutionSettings current, ResolutionEntry entry) {
    // Entering mode 1 from another mode sets upscale to 0, and leaving it with 0 sets 2. A step
    // within mode 1, say from 2 to 3 multiples, keeps the upscale chosen there.
    if (entry.mode == 1 && current.mode != 1) {
        current.upscale = 0;
    } else if (entry.mode != 1 && current.mode == 1 && current.upscale == 0) {
        current.upscale = 2;
    }
    current.mode = entry.mode;
    if (entry.mode == 1) {
        current.multiple = entry.value;
    } else if (entry.mode == 2) {
        current.height = entry.value;
    }
    return current;
}

std::string ResolutionDescription(const ResolutionSettings& settings, int displayLines, int pictureWidth,
                                  int pictureHeight) {
    int target = 0;
    if (settings.mode == 1) {
        target = settings.multiple * 240;
    } else if (settings.mode == 2) {
        target = settings.height;
    }
    char text[128];
    if (target > 0 && displayLines > 0 && target > displayLines) {
        // With 6 multiples the target is 6 * 240 = 1440 lines; a display of 1080 lines is then
        // advised to try 1080p.
        const int suggestion = displayLines < 1080 ? 720 : (displayLines < 1440 ? 1080 : 1440);
        std::snprintf(text, sizeof text, "Taller than this display (%d lines):\nslower, hardly sharper. Try %dp.",
                      displayLines, suggestion);
    } else if (pictureWidth >= 1) {
        std::snprintf(text, sizeof text, "Draws %d x %d.\nLower it if the game is slow.", pictureWidth,
                      pictureHeight);
    } else {
        std::snprintf(text, sizeof text, "Lower it if the game is slow.");
    }
    return text;
}

bool IsRecommendedPreset(const GraphicsState& state, const GraphicsRecommendation& advice) {
    const ResolutionSettings& r = state.resolution;
    if (r.mode != advice.resolutionMode) {
        return false;
    }
    // The value of the mode not in force may hold anything without spoiling the match.
    if ((r.mode == 1 && r.multiple != advice.resolutionValue) || (r.mode == 2 && r.height != advice.resolutionValue)) {
        return false;
    }
    return state.msaa == advice.samples && state.vsync && state.frameSkip &&
           state.smoothMotion == advice.smoothMotion;
}

bool IsLowPowerPreset(const GraphicsState& state) {
    const ResolutionSettings& r = state.resolution;
    return r.mode == 1 && r.multiple == 2 && r.upscale == 2 && state.msaa == 1 && state.vsync && state.frameSkip &&
           !state.smoothMotion;
}

const char* CurrentPresetName(const GraphicsState& state, const GraphicsRecommendation& advice) {
    // Asked first, so settings that fit both presets are called Recommended.
    if (IsRecommendedPreset(state, advice)) {
        return "Recommended";
    }
    return IsLowPowerPreset(state) ? "Low-power" : "Custom";
}

// ---- Texts ---------------------------------------------------------------------------------------------

std::string ShortenedText(const std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    std::size_t cutAt = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes, 10xxxxxx, are not counted, so limit is in characters. With a limit
        // of 24 the cut falls before the 22nd character: 21 are kept and the three dots make 24. A
        // cut point exists only for limits of 3 and more.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters + 3 == limit) {
                cutAt = i;
            }
            ++characters;
        }
    }
    return characters > limit ? text.substr(0, cutAt) + "..." : text;
}

// ---- Cheats ---------------------------------------------------------------------------------------------

std::string CheatCodeStatusLine(const char* text, int slot, bool* error) {
    std::vector<std::string> rejected;
    const std::vector<LumoCheatCode> codes = Cheats_ParseLumoCodes(text, &rejected);
    *error = !rejected.empty();
    if (!rejected.empty()) {
        // A piece is a token as typed (never with a blank in it), then perhaps the parser's note on
        // the limit: only the token is shortened, the note stays whole.
        const std::string& piece = rejected.front();
        // With no blank, find gives npos; the size stands in for it, so the second substr is empty
        // instead of throwing.
        const std::size_t blank = std::min(piece.find(' '), piece.size());
        std::string line = "Not used: " + ShortenedText(piece.substr(0, blank), 24) + piece.substr(blank);
        if (rejected.size() > 1) {
            line += " (+" + std::to_string(rejected.size() - 1) + ")";
        }
        return line + ". Codes are 01VVLLHH, address C000-DFFF.";
    }
    if (codes.empty()) {
        return std::string();
    }
    return std::to_string(codes.size()) + (codes.size() == 1 ? " code" : " codes") + " for the cartridge in Cartlink " +
           std::to_string(slot + 1);
}

void CopyWholeCharacters(char* out, std::size_t size, const char* text) {
    const std::size_t length = std::strlen(text);
    // One byte is kept for the terminator, so size has to be at least 1. "aé" into 3 bytes gives n
    // = 2, inside the é, and steps back to 1: only "a" is copied.
    std::size_t n = std::min(length, size - 1);
    // A cut text steps back over continuation bytes to the start of the character it would split.
    if (n < length) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace Port::Launcher
