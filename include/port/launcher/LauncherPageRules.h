#pragma once

// The decisions behind the launcher's progress, sound and graphics pages, apart from their drawing so
// that each can be checked on its own: the round editor's presets and cup order, the stage count,
// the sound settings as shown and stored, and the graphics page's resolution list, its choosing
// rule, the resolution's description and the presets' "current" tests.
//
// Sections: progress; sound; graphics; texts; cheats.

#include "port/Resolution.h"
#include "port/launcher/GraphicsRecommendation.h"
#include "port/save_codec/ProgressPatcher.h"

#include <cstdint>
#include <string>

namespace Port::Launcher {

// ---- Progress ----------------------------------------------------------------------------------------

// The record index of the cup drawn at a display position: Petit, Zant, Apex, Trial are drawn, the
// record holds Petit, Zant, Trial, Apex.
int CupRecordIndex(int displayIndex);
// Open Free Battle stages: the set bits among bits 0..29.
int OpenStageCount(std::uint32_t stages);
inline constexpr std::uint32_t kAllStages = 0x3FFFFFFF;
// The round editor's presets applied to a round.
enum class RoundPreset { Clear, RivalWaiting, Reset };
RoundProgress ApplyRoundPreset(const RoundProgress& round, RoundPreset preset);

// ---- Sound -------------------------------------------------------------------------------------------

// A volume setting as shown: 0..100.
int ShownVolume(int stored);
// "Sound delay" shows Short, Normal, Long while the setting stores 1, 0, 2: the strip's index for a
// stored value (clamped to 0..2), and the value the strip's option stores.
int SoundDelayOption(int stored);
int SoundDelayValue(int option);

// ---- Graphics ----------------------------------------------------------------------------------------

// The twelve resolution choices: the window's size, multiples 1-6 of 240 lines, five heights.
struct ResolutionEntry {
    int mode;
    int value;
};
inline constexpr int kResolutionEntryCount = 12;
ResolutionEntry ResolutionEntryAt(int index);
// The entry the settings are, -1 for "Custom".
int ResolutionEntryIndex(const ResolutionSettings& settings);
// The settings after choosing an entry: a multiple chosen from another mode scales by whole
// multiples; leaving whole multiples for another mode turns their exact scaling into smooth.
ResolutionSettings ChooseResolution(ResolutionSettings current, ResolutionEntry entry);
// The "Internal resolution" row's description for the settings, the display's lines (0 unknown) and
// the game picture's width and height (width 0 without a picture).
std::string ResolutionDescription(const ResolutionSettings& settings, int displayLines, int pictureWidth,
                                  int pictureHeight);

// What the presets compare: the settings the page writes.
struct GraphicsState {
    ResolutionSettings resolution{};
    int msaa = 1;
    bool vsync = true;
    bool frameSkip = true;
    bool smoothMotion = false;
};
bool IsRecommendedPreset(const GraphicsState& state, const GraphicsRecommendation& advice);
bool IsLowPowerPreset(const GraphicsState& state);
// "Recommended" (which wins when both hold), "Low-power" or "Custom".
const char* CurrentPresetName(const GraphicsState& state, const GraphicsRecommendation& advice);

// ---- Texts ---------------------------------------------------------------------------------------------

// The text whole when it has at most `limit` characters (not bytes), else its first limit - 3 and
// "...": never more than `limit`, and a cut never splits a character.
std::string ShortenedText(const std::string& text, std::size_t limit);

// ---- Cheats ---------------------------------------------------------------------------------------------

// The status line under Cartlink slot 0..3's code field: what was not used (error set), else how
// many codes the cartridge gets, else nothing. A long piece as written is shortened to 24 characters
// so that the line fits under its field.
std::string CheatCodeStatusLine(const char* text, int slot, bool* error);
// At most size - 1 bytes of the text into out, never ending inside a UTF-8 sequence.
void CopyWholeCharacters(char* out, std::size_t size, const char* text);

} // namespace Port::Launcher
