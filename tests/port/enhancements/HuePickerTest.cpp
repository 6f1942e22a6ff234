/*
 * Drives the hue picker with invented pad frames and checks the stored choice, the sound cues, the
 * moment of saving and the rectangles drawn. Hue_StoreChoice reads one pad frame, changes the hue
 * or shiny store and returns whether it used the input. Button steps save at once, while a turning
 * stick saves when it is let go. The cue listener and the extra button source are plain functions,
 * so they share file-level variables that SetUp clears.
 */
#include "port/enhancements/HuePicker.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/graphics/CreatureDisplay.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/HueChoice.h"
#include "port/runtime/GameRecords.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

constexpr int32_t kDegree = 64;
std::vector<int32_t> sCues;
uint8_t sExtraPressed = 0;

void RecordCue(int32_t cue) {
    sCues.push_back(cue);
}

// Port 0 alone has the extra button. The fixture's pad carries port 1, so the picker has to count
// pads from 1 and this source from 0 for the button to arrive.
uint8_t ExtraButton(int32_t port) {
    return port == 0 ? sExtraPressed : 0;
}

// Species 25 has the narrow range -30..30 and species 26 the whole circle, so both kinds of
// stepping can be tested.
class HuePicker : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::ResetHueChoiceForTests();
        Port::Enhancements::ResetHuePickerForTests();
        Port::Enhancements::SetExtraButtonSourceForTests(ExtraButton);
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
        Sound_SetCueListenerForTests(RecordCue);
        sCues.clear();
        sExtraPressed = 0;
        Species_SetHueBound(25, 0, -30);
        Species_SetHueBound(25, 1, 30);
        Species_SetHueBound(26, 0, 0);
        Species_SetHueBound(26, 1, 360);
        mRecord.species = 25;
        mRecord.trainerId = 7;
        mRecord.dvWord = 0x1234;
        mPad.port = 1;
    }
    void TearDown() override {
        Sound_SetCueListenerForTests(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
        Port::ResetHueChoiceForTests();
        Port::Enhancements::ResetHuePickerForTests();
        Species_ResetDisplayTableForTests();
    }

    // Writes the store directly, with no cue and no save, so a file or a cue seen later comes from
    // the picker. The key is taken from mRecord now, so the species must be set before.
    void SetHue(int32_t hue) { HueStore_Put(HueStore_Get(HUE_STORE_HUE), HueKey(&mRecord), hue); }
    // Plays one frame with the buttons newly down, then clears them so the next frame does not see
    // them again. The held field is left alone.
    int32_t Press(uint16_t buttons) {
        mPad.pressed = buttons;
        mPad.repeated = buttons;
        const int32_t used = Hue_StoreChoice(&mRecord, &mPad);
        mPad.pressed = 0;
        mPad.repeated = 0;
        return used;
    }
    bool HueFileExists() const { return std::filesystem::exists(mDir / "game.flash.hue"); }

    TempDir mDir;
    ScopedEnv mFlash{"PORT_FLASH_FILE", (mDir / "game.flash").string()};
    MonRecord mRecord{};
    PadState mPad{};
};

// Notches are 15 degrees apart: from 20 a step up lands on 30 and a step down on 15. At the bound
// the step is refused with cue 5 instead of 1.
TEST_F(HuePicker, NotchStepsWithinTheRangeStopAtItsBounds) {
    CVarSetInteger("gEnhancements.HueChoice", 2);
    SetHue(20 * kDegree);
    EXPECT_EQ(Press(0x0010), 1);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 30 * kDegree);
    EXPECT_EQ(Press(0x0010), 0) << "already at the upper bound";
    EXPECT_EQ(sCues, (std::vector<int32_t>{1, 5}));
    SetHue(20 * kDegree);
    Press(0x0020);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 15 * kDegree);
    EXPECT_TRUE(HueFileExists());
}

// Without a range the steps wrap: 0 down gives 345, and 350 up reaches 360, which is stored as 0.
TEST_F(HuePicker, FreeNotchStepsGoRoundTheCircle) {
    CVarSetInteger("gEnhancements.HueChoice", 1);
    SetHue(0);
    Press(0x0020);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 345 * kDegree);
    SetHue(350 * kDegree);
    Press(0x0010);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 0);
    EXPECT_EQ(Hue_FreeNotchStep(960, 1), 1920) << "a hue on a notch moves a whole notch";
    EXPECT_EQ(Hue_FreeNotchStep(960, 0), 0);
    // A notch is 960 units, so 5000 goes up to the next multiple, 5760, which is 90 degrees.
    EXPECT_EQ(Hue_RangeNotchStep(5000, 1, 0, 360), 5760) << "a full span is the free step";
}

TEST_F(HuePicker, ZRestoresTheGamesHueOnlyWhenOneIsStored) {
    EXPECT_EQ(Press(0x2000), 0);
    EXPECT_TRUE(sCues.empty());
    SetHue(10 * kDegree);
    EXPECT_EQ(Press(0x2000 | 0x0010), 1) << "Z takes precedence";
    EXPECT_FALSE(HueStore_Find(HueStore_Get(HUE_STORE_HUE), HueKey(&mRecord), nullptr));
    // The single cue shows that the notch button pressed together with Z did nothing.
    EXPECT_EQ(sCues, (std::vector<int32_t>{3}));
}

// The first press stores shiny for a record that is not shiny itself. The second would store the
// record's own look, so the entry is removed instead.
TEST_F(HuePicker, TheExtraButtonTogglesTheShinyChoiceBackToNone) {
    sExtraPressed = 1;
    EXPECT_EQ(Press(0), 1);
    EXPECT_EQ(Hue_IsShiny(&mRecord), 1);
    EXPECT_EQ(Press(0), 1);
    EXPECT_EQ(Hue_IsShiny(&mRecord), 0);
    EXPECT_EQ(HueStore_Get(HUE_STORE_SHINY)->count, 0u) << "back to the game's own: no entry";
    EXPECT_EQ(sCues, (std::vector<int32_t>{1, 3}));
}

TEST_F(HuePicker, FineStepsAndTheStickSaveOnceOnRelease) {
    CVarSetInteger("gEnhancements.HueChoice", 1);
    mRecord.species = 26;
    SetHue(100 * kDegree);
    // Saving and deleting the file leaves nothing pending, so a file found later was written by
    // the picker.
    HueStore_SaveToFile(HUE_STORE_HUE);
    std::filesystem::remove(mDir / "game.flash.hue");

    // 3 degrees are 192 units, from 100 to 103 degrees. A deflection of 1 still gives one unit, so
    // slow turning does not stall.
    mPad.x = 64.0f; // full deflection: 3 degrees a frame
    EXPECT_EQ(Hue_StoreChoice(&mRecord, &mPad), 1);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 103 * kDegree);
    mPad.x = 1.0f; // the smallest deflection still turns
    Hue_StoreChoice(&mRecord, &mPad);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 103 * kDegree + 1);
    EXPECT_FALSE(HueFileExists()) << "not while turning";
    mPad.x = 0.0f;
    mPad.held = 0x0100;
    Hue_StoreChoice(&mRecord, &mPad);
    EXPECT_FALSE(HueFileExists()) << "right still held";
    mPad.held = 0;
    // The first frame without stick or held direction writes the file, yet returns 0 because it
    // used no input.
    EXPECT_EQ(Hue_StoreChoice(&mRecord, &mPad), 0);
    EXPECT_TRUE(HueFileExists());
    std::filesystem::remove(mDir / "game.flash.hue");
    Hue_StoreChoice(&mRecord, &mPad);
    EXPECT_FALSE(HueFileExists()) << "saved once";

    mPad.repeated = 0x0200;
    EXPECT_EQ(Hue_StoreChoice(&mRecord, &mPad), 1);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 102 * kDegree + 1);
    mPad.repeated = 0x0300;
    EXPECT_EQ(Hue_StoreChoice(&mRecord, &mPad), 0) << "both directions cancel";
}

// The last argument says whether the step is a fresh press. A repeat that pushes against the bound
// stays silent, so holding the button does not sound cue 5 again and again.
TEST_F(HuePicker, AFineStepAtABoundSoundsOnlyWhenPressed) {
    CVarSetInteger("gEnhancements.HueChoice", 2);
    SetHue(30 * kDegree);
    EXPECT_EQ(Hue_StepFine(&mRecord, 64, 0), 0);
    EXPECT_TRUE(sCues.empty());
    EXPECT_EQ(Hue_StepFine(&mRecord, 64, 1), 0);
    EXPECT_EQ(sCues, (std::vector<int32_t>{5}));
    EXPECT_EQ(Hue_StepFine(&mRecord, -64, 1), 1);
    EXPECT_EQ(Hue_CurrentHue(&mRecord), 29 * kDegree);
    CVarSetInteger("gEnhancements.HueChoice", 0);
    EXPECT_EQ(Hue_StepFine(&mRecord, -64, 1), 0);
    EXPECT_EQ(Press(0x0010), 0);
}

// The bar's fill rectangles as (x0, y0, x1, y1, grey, alpha), in the order drawn.
struct Fill {
    // Corners are in pixels; grey is the top byte of the colour and alpha the lowest.
    int32_t x0, y0, x1, y1, grey, alpha;
    bool operator==(const Fill&) const = default;
};

// Points the global display list cursor at a local list, lets the picker draw, and walks the
// commands it wrote. The cursor is put back, so later drawing does not land in this list.
std::vector<Fill> DrawnFills(const MonRecord& record) {
    static DisplayCommand list[512];
    DisplayCommand* const saved = gDlCursor;
    gDlCursor = list;
    Hue_DrawPicker(100, 200, 54, 54, &record);
    std::vector<Fill> fills;
    uint32_t colour = 0;
    for (const DisplayCommand* c = list; c < gDlCursor; ++c) {
        // The command number sits in the top byte of the lower 32 bits of w0. 0xFA sets the colour
        // for the rectangles after it, so it has to be remembered until a 0xF6 comes.
        const uint32_t op = static_cast<uint32_t>(c->w0 >> 24) & 0xFF;
        if (op == 0xFA) {
            colour = static_cast<uint32_t>(c->w1);
        } else if (op == 0xF6) {
            // Coordinates are 12 bits in quarter pixels: 400 reads as 100. The first corner is in
            // w1, the second in w0.
            const auto corner = [](uint64_t w, int shift) { return static_cast<int32_t>((w >> shift) & 0xFFF) / 4; };
            fills.push_back({corner(c->w1, 12), corner(c->w1, 0), corner(c->w0, 12), corner(c->w0, 0),
                             static_cast<int32_t>(colour >> 24), static_cast<int32_t>(colour & 0xFF)});
        }
    }
    gDlCursor = saved;
    return fills;
}

// With no stored hue there are a backing and two bright keys. At 30 degrees the right key falls
// from alpha 72 to 24, and the stored hue adds the Z key with its backing.
TEST_F(HuePicker, TheBarDimsAKeyThatCannotStepAndShowsTheStoredMarks) {
    CVarSetInteger("gEnhancements.HueChoice", 2);
    EXPECT_EQ(DrawnFills(mRecord), (std::vector<Fill>{{100, 239, 153, 253, 0, 160},
                                                      {101, 240, 110, 252, 255, 72},
                                                      {143, 240, 152, 252, 255, 72}}));
    SetHue(30 * kDegree);
    EXPECT_EQ(DrawnFills(mRecord), (std::vector<Fill>{{100, 239, 153, 253, 0, 160},
                                                      {101, 240, 110, 252, 255, 72},
                                                      {143, 240, 152, 252, 255, 24}, // at the upper bound
                                                      {142, 200, 153, 214, 0, 160},  // the Z key
                                                      {143, 201, 152, 213, 255, 72}}));
    sExtraPressed = 1;
    Press(0);
    const std::vector<Fill> marked = DrawnFills(mRecord);
    // The shiny choice adds a backing and a face to the five earlier rectangles, at indices 5 and
    // 6.
    ASSERT_EQ(marked.size(), 7u) << "the shiny mark at the top left";
    EXPECT_EQ(marked[5].x0, 100);
    EXPECT_EQ(marked[5].y1, 214);

    CVarSetInteger("gEnhancements.HueChoice", 0);
    EXPECT_TRUE(DrawnFills(mRecord).empty());
}

} // namespace
