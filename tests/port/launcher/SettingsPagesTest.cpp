// The launcher's progress, sound and graphics pages: their rules as tables, and the pages driven by
// clicks at design points on a headless GUI.

#include "port/launcher/LauncherPageRules.h"

#include "LauncherHarness.h"
#include "kit/config/Config.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/Resolution.h"
#include "port/runtime/SaveFileWriter.h"
#include "support/FlashImages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Port::Launcher;
using Port::RoundProgress;

// ---- Rules -----------------------------------------------------------------------------------------------

TEST(ProgressRules, CupsDrawnApexBeforeTrialAreStoredInRecordOrder) {
    // The argument is the position on the page and the result is the index into cupCleared.
    // Positions 2 and 3 swap, so a tick on the third cup drawn must land in cupCleared[3], which
    // the Revert test checks with a click.
    EXPECT_EQ(CupRecordIndex(0), 0); // Petit
    EXPECT_EQ(CupRecordIndex(1), 1); // Zant
    EXPECT_EQ(CupRecordIndex(2), 3); // Apex, stored last
    EXPECT_EQ(CupRecordIndex(3), 2); // Trial
}

// Bits 0 to 29 count as stages and the top two are masked off first: 0xC0000001 has three bits set
// but gives 1, while 0x00000101 has bits 0 and 8 and gives 2.
TEST(ProgressRules, StageCountIgnoresBitsThirtyAndThirtyOne) {
    const struct {
        std::uint32_t stages;
        int count;
    } cases[] = {{0, 0}, {0x3FFFFFFF, 30}, {0xFFFFFFFF, 30}, {0xC0000001, 1}, {0x00000101, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(OpenStageCount(c.stages), c.count) << std::hex << c.stages;
    }
}

// Both rival flags start set, so a preset that keeps one shows 1 and a preset that clears it shows
// 0. The 0x1234 in castleRoomsSecond has bits outside 0x01FF, which shows that Clear replaces the
// field and does not merely add bits to it.
TEST(ProgressRules, PresetsKeepOrSetTheRivalFlags) {
    RoundProgress round;
    round.rivalDefeated = 1;
    round.rivalWaiting = 1;
    round.castleRoomsSecond = 0x1234;

    const RoundProgress cleared = ApplyRoundPreset(round, RoundPreset::Clear);
    EXPECT_EQ(cleared.castleRoomsSecond, 0x01FF);
    EXPECT_EQ(cleared.castleRoomsFirst, 0xFFFF);
    EXPECT_EQ(cleared.cupCleared, (std::array<std::uint8_t, 4>{0x0F, 0x0F, 0x0F, 0x0F}));
    EXPECT_EQ(cleared.castleIntrosSeen, 0xFF);
    EXPECT_EQ(cleared.rivalDefeated, 1) << "Clear the round keeps Rival defeated";
    EXPECT_EQ(cleared.rivalWaiting, 0);

    const RoundProgress waiting = ApplyRoundPreset(round, RoundPreset::RivalWaiting);
    EXPECT_EQ(waiting.rivalDefeated, 0);
    EXPECT_EQ(waiting.rivalWaiting, 1);
    EXPECT_EQ(waiting.zizarEvor, 0xFFFF);

    // Reset keeps nothing, not even the rival flags: the result equals a freshly constructed
    // round.
    EXPECT_EQ(ApplyRoundPreset(round, RoundPreset::Reset), RoundProgress{});
}

TEST(SoundRules, VolumesClampAndDelayShowsNormalInTheMiddle) {
    EXPECT_EQ(ShownVolume(-5), 0);
    EXPECT_EQ(ShownVolume(55), 55);
    EXPECT_EQ(ShownVolume(250), 100);
    // The stored value and the option's position differ: 0 and 1 trade places so that Normal,
    // stored as 0, sits in the middle. Values out of range act as the nearest end first, so -3
    // reads as 0 and shows option 1, and 9 reads as 2 and shows option 2.
    const struct {
        int stored;
        int option;
    } shown[] = {{0, 1}, {1, 0}, {2, 2}, {-3, 1}, {9, 2}};
    for (const auto& c : shown) {
        EXPECT_EQ(SoundDelayOption(c.stored), c.option) << c.stored;
    }
    // This is the way back from option to stored value. It must stay the inverse of
    // SoundDelayOption, or the page would highlight another choice than the one clicked.
    EXPECT_EQ(SoundDelayValue(0), 1) << "Short";
    EXPECT_EQ(SoundDelayValue(1), 0) << "Normal";
    EXPECT_EQ(SoundDelayValue(2), 2) << "Long";
}

// Mode 0 matches the window, mode 1 uses the multiple and mode 2 uses the height; upscale is 0 for
// Integer, 1 for Sharp and 2 for Smooth. The field a mode does not use still holds a value, and
// several tests fill it with odd numbers to show that it is ignored or kept.
ResolutionSettings Resolution(int mode, int multiple, int height, int upscale) {
    ResolutionSettings settings{};
    settings.mode = mode;
    settings.multiple = multiple;
    settings.height = height;
    settings.upscale = upscale;
    return settings;
}

TEST(GraphicsRules, ChoosingAnEntryAdjustsTheScaling) {
    // Entry 0 is Match window, entries such as 3 and 5 are the multiples of that number, and 8 and
    // 9 are 720p and 1080p. Integer goes with whole multiples, so leaving them turns Integer into
    // Smooth, and entering them from another mode turns Sharp into Integer. Moving between two
    // multiples leaves Sharp alone.
    const struct {
        const char* what;
        ResolutionSettings from;
        int entry;
        // The expected values include the field the new mode does not use: going from the 2nd
        // multiple to 720p still leaves multiple at 2, and going back to a multiple leaves height
        // at 720.
        int mode, multiple, height, upscale;
    } cases[] = {
        {"2nd multiple -> 720p gives Smooth", Resolution(1, 2, 480, 0), 8, 2, 2, 720, 2},
        {"720p Sharp -> 3rd multiple gives Integer", Resolution(2, 2, 720, 1), 3, 1, 3, 720, 0},
        {"720p Sharp -> Match window keeps Sharp", Resolution(2, 2, 720, 1), 0, 0, 2, 720, 1},
        {"multiple Sharp -> another multiple keeps Sharp", Resolution(1, 2, 480, 1), 5, 1, 5, 480, 1},
        {"Match window -> 1080p keeps the upscale", Resolution(0, 1, 480, 1), 9, 2, 1, 1080, 1},
    };
    for (const auto& c : cases) {
        const ResolutionSettings to = ChooseResolution(c.from, ResolutionEntryAt(c.entry));
        EXPECT_EQ(to.mode, c.mode) << c.what;
        EXPECT_EQ(to.multiple, c.multiple) << c.what;
        EXPECT_EQ(to.height, c.height) << c.what;
        EXPECT_EQ(to.upscale, c.upscale) << c.what;
    }
}

// The lookup compares just the field the mode uses: mode 0 is entry 0 even with multiple 8 and
// height 999. Settings that match no entry give -1, which the handheld stepping test starts from.
TEST(GraphicsRules, OnlyTheTwelveEntriesAreInTheList) {
    EXPECT_EQ(ResolutionEntryIndex(Resolution(0, 8, 999, 0)), 0);
    EXPECT_EQ(ResolutionEntryIndex(Resolution(1, 6, 0, 0)), 6);
    EXPECT_EQ(ResolutionEntryIndex(Resolution(2, 1, 2160, 0)), 11);
    EXPECT_EQ(ResolutionEntryIndex(Resolution(1, 8, 0, 0)), -1) << "multiple 8 is Custom";
    EXPECT_EQ(ResolutionEntryIndex(Resolution(2, 1, 900, 0)), -1);
}

// Here lines is the display's height, and width and height are the size drawn, with 0 for unknown.
// The warning needs a picture taller than the display, so 1080 on 1080 lines gets none. Its advice
// is the tallest listed height that fits: 720p for 900 lines, 1440p for 1600. With 0 lines there
// is nothing to compare, and even 2160 gets the plain text.
TEST(GraphicsRules, DescriptionAgainstTheDisplay) {
    const struct {
        ResolutionSettings settings;
        int lines, width, height;
        const char* text;
    } cases[] = {
        {Resolution(2, 1, 1440, 0), 1080, 1920, 1440,
         "Taller than this display (1080 lines):\nslower, hardly sharper. Try 1080p."},
        {Resolution(2, 1, 1440, 0), 900, 0, 0, "Taller than this display (900 lines):\nslower, hardly sharper. Try 720p."},
        {Resolution(1, 8, 0, 0), 1600, 0, 0, "Taller than this display (1600 lines):\nslower, hardly sharper. Try 1440p."},
        {Resolution(2, 1, 1080, 0), 1080, 1440, 1080, "Draws 1440 x 1080.\nLower it if the game is slow."},
        {Resolution(0, 1, 0, 0), 600, 0, 0, "Lower it if the game is slow."},
        {Resolution(2, 1, 2160, 0), 0, 0, 0, "Lower it if the game is slow."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolutionDescription(c.settings, c.lines, c.width, c.height), c.text);
    }
}

TEST(GraphicsRules, PresetsAreCurrentOnlyWhenEverySettingMatches) {
    GraphicsRecommendation advice;
    advice.resolutionMode = 2;
    advice.resolutionValue = 720;
    advice.samples = 4;
    advice.smoothMotion = true;

    // Fields not set here keep their defaults, and the match depends on them: frame skip must
    // start out on, since turning it off below is enough to make the state Custom. The multiple of
    // 3 does not count in mode 2.
    GraphicsState state;
    state.resolution = Resolution(2, 3, 720, 1);
    state.msaa = 4;
    state.smoothMotion = true;
    EXPECT_STREQ(CurrentPresetName(state, advice), "Recommended");
    state.frameSkip = false;
    EXPECT_STREQ(CurrentPresetName(state, advice), "Custom");

    GraphicsState low;
    low.resolution = Resolution(1, 2, 0, 2);
    EXPECT_STREQ(CurrentPresetName(low, advice), "Low-power");
    // Low-power includes Smooth scaling, so changing the upscale to Sharp alone is enough to lose
    // it.
    low.resolution.upscale = 1;
    EXPECT_FALSE(IsLowPowerPreset(low));

    // Both hold: Recommended wins.
    GraphicsRecommendation lowAdvice;
    lowAdvice.resolutionMode = 1;
    lowAdvice.resolutionValue = 2;
    lowAdvice.samples = 1;
    lowAdvice.smoothMotion = false;
    // Smooth is put back so that the state is Low-power again; otherwise the next check would not
    // show which of the two names comes first.
    low.resolution.upscale = 2;
    EXPECT_STREQ(CurrentPresetName(low, lowAdvice), "Recommended");
    // Mode 0: the value does not count.
    GraphicsRecommendation windowAdvice = lowAdvice;
    windowAdvice.resolutionMode = 0;
    windowAdvice.resolutionValue = 0;
    GraphicsState window = low;
    window.resolution = Resolution(0, 5, 900, 0);
    EXPECT_TRUE(IsRecommendedPreset(window, windowAdvice));
}

// ---- Pages ------------------------------------------------------------------------------------------------

constexpr std::size_t kFlashSize = 131072;
// The two record copies lie 0x10000 apart, at the same offset in each 64 KiB half of the
// 131072-byte image.
constexpr std::size_t kPrimary = 0xC1A0;
constexpr std::size_t kBackup = 0x1C1A0;

// A flash image whose record copy at `at` is sealed, holding Belmere bits 0x0003 in round 1 and stage
// bits 0xC0000005; `damagePrimary` breaks the copy at 0xC1A0.
std::string FlashWithRecord(std::size_t at, bool damagePrimary = false) {
    // The image starts as 0xFF, the erased state of flash, so the copy that is not written holds
    // no record.
    std::vector<std::uint8_t> image(kFlashSize, 0xFF);
    std::vector<std::uint8_t> record(96, 0);
    record[0] = 1;
    record[30] = 0x03;
    // Multi-byte fields are little-endian: bytes 12 to 15 are 05 00 00 C0, which reads as
    // 0xC0000005, and bytes 30 and 31 are 03 00, which reads as 0x0003. The fields are filled in
    // before the seal, which is applied to the finished record.
    record[12] = 0x05;
    record[15] = 0xC0;
    KorvaneTest::SealFlashCopy(record.data(), record.size());
    std::copy(record.begin(), record.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    if (damagePrimary) {
        // This comes after the copy into the image, so the damage also survives when the record
        // was placed at the primary offset.
        image[kPrimary + 90] = 'X';
    }
    return std::string(image.begin(), image.end());
}

// Each test gets a launcher on a headless GUI from the base class, with Settings, Harness and
// Click. Tests set the launcher's open flags or page directly, draw one frame so that the page
// loads and lays itself out, then click at design points.
class SettingsPagesTest : public KorvaneTest::LauncherFixture {
  protected:
    SettingsPagesTest() { Port::ResetSaveFileWriterForTests(); }
    // The writer's state and the handheld override outlive a fixture, so both are put back here,
    // where it also happens after a failed assertion. Passing nullopt removes the override, and
    // the desktop tests depend on that.
    ~SettingsPagesTest() override {
        Port::ResetSaveFileWriterForTests();
        SetHandheldModeForTests(std::nullopt);
    }

    // Binary mode keeps the bytes exact for size and offset checks. A file that is not there gives
    // an empty string, not an error.
    std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The page reads the save while drawing its first open frame, so the progress fields are valid
    // after Frame and not before. Done clears mProgressLoaded, which is why a second call reads
    // the file again.
    void OpenProgress(const fs::path& save) {
        Settings.save = save.string();
        Launcher->mProgressOpen = true;
        Harness.Frame();
    }

    // Saves go here; the settings file is in the harness's own folder, Harness.Dir.
    KorvaneTest::TempDir Dir;
};

// Desktop progress page: top 58, width 1028.
constexpr float kSaveX = 16.0f + 1028.0f - 208.0f + 47.0f;
// The header buttons stand 100 apart, so with the same 47 into each button Revert is hit at x 783,
// Save at 883 and Done at 983. A change to the page's layout must be repeated in these constants,
// or the clicks miss without an error of their own.
constexpr float kRevertX = 16.0f + 1028.0f - 308.0f + 47.0f;
constexpr float kHeaderY = 58.0f + 22.0f;
constexpr float kBelmereAllX = 30.0f + 204.0f + 23.0f;
constexpr float kBelmereY = 58.0f + 56.0f + 28.0f + 32.0f + 13.0f;
// Left edge of the third of three columns: the width less 76 for padding and gaps is 952, a third
// of it is about 317.3, and two columns with their gaps of 24 lead to about x 712.7.
constexpr float kWholeSaveX = 30.0f + 2.0f * ((1028.0f - 76.0f) / 3.0f + 24.0f);

TEST_F(SettingsPagesTest, ProgressLoadsEditsAndSavesKeepingABackup) {
    // The one sealed record is at the backup offset, so the bits checked below can have come from
    // nowhere else.
    const fs::path save = Dir.Write("velodra.fla", FlashWithRecord(kBackup, true));
    OpenProgress(save);
    ASSERT_TRUE(Launcher->mProgressLoaded);
    EXPECT_EQ(Launcher->mProgressNotice, "") << "the sound copy at 0x1C1A0 was taken";
    EXPECT_EQ(Launcher->mProgress.roundEntries[0].castleRoomsSecond, 0x0003);

    Click(kBelmereAllX, kBelmereY);
    EXPECT_EQ(Launcher->mProgress.roundEntries[0].castleRoomsSecond, 0x01FF) << "All on Belmere is 01FF";
    Click(kWholeSaveX + 55.0f, 58.0f + 56.0f + 92.0f + 13.0f); // All stages
    EXPECT_EQ(Launcher->mProgress.freeBattleStages, kAllStages);
    Click(kWholeSaveX + 116.0f + 50.0f, 58.0f + 56.0f + 92.0f + 13.0f); // As loaded
    // As loaded brings back the value read from the file, including bits 30 and 31, which the
    // stage count leaves out.
    EXPECT_EQ(Launcher->mProgress.freeBattleStages, 0xC0000005u);

    Click(kSaveX, kHeaderY);
    EXPECT_EQ(Launcher->mProgressNotice, "Saved. The previous save is kept in velodra.fla.backups.");
    EXPECT_EQ(Launcher->mProgress, Launcher->mProgressSaved);
    const std::string written = ReadFile(save);
    ASSERT_EQ(written.size(), kFlashSize);
    // Saving writes both copies, which also replaces the damaged primary. The Belmere value 0x01FF
    // is stored low byte first, as FF then 01.
    for (const std::size_t at : {kPrimary, kBackup}) {
        EXPECT_EQ(static_cast<std::uint8_t>(written[at + 30]), 0xFF);
        EXPECT_EQ(static_cast<std::uint8_t>(written[at + 31]), 0x01);
        EXPECT_EQ(written.substr(at + 90, 4), "3P0v");
    }
    EXPECT_TRUE(fs::is_directory(save.string() + ".backups"));

    // Done, then a new opening reads the file again.
    Launcher->mProgress.roundEntries[1].rivalWaiting = 1;
    Click(16.0f + 1028.0f - 108.0f + 47.0f, kHeaderY);
    EXPECT_FALSE(Launcher->mProgressOpen);
    EXPECT_FALSE(Launcher->mProgressLoaded);
    OpenProgress(save);
    EXPECT_EQ(Launcher->mProgress.roundEntries[1].rivalWaiting, 0) << "unsaved edits are discarded";
}

TEST_F(SettingsPagesTest, ProgressRevertAndTheDisabledButtons) {
    const fs::path save = Dir / "missing.fla";
    OpenProgress(save);
    // A missing file is a usable start, unlike a file of the wrong size: the page is ready and can
    // be edited.
    EXPECT_TRUE(Launcher->mProgressReady);
    EXPECT_EQ(Launcher->mProgressNotice, "No progress yet in this save: you start from a new game's.");
    // The edited progress still equals mProgressSaved, so this click must not create a file.
    Click(kSaveX, kHeaderY);
    EXPECT_FALSE(fs::exists(save)) << "Save is disabled while nothing changed";

    // The Apex Cup's bit 0, drawn third (second line, first cell) and stored fourth.
    Click(30.0f + 80.0f + 6.0f, 58.0f + 56.0f + 124.0f + 30.0f + 8.0f);
    EXPECT_EQ(Launcher->mProgress.roundEntries[0].cupCleared[3], 0x01);
    EXPECT_EQ(Launcher->mProgress.roundEntries[0].cupCleared[2], 0x00);
    Click(kRevertX, kHeaderY);
    EXPECT_EQ(Launcher->mProgress, Launcher->mProgressSaved);

    // Castle intros: ticked stores 0xFF.
    Click(30.0f + 6.0f, 58.0f + 56.0f + 216.0f + 8.0f);
    EXPECT_EQ(Launcher->mProgress.roundEntries[0].castleIntrosSeen, 0xFF);
    Click(kSaveX, kHeaderY);
    EXPECT_TRUE(fs::exists(save)) << "Save creates the missing file";
    // The new file is a whole flash image, not just the 96-byte record.
    EXPECT_EQ(ReadFile(save).size(), kFlashSize);
}

TEST_F(SettingsPagesTest, ProgressShowsTheReadErrorAndOffersOnlyDone) {
    const struct {
        const char* name;
        std::string bytes;
        const char* notice;
    } cases[] = {{"short.fla", std::string(1000, '\0'),
                  "Not a Velodra 2 save: it must be 128 KiB (this file is 1000 bytes)"}};
    for (const auto& c : cases) {
        const fs::path save = Dir.Write(c.name, c.bytes);
        OpenProgress(save);
        EXPECT_FALSE(Launcher->mProgressReady);
        EXPECT_EQ(Launcher->mProgressNotice, c.notice);
        // Save is clicked although the page is not ready; the comparison after it shows that a
        // file the page could not read is never overwritten.
        Click(kSaveX, kHeaderY);
        EXPECT_EQ(ReadFile(save), c.bytes);
    }
}

TEST_F(SettingsPagesTest, SoundChoicesAndDefaultsWriteTheSettings) {
    CVarSetInteger("gSound.Master", 150);
    Launcher->mSoundOpen = true;
    Harness.Frame();
    EXPECT_EQ(CVarGetInteger("gSound.Master", 100), 150) << "shown clamped, not written back";

    Click(656.0f + 68.0f + 32.0f, 58.0f + 60.0f + 13.0f); // Sound: Off
    EXPECT_EQ(CVarGetInteger("gSound.On", 1), 0);
    // Short is the first option on the page but is stored as 1, by the swap tested in SoundRules.
    Click(656.0f + 36.0f, 58.0f + 60.0f + 148.0f + 13.0f); // Sound delay: Short
    EXPECT_EQ(CVarGetInteger("gSound.Delay", 0), 1);
    Click(656.0f + 68.0f + 32.0f, 58.0f + 60.0f + 74.0f + 13.0f); // In the background: Mute
    EXPECT_EQ(CVarGetInteger("gSound.MuteInBackground", 0), 1);

    Click(30.0f + 45.0f, 58.0f + 326.0f + 14.0f); // Defaults
    // The fallback passed to each getter differs from the expected value, so these checks fail if
    // Defaults merely removes the variables instead of writing them.
    EXPECT_EQ(CVarGetInteger("gSound.Master", 0), 100);
    EXPECT_EQ(CVarGetInteger("gSound.On", 0), 1);
    EXPECT_EQ(CVarGetInteger("gSound.Delay", 1), 0);
    EXPECT_EQ(CVarGetInteger("gSound.MuteInBackground", 1), 0);
}

// The starting values are less than one step from the ends: 95 plus 10 would be 105 and stops at
// 100, and 4 minus 10 would be -6 and stops at 0.
TEST_F(SettingsPagesTest, HandheldVolumeButtonsStepByTenWithinRange) {
    SetHandheldModeForTests(true);
    CVarSetInteger("gSound.Music", 95);
    CVarSetInteger("gSound.Master", 4);
    Launcher->SwitchPage(6);
    Harness.Frame();
    Click(166.0f + 250.0f - 17.0f, 62.0f + 60.0f + 44.0f + 13.0f); // Music "+"
    EXPECT_EQ(CVarGetInteger("gSound.Music", 0), 100);
    Click(166.0f + 17.0f, 62.0f + 60.0f + 13.0f); // Master "-"
    EXPECT_EQ(CVarGetInteger("gSound.Master", 100), 0);
}

TEST_F(SettingsPagesTest, GraphicsControlsAndLowPowerPreset) {
    ResolutionSettings start = Resolution(1, 4, 720, 1);
    Port_StoreResolutionSettings(&start);
    CVarSetInteger("gMSAAValue", 4);
    Launcher->mGraphicsOpen = true;
    Harness.Frame();

    // Rows are 37 apart and counted from 0, so anti-aliasing is row 3, at y 240. The second option
    // starts 68 to the right of the first, and 32 more lands inside it.
    Click(206.0f + 68.0f + 32.0f, 58.0f + 58.0f + 3.0f * 37.0f + 13.0f); // Anti-aliasing 2x
    EXPECT_EQ(CVarGetInteger("gMSAAValue", 0), 2);
    Click(206.0f + 2.0f * 88.0f + 42.0f, 58.0f + 58.0f + 2.0f * 37.0f + 13.0f); // Scaling: Smooth
    EXPECT_EQ(Port_GetResolutionSettings().upscale, 2);
    Click(206.0f + 68.0f + 32.0f, 58.0f + 58.0f + 4.0f * 37.0f + 13.0f); // VSync off
    EXPECT_EQ(CVarGetInteger("gVsyncEnabled", 1), 0);

    // Motion smoothing is switched on by hand, and VSync was just switched off, so that the preset
    // has to change both.
    Settings.interpolate = true;
    Click(222.0f + 55.0f, 58.0f + 326.0f + 14.0f); // Low-power
    const ResolutionSettings after = Port_GetResolutionSettings();
    EXPECT_EQ(after.mode, 1);
    EXPECT_EQ(after.multiple, 2);
    EXPECT_EQ(after.upscale, 2);
    EXPECT_EQ(CVarGetInteger("gMSAAValue", 0), 1);
    EXPECT_EQ(CVarGetInteger("gVsyncEnabled", 0), 1);
    EXPECT_EQ(CVarGetInteger("gPort.FrameSkip", 0), 1);
    EXPECT_FALSE(Settings.interpolate);

    // Done returns the tab to Picture.
    Click(1028.0f + 16.0f - 182.0f + 42.0f - 16.0f, 58.0f + 22.0f); // Font tab
    EXPECT_EQ(Launcher->mGraphicsTab, 1);
    Click(206.0f + 88.0f + 42.0f, 58.0f + 58.0f + 13.0f); // Pop
    EXPECT_EQ(CVarGetInteger("gPort.TextFont", 0), 1);
    Click(1028.0f - 92.0f + 47.0f, 58.0f + 22.0f);
    EXPECT_FALSE(Launcher->mGraphicsOpen);
    // Closing the page resets the tab, so the next opening starts on Picture.
    EXPECT_EQ(Launcher->mGraphicsTab, 0);
}

// The settings file is written in a frame that changed a setting, on either tab, and not otherwise.
TEST_F(SettingsPagesTest, GraphicsPageWritesTheSettingsFileOnlyForAChange) {
    const fs::path file = Harness.Dir.Path() / "korvane.cfg.json";
    // Reads one variable back from the file on disk, either directly under CVars (a null group) or
    // inside a named group. The -1 means the name is not stored, which cannot be confused with the
    // 0 or 1 expected.
    const auto stored = [&](const char* group, const char* name) {
        const nlohmann::json json = nlohmann::json::parse(ReadFile(file), nullptr, false);
        const nlohmann::json& cvars = json.value("CVars", nlohmann::json::object());
        // The conditional yields a temporary in both cases, and binding it to a const reference
        // keeps it alive until the lambda returns.
        const nlohmann::json& where = group == nullptr ? cvars : cvars.value(group, nlohmann::json::object());
        return where.value(name, -1);
    };
    Launcher->mGraphicsOpen = true;
    Harness.Frame();
    // The first frame after opening may write the file, so it is removed before the frames that
    // must leave it alone. Removing a file that is not there is no error.
    fs::remove(file);
    Harness.Frame();
    Harness.Frame();
    EXPECT_FALSE(fs::exists(file)) << "no setting changed";

    Click(206.0f + 68.0f + 32.0f, 58.0f + 58.0f + 4.0f * 37.0f + 13.0f); // VSync off
    EXPECT_EQ(stored(nullptr, "gVsyncEnabled"), 0);

    Click(1028.0f + 16.0f - 182.0f + 42.0f - 16.0f, 58.0f + 22.0f); // Font tab
    // Removed again after the tab click, so the next check covers a plain redraw of the Font tab.
    fs::remove(file);
    Harness.Frame();
    EXPECT_FALSE(fs::exists(file));
    Click(206.0f + 88.0f + 42.0f, 58.0f + 58.0f + 13.0f); // Pop
    EXPECT_EQ(stored("gPort", "TextFont"), 1);
}

TEST_F(SettingsPagesTest, GraphicsTabSwitchActsOncePerWindow) {
    // The variable stays set for the whole test, so the second opening landing on tab 0 shows that
    // it was used once and not read afresh.
    KorvaneTest::ScopedEnv tab("PORT_LAUNCHER_GRAPHICS_TAB", "1");
    Launcher->mGraphicsOpen = true;
    Harness.Frame();
    EXPECT_EQ(Launcher->mGraphicsTab, 1);
    Click(1028.0f - 92.0f + 47.0f, 58.0f + 22.0f); // Done
    Launcher->mGraphicsOpen = true;
    Harness.Frame();
    EXPECT_EQ(Launcher->mGraphicsTab, 0);
}

TEST_F(SettingsPagesTest, HandheldResolutionStepsAndCustom) {
    SetHandheldModeForTests(true);
    // Multiple 8 is not in the list, so its index is -1: there is nothing before it to step to,
    // and one step forward is entry 0.
    ResolutionSettings custom = Resolution(1, 8, 720, 0);
    Port_StoreResolutionSettings(&custom);
    Launcher->SwitchPage(5);
    Harness.Frame();
    const float rowY = 62.0f + 58.0f + 37.0f + 13.0f;

    Click(206.0f + 17.0f, rowY); // "<" does nothing from Custom
    EXPECT_EQ(Port_GetResolutionSettings().multiple, 8);
    EXPECT_EQ(Port_GetResolutionSettings().mode, 1);
    Click(440.0f + 17.0f, rowY); // ">" goes to the first entry
    EXPECT_EQ(Port_GetResolutionSettings().mode, 0);
    EXPECT_EQ(Port_GetResolutionSettings().upscale, 2) << "leaving whole multiples with Integer gives Smooth";
    Click(440.0f + 17.0f, rowY);
    EXPECT_EQ(Port_GetResolutionSettings().mode, 1);
    EXPECT_EQ(Port_GetResolutionSettings().multiple, 1);
    // The step from entry 0 to entry 1 enters whole multiples from another mode, so Smooth becomes
    // Integer again.
    EXPECT_EQ(Port_GetResolutionSettings().upscale, 0);

    // The first row is the picture's shape, not the window.
    Click(206.0f + 68.0f + 32.0f, 62.0f + 58.0f + 13.0f);
    // On a handheld the first row changes the aspect setting, and the fullscreen setting must stay
    // as it was.
    EXPECT_EQ(Settings.aspect, 1);
    EXPECT_FALSE(Harness.Config->GetBool("Window.Fullscreen.Enabled", false));
}

} // namespace
