// The players and controllers page: its pure rules as tables, then the page in a launcher window on
// the GUI host, with the program's control deck, SDL's virtual gamepads and the window's last key
// set by the test, for the binding capture, the removal and the set-up of the virtual test pad.

#include "port/launcher/ControlsPage.h"

#include "LauncherHarness.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlPort.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/ControllerButton.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/controller/ControlDeck.h"
#include "libtessaro/controller/ControllerDefaultMappings.h"
#include "port/launcher/PadPlayers.h"
#include "support/VirtualGamepads.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <fstream>
#include <sstream>

namespace {

namespace L = Port::Launcher;

// ---- Pure rules -------------------------------------------------------------------------------------

TEST(ControlsPageRules, ShortenInputNameReplacesIconsAndSticksEverywhere) {
    // Each icon here is three UTF-8 bytes, and a word replaces the icon alone, keeping the text
    // around it. Two icons in a row give "DownDown", so every occurrence is replaced and no space
    // is added.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"D-Pad \xEF\x81\xA2", "D-Pad Up"},
        {"\xEF\x81\xA3\xEF\x81\xA3", "DownDown"},
        {"\xEF\x81\xA0 \xEF\x81\xA1", "Left Right"},
        {"\xEF\x83\x89", "Start"},
        {"\xEF\x81\xA7/\xEF\x81\xA8", "+/-"},
        {"Left Stick \xEF\x81\xA2", "LS Up"},
        {"Right Stick X", "RS X"},
        // The arrows go first, so an arrow's "Left" joins a following " Stick".
        {"\xEF\x81\xA0 Stick", "LS"},
        {"B12", "B12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::ShortenInputName(c.in), c.out) << c.in;
    }
}

// Both labels count bytes, not characters, and step back to the start of a character when the cut
// would split one. A chip label keeps 12 bytes whole and cuts 13 to 9 plus the dots. A pad name
// keeps 20 and is cut to 18 plus the dots.
TEST(ControlsPageRules, CutsKeepWholeCharacters) {
    EXPECT_EQ(L::ChipLabel("ABCDEFGHIJKL"), "ABCDEFGHIJKL");
    EXPECT_EQ(L::ChipLabel("ABCDEFGHIJKLM"), "ABCDEFGHI...");
    // "é" is two bytes; byte 9 would split the fifth one.
    EXPECT_EQ(L::ChipLabel("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...");
    EXPECT_EQ(L::PadNameLabel(std::string(20, 'x')), std::string(20, 'x'));
    EXPECT_EQ(L::PadNameLabel(std::string(25, 'x')), std::string(18, 'x') + "...");
    // Seventeen bytes then a three-byte character across the limit.
    EXPECT_EQ(L::PadNameLabel(std::string(17, 'x') + "\xE3\x83\x91" + "yyyy"), std::string(17, 'x') + "...");
    // Two bytes cannot hold a three-byte character, so nothing is left rather than a broken
    // sequence.
    EXPECT_EQ(L::CutUtf8("\xE3\x83\x91", 2), "");
}

TEST(ControlsPageRules, KeyboardChipsComeFirstThenByIdBytes) {
    // By bytes alone "GA1" would sort before "KB3", so the gamepad flag has to be compared before
    // the id. Within the keyboard group a prefix comes first: KB, then KB3, then KB30.
    std::vector<L::BindingChip> chips = {
        {"P0-B32768-GP0", "A", true}, {"P0-B32768-KB30", "A", false}, {"P0-B32768-GA1", "X", true},
        {"P0-B32768-KB3", "2", false}, {"P0-B32768-KB", "?", false},
    };
    L::SortChips(chips);
    std::vector<std::string> ids;
    for (const auto& chip : chips) {
        ids.push_back(chip.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"P0-B32768-KB", "P0-B32768-KB3", "P0-B32768-KB30", "P0-B32768-GA1",
                                             "P0-B32768-GP0"}));
}

// The choice follows the ids, not the order of the list. From 3 it goes to 7, from 7 to 12, and
// from 12 it wraps to 3. With no current pad it starts at the lowest id, and an empty list gives
// no choice.
TEST(ControlsPageRules, PadChoiceGoesToTheNextIdAndWraps) {
    std::vector<L::PadInfo> pads(3);
    pads[0].id = 12;
    pads[1].id = 3;
    pads[2].id = 7;
    EXPECT_EQ(L::PadChoiceTarget(pads, 12u), 3u);
    EXPECT_EQ(L::PadChoiceTarget(pads, 7u), 12u);
    EXPECT_EQ(L::PadChoiceTarget(pads, 3u), 7u);
    EXPECT_EQ(L::PadChoiceTarget(pads, std::nullopt), 3u);
    EXPECT_EQ(L::PadChoiceTarget({}, std::nullopt), std::nullopt);
}

TEST(ControlsPageRules, BindingTableRows) {
    EXPECT_EQ(L::kBindingTargets[3].buttons, 0x0040);
    for (int r = 0; r < L::kBindingRows; ++r) {
        // Rows 0 to 14 bind buttons, and the stick directions start at row 15.
        EXPECT_EQ(L::IsStickRow(r), r >= 15) << r;
    }
    // Row 17 holds direction 0 and row 15 direction 2, so a stick row's offset from 15 cannot
    // stand in for its direction.
    EXPECT_EQ(L::kBindingTargets[17].direction, 0);
    EXPECT_EQ(L::kBindingTargets[15].direction, 2);
}

TEST(ControlsPageRules, SetupTokens) {
    // Axis 2 rests at its minimum, as a trigger does, so movement has to be measured from these
    // values and not from 0.
    const std::vector<std::int16_t> rest = {0, 0, -32768, 0};
    struct Case {
        const char* label;
        L::JoystickReading reading;
        bool stick;
        const char* token;
    };
    // A reading lists buttons, then hats, then axes, and that is also the order of precedence:
    // button 1 wins although the hat and axis 0 are moved too. An axis counts from 20000 away from
    // rest. Axis 2 going from -32768 to 0 has moved 32768 and is named whole as "a2", while an
    // axis resting at 0 gives a signed half. A stick step names the whole axis instead, with "~"
    // when it moved the negative way.
    const std::vector<Case> cases = {
        {"nothing", {{false, false}, {0}, {0, 0, -32768, 0}}, false, ""},
        {"first button wins", {{false, true, true}, {1}, {32767, 0, -32768, 0}}, false, "b1"},
        {"hat up", {{false}, {1}, {0, 0, -32768, 0}}, false, "h0.1"},
        {"hat left", {{false}, {8}, {0, 0, -32768, 0}}, false, "h0.8"},
        {"diagonal gives nothing", {{false}, {3}, {0, 0, -32768, 0}}, false, ""},
        {"small move", {{}, {}, {19999, 0, -32768, 0}}, false, ""},
        {"positive half", {{}, {}, {20000, 0, -32768, 0}}, false, "+a0"},
        {"negative half", {{}, {}, {0, -20000, -32768, 0}}, false, "-a1"},
        {"trigger at its minimum", {{}, {}, {0, 0, 0, 0}}, false, "a2"},
        {"stick right", {{}, {}, {0, 0, -32768, 32767}}, true, "a3"},
        {"stick inverted", {{}, {}, {0, -32768, -32768, 0}}, true, "a1~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L::PadSetupToken(c.reading, rest, c.stick), c.token) << c.label;
    }
}

TEST(ControlsPageRules, MappingLineKeepsTheNameInItsField) {
    // Commas separate the fields of a mapping line, so a comma in the name would shift all that
    // follows. The comma, the line feed and the delete character each become one space, which is
    // why "Pad, Mk" gets two.
    EXPECT_EQ(L::PadMappingLine("03000000", "Pad, Mk\n2\x7F", "a:b0,", "Linux"), "03000000,Pad  Mk 2 ,a:b0,platform:Linux,");
    // No bindings must not leave an empty field between the name and the platform.
    EXPECT_EQ(L::PadMappingLine("03000000", "Pad", "", "Linux"), "03000000,Pad,platform:Linux,");
    EXPECT_EQ(L::MappingLineName("A\tB\r\nC"), "A B  C");
}

// ---- The page in the window -------------------------------------------------------------------------

// Virtual gamepads start with every axis at 0, which for a trigger is half pressed.
void ReleaseTriggers(KorvaneTest::VirtualGamepads& gamepads, SDL_JoystickID id) {
    // The raw axis runs from -32768 to 32767, so its lowest value is a released trigger.
    gamepads.SetAxis(id, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -32768);
    gamepads.SetAxis(id, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
}

// The program's deck; its controllers and it hold each other until the ports are emptied.
class ProgramDeck : public KVT::ControlDeck {
  public:
    using KVT::ControlDeck::ControlDeck;
    void UnplugAll() {
        for (const auto& port : mPorts) {
            port->Disconnect();
        }
    }
};

// Gives each test its own control deck, built on the harness's window and variables and handed to
// the controller bridge, with the launcher already on the controllers page. Tests click rows by
// their place in the layout and read the result back from the controller of port 0, not from the
// screen.
class ControlsPageWindow : public KorvaneTest::LauncherFixture {
  protected:
    ControlsPageWindow() {
        // The pad players' state lives outside the fixture, so it is reset on both sides of a test
        // to keep one test's pads out of the next.
        L::ResetPadPlayersForTests();
        Launcher->mLanguagePromptState = 0;
        Launcher->mControlsOpen = true;
        auto names = KVT::ControlDeck::ConsoleButtonNames();
        names[0x0040] = "LZ";
        mDeck = std::make_shared<ProgramDeck>(std::vector<std::uint16_t>{},
                                                   KVT::ControllerDefaultMappings::CreateStartupDefaults(), names,
                                                   Harness.Window, Harness.ConsoleVariables);
        mDeck->Init(&mBits);
        ControllerBridgeSetControlDeck(mDeck);
    }
    // The bridge lets go of the deck first. The mappings are cleared while the controllers can
    // still be reached through their ports, and the ports are emptied last; after that the release
    // of mDeck can free the deck.
    ~ControlsPageWindow() override {
        L::ResetPadPlayersForTests();
        ControllerBridgeSetControlDeck(nullptr);
        for (int port = 0; port < 4; ++port) {
            if (auto controller = mDeck->GetControllerByPort(static_cast<std::uint8_t>(port))) {
                controller->ClearAllMappings();
            }
        }
        mDeck->UnplugAll();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Harness.Frame();
        }
    }
    // Call this after attaching a virtual pad: the deck's list of connected gamepads is renewed
    // first, then the launcher's players.
    void Refresh() {
        mDeck->GetConnectedPhysicalDeviceManager()->RefreshConnectedSDLGamepads();
        L::RefreshPadPlayers();
    }
    std::vector<L::BindingChip> Chips(int row) { return L::RowChips(L::ControllerForPort(0), row, 0); }
    // The design point of a row's chip k (3 for its "+" button), page on the desktop.
    ImVec2 ChipPoint(int row, int k) const {
        // Rows 0 to 9 stand in the left column and the rest in the right one, 29 units apart.
        // Chips are 98 apart, and the 46 and 12 lead into the chip. Row 18 with k 3 gives x = 496
        // + 412 + 13 = 921 and y = 58 + 56 + 29 * 8 + 12 = 358. These numbers must follow any
        // change to the page's layout.
        const float x = (row < 10 ? 30.0f : 496.0f) + (k == 3 ? 412.0f + 13.0f : 96.0f + 98.0f * k + 46.0f);
        const float y = 58.0f + 56.0f + 29.0f * static_cast<float>(row < 10 ? row : row - 10) + 12.0f;
        return ImVec2(x, y);
    }
    void ClickChip(int row, int k) {
        const ImVec2 at = ChipPoint(row, k);
        Click(at.x, at.y);
    }
    // Port 0 in the code is Port1 in the variable's name. An unset variable reads as 0.
    std::int32_t HasConfig() { return Harness.ConsoleVariables->GetInteger("gControllers.Port1.HasConfig", 0); }

    KorvaneTest::VirtualGamepads mGamepads;
    // Declared before mDeck, so it is destroyed after it and the pointer given to Init does not
    // outlive its target while the deck exists.
    std::uint8_t mBits = 0;
    std::shared_ptr<ProgramDeck> mDeck;
};

TEST_F(ControlsPageWindow, AKeyReplacesTheClickedChip) {
    Frames(2);
    const std::vector<L::BindingChip> before = Chips(0);
    ASSERT_FALSE(before.empty());
    const std::string replaced = before.front().id;
    // Set to 0 here so that the 1 checked at the end can only come from the capture.
    Harness.ConsoleVariables->SetInteger("gControllers.Port1.HasConfig", 0);

    ClickChip(0, 0);
    ASSERT_EQ(Launcher->mCaptureIndex, 0);
    Frames(2);
    // 0x25 is 37 in decimal, which is why the new binding's id is searched for "KB37".
    Harness.Window->SetLastScancode(0x25); // K
    Frames(1);
    Harness.Window->SetLastScancode(-1);
    EXPECT_EQ(Launcher->mCaptureIndex, -1);

    const std::vector<L::BindingChip> after = Chips(0);
    bool hasK = false;
    for (const auto& chip : after) {
        // The old id must be gone and the count unchanged: a capture started from a chip replaces
        // that binding, while one started from "+" adds to the row.
        EXPECT_NE(chip.id, replaced);
        hasK = hasK || (!chip.gamepad && chip.id.find("KB37") != std::string::npos);
    }
    EXPECT_TRUE(hasK);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(HasConfig(), 1);
    // The capture must also reach the config file, or the binding would be lost at the next start.
    std::ifstream saved(Harness.Dir.Path() / "korvane.cfg.json");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("KB37"), std::string::npos);
}

TEST_F(ControlsPageWindow, EscapeEndsTheCaptureAndIsNeverBound) {
    Frames(2);
    const std::size_t before = Chips(1).size();
    // The window's last key Escape ends an armed capture without a binding.
    ClickChip(1, 3);
    ASSERT_EQ(Launcher->mCaptureIndex, 1);
    Frames(2);
    Harness.Window->SetLastScancode(1);
    Frames(2);
    Harness.Window->SetLastScancode(-1);
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
    EXPECT_EQ(Chips(1).size(), before);
    // So does the GUI's Escape, before anything is pressed.
    ClickChip(1, 3);
    ASSERT_EQ(Launcher->mCaptureIndex, 1);
    Harness.Frame({ImGuiKey_Escape});
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
    Frames(2);
    EXPECT_EQ(Chips(1).size(), before);
    // The same key press must not also close the page.
    EXPECT_TRUE(Launcher->mControlsOpen);
}

TEST_F(ControlsPageWindow, AHeldPadButtonMustBeReleasedFirstAndTheSameInputKeepsOneChip) {
    const SDL_JoystickID pad = mGamepads.Attach();
    ReleaseTriggers(mGamepads, pad);
    Refresh();
    Frames(2);
    // Pressed before the click, so the capture begins with the button already down.
    mGamepads.SetButton(pad, SDL_GAMEPAD_BUTTON_NORTH, true);
    ClickChip(4, 3);
    ASSERT_EQ(Launcher->mCaptureIndex, 4);
    Frames(4);
    EXPECT_EQ(Launcher->mCaptureIndex, 4) << "bound the button held when the capture began";
    // The release alone binds nothing; it only lets the next press count.
    mGamepads.SetButton(pad, SDL_GAMEPAD_BUTTON_NORTH, false);
    Frames(2);
    EXPECT_EQ(Launcher->mCaptureIndex, 4);
    mGamepads.SetButton(pad, SDL_GAMEPAD_BUTTON_WEST, true);
    Frames(2);
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
    mGamepads.SetButton(pad, SDL_GAMEPAD_BUTTON_WEST, false);
    const std::vector<L::BindingChip> bound = Chips(4);
    std::string westId;
    for (const auto& chip : bound) {
        // The row may hold other gamepad chips, so the new one is found by the label of the west
        // button.
        if (chip.gamepad && chip.label == "X") {
            westId = chip.id;
        }
    }
    ASSERT_FALSE(westId.empty());

    // Capturing that binding again with the same input leaves it one chip.
    std::size_t k = 0;
    while (k < bound.size() && bound[k].id != westId) {
        ++k;
    }
    // ChipPoint places chips 0 to 2 only; a k of 3 would hit the "+" button and add instead of
    // replace.
    ASSERT_LT(k, 3u);
    ClickChip(4, static_cast<int>(k));
    Frames(2);
    mGamepads.SetButton(pad, SDL_GAMEPAD_BUTTON_WEST, true);
    Frames(2);
    mGamepads.SetButton(pad, SDL_GAMEPAD_BUTTON_WEST, false);
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
    EXPECT_EQ(Chips(4).size(), bound.size());
}

TEST_F(ControlsPageWindow, AStickRowTakesAPushedAxisAndARightClickRemovesAChip) {
    const SDL_JoystickID pad = mGamepads.Attach();
    ReleaseTriggers(mGamepads, pad);
    Refresh();
    Frames(2);
    auto stick = L::ControllerForPort(0)->GetLeftStick();
    // The direction is emptied first, so the captured axis ends up as the row's only chip and chip
    // 0 is the one to remove.
    for (const auto& [id, mapping] : stick->GetMappingsForDirection(Kit::StickDirection::Right)) {
        stick->ClearMapping(Kit::StickDirection::Right, id);
    }
    ClickChip(18, 3);
    Frames(2);
    // The row belongs to the left stick, yet it takes an axis of the right one: the input is not
    // tied to the stick it drives.
    mGamepads.SetAxis(pad, SDL_GAMEPAD_AXIS_RIGHTX, 30000);
    Frames(2);
    mGamepads.SetAxis(pad, SDL_GAMEPAD_AXIS_RIGHTX, 0);
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
    const std::vector<L::BindingChip> chips = Chips(18);
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_TRUE(chips[0].gamepad);
    EXPECT_EQ(HasConfig(), 1);

    // A marker that is neither 0 nor 1, so both setting and clearing the variable during the
    // removal would show.
    Harness.ConsoleVariables->SetInteger("gControllers.Port1.HasConfig", 5);
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 at = ScreenPoint(ChipPoint(18, 0).x, ChipPoint(18, 0).y);
    // The move, the press and the release each get a frame, so the GUI sees the pointer over the
    // chip before the button goes down.
    io.AddMousePosEvent(at.x, at.y);
    Harness.Frame();
    io.AddMouseButtonEvent(ImGuiMouseButton_Right, true);
    Harness.Frame();
    io.AddMouseButtonEvent(ImGuiMouseButton_Right, false);
    Harness.Frame();
    EXPECT_TRUE(Chips(18).empty());
    EXPECT_EQ(HasConfig(), 5) << "removal must leave HasConfig alone";
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
}

TEST_F(ControlsPageWindow, TheTestPadIsSetUpAndBecomesAGamepad) {
    L::AttachTestPad();
    const std::vector<L::UnmappedController> unknown = L::ListUnmappedControllers();
    ASSERT_EQ(unknown.size(), 1u);
    const SDL_JoystickID id = unknown[0].id;
    Frames(2);
    // Held at the start: the first step waits for a release.
    L::PressTestPadButton(0);
    Click(16.0f + 1028.0f - 124.0f + 55.0f, 58.0f + 366.0f - 28.0f + 12.0f);
    ASSERT_TRUE(Launcher->mSetupJoystick != nullptr);
    Frames(3);
    EXPECT_EQ(Launcher->mSetupStep, 0);
    L::PressTestPadButton(-1);
    Frames(1);
    // Held for three frames, it must still answer only the first step; the next one waits for a
    // release.
    L::PressTestPadButton(2);
    Frames(3);
    EXPECT_EQ(Launcher->mSetupStep, 1) << "one press answers one step";
    L::PressTestPadButton(-1);
    Frames(1);
    L::PressTestPadButton(5);
    Frames(1);
    L::PressTestPadButton(-1);
    Frames(1);
    // An empty token skips a step. Skipping the remaining ones ends the set-up, which closes the
    // joystick and so ends the loop.
    while (Launcher->mSetupJoystick) {
        Launcher->AdvancePadSetup("");
    }
    EXPECT_EQ(Launcher->mPadStatus, "Test Unknown Pad is set up: it now plays like any other controller.");
    EXPECT_TRUE(SDL_IsGamepad(id));
    std::ifstream db(Harness.Dir.Path() / "gamecontrollerdb.txt");
    std::string line;
    std::getline(db, line);
    // Only the two answered steps appear, as buttons 2 and 5; the skipped ones leave no entry.
    EXPECT_EQ(line, unknown[0].guid + ",Test Unknown Pad,a:b2,b:b5,platform:" + SDL_GetPlatform() + ",");
}

TEST_F(ControlsPageWindow, UnpluggingDuringTheSetUpSaysSo) {
    L::AttachTestPad();
    const std::vector<L::UnmappedController> unknown = L::ListUnmappedControllers();
    ASSERT_EQ(unknown.size(), 1u);
    Frames(2);
    Click(16.0f + 1028.0f - 124.0f + 55.0f, 58.0f + 366.0f - 28.0f + 12.0f);
    ASSERT_TRUE(Launcher->mSetupJoystick != nullptr);
    L::ResetPadPlayersForTests(); // detaches the test pad
    Frames(2);
    EXPECT_TRUE(Launcher->mSetupJoystick == nullptr);
    EXPECT_EQ(Launcher->mPadStatus, "The controller was disconnected.");
    // A set-up that was broken off must not save the part already answered.
    EXPECT_FALSE(std::filesystem::exists(Harness.Dir.Path() / "gamecontrollerdb.txt"));
}

} // namespace
