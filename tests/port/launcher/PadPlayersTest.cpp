// The players of connected pads on a real connected-device manager fed by SDL's virtual gamepads,
// with the control deck and console variables reached through their bridges, as the launcher has
// them.

#include "port/launcher/PadPlayers.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "support/FakeControlDeck.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/VirtualGamepads.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The application-category lines SDL's log is given while it lives.
class SdlLogCapture {
  public:
    // The previous function and its data are kept as a pair, because the destructor has to give
    // both back to SDL.
    SdlLogCapture() {
        SDL_GetLogOutputFunction(&mPrevious, &mPreviousData);
        // SDL now holds this object's address and passes it to Record with each line, which is why
        // copying is deleted.
        SDL_SetLogOutputFunction(&Record, this);
    }
    ~SdlLogCapture() { SDL_SetLogOutputFunction(mPrevious, mPreviousData); }
    SdlLogCapture(const SdlLogCapture&) = delete;
    SdlLogCapture& operator=(const SdlLogCapture&) = delete;

    // The lines that begin with the prefix.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        // rfind with start 0 can match only at the very beginning, so a line that merely contains
        // the prefix further on is left out.
        std::copy_if(mLines.begin(), mLines.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return found;
    }

  private:
    // Static because SDL takes a plain function pointer; the object comes back through the first
    // argument. Lines are not passed on to the previous function, so they stay out of the usual
    // output while a capture is alive.
    static void SDLCALL Record(void* self, int category, SDL_LogPriority priority, const char* message) {
        if (category == SDL_LOG_CATEGORY_APPLICATION && priority == SDL_LOG_PRIORITY_INFO) {
            static_cast<SdlLogCapture*>(self)->mLines.emplace_back(message);
        }
    }

    // Both are filled by the constructor before the new function is set.
    SDL_LogOutputFunction mPrevious = nullptr;
    void* mPreviousData = nullptr;
    std::vector<std::string> mLines;
};

std::string Guid(SDL_JoystickID id) {
    // A GUID is 16 bytes, so its text is 32 hex digits plus the terminating zero.
    char text[33] = {};
    SDL_GUIDToString(SDL_GetJoystickGUIDForID(id), text, sizeof text);
    return text;
}

std::string SavedName(SDL_JoystickID id) {
    // The key depends on the GUID and not on the instance id, so a saved player outlasts
    // replugging, and pads with equal GUIDs share one entry. The value counts players from 1, with
    // 0 for none.
    return "gPort.PadPlayer." + Guid(id);
}

// Virtual gamepads start with every axis at 0, which for a trigger is half pressed.
void ReleaseTriggers(KorvaneTest::VirtualGamepads& gamepads, SDL_JoystickID id) {
    // The lowest raw value is a released trigger. Left at 0, SDL would report about 16383 of
    // 32767, which is beyond the 16000 limit and would make every pad look active.
    gamepads.SetAxis(id, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -32768);
    gamepads.SetAxis(id, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
}

// Wires a fresh set of variables, deck and device manager to the bridges for each test. A test
// attaches pads, lets the manager see them, optionally saves players, and then calls
// RefreshPadPlayers.
class PadPlayers : public ::testing::Test {
  protected:
    PadPlayers() {
        // The players are kept outside the fixture, so what an earlier test left must go before
        // this one starts.
        L::ResetPadPlayersForTests();
        mVariables = std::make_shared<Kit::ConsoleVariable>(
            std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr));
        CVarBridgeSetConsoleVariable(mVariables);
        mDeck->UseControllerSettings(mVariables);
        mDeck->SetConnectedPhysicalDeviceManager(mManager);
        ControllerBridgeSetControlDeck(mDeck);
    }
    ~PadPlayers() override {
        // The bridges are emptied while the members are still alive, so that they do not go on
        // pointing at this test's deck and variables in the next one.
        L::ResetPadPlayersForTests();
        ControllerBridgeSetControlDeck(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
        mDeck->ReleaseControllers();
    }

    // Attaches pads with these names and lets the manager see them; ids ascend in this order.
    std::vector<SDL_JoystickID> Attach(const std::vector<const char*>& names) {
        std::vector<SDL_JoystickID> ids;
        for (const char* name : names) {
            ids.push_back(mGamepads.Attach({}, name));
        }
        // ListPads reports what the manager has seen, so a pad attached after this call stays
        // unknown until the next refresh.
        mManager->RefreshConnectedSDLGamepads();
        return ids;
    }

    // Maps each listed pad to its player, counted from 0, or to kNoPlayer. Keyed by id, so
    // comparisons do not depend on the order of the list.
    std::map<SDL_JoystickID, std::int32_t> Players() {
        std::map<SDL_JoystickID, std::int32_t> players;
        for (const L::PadInfo& pad : L::ListPads()) {
            players[pad.id] = pad.player;
        }
        return players;
    }

    // Each port ignores exactly the pads that are not its player's.
    void ExpectPortsFollowPlayers(const std::vector<SDL_JoystickID>& ids) {
        const auto players = Players();
        for (std::uint8_t port = 0; port < 4; ++port) {
            SCOPED_TRACE(testing::Message() << "port " << int(port));
            Kit::ConnectedPhysicalDeviceManager::IdSet blocked;
            for (const SDL_JoystickID id : ids) {
                // Player and port both count from 0 here. With two pads on players 0 and 1, port 0
                // blocks the second, port 1 the first, and ports 2 and 3 block both; a pad without
                // a player is blocked on all four. An id that is not listed makes at() throw and
                // fails the test.
                if (players.at(id) != port) {
                    blocked.insert(id);
                }
            }
            EXPECT_EQ(mManager->GetIgnoredGamepadsForPort(port), blocked);
        }
    }

    // Takes the port counted from 0, unlike HasConfig below, which takes the number from 1 that
    // stands in the variable's name. A gamepad mapping on the left stick serves as the sign that
    // the defaults were applied.
    bool StickHasGamepadDefaults(std::uint8_t port) {
        return mDeck->GetControllerByPort(port)->GetLeftStick()->HasMappingsForPhysicalDeviceType(
            Kit::DeviceKind::Gamepad);
    }
    // Gives the player counted from 1, or 0 if none is saved, so a pad whose entry in Players() is
    // 1 has 2 here.
    std::int32_t Saved(SDL_JoystickID id) { return mVariables->GetInteger(SavedName(id).c_str(), 0); }
    std::int32_t HasConfig(int port) {
        return mVariables->GetInteger(("gControllers.Port" + std::to_string(port) + ".HasConfig").c_str(), 0);
    }

    // The order of the members matters: they are destroyed from the last to the first, so SDL's
    // log function is put back before the gamepads go.
    KorvaneTest::VirtualGamepads mGamepads;
    SdlLogCapture mLog;
    TempDir mDir;
    // Reads mDir's path and therefore has to be declared after it. The controller database that
    // AddControllerMapping writes is found through this variable, which is why the tests look for
    // it in mDir.
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::ConsoleVariable> mVariables;
    std::shared_ptr<Kit::ConnectedPhysicalDeviceManager> mManager =
        std::make_shared<Kit::ConnectedPhysicalDeviceManager>();
    std::shared_ptr<KorvaneTest::FakeControlDeck> mDeck = std::make_shared<KorvaneTest::FakeControlDeck>();
};

// One row of the assignment test. The three lists run in parallel, one entry for each pad in the
// order of attaching, and must have the same length.
struct AssignmentCase {
    const char* label;
    std::vector<const char*> names;
    // The saved player of each pad before the first refresh, 0 for none.
    std::vector<std::int32_t> saved;
    // The expected players counted from 0, while the saved ones above count from 1: a saved 3 is
    // expected as 2.
    std::vector<std::int32_t> players;
};

TEST_F(PadPlayers, SavedPlayersComeFirstThenTheLowestFreeOnesAndEachPortTakesOnlyItsPlayersPad) {
    // In the last row Pad A keeps its saved 3 as index 2. Pad B has nothing saved and takes the
    // lowest free index 0. Pad C's 9 lies outside 1 to 4, so it is dealt with like B and gets 1.
    const AssignmentCase cases[] = {
        {"two pads of one model, saved as player 1: the lower id keeps it",
         {"Same Pad", "Same Pad"},
         {1, 1},
         {0, 1}},
        {"five pads without saved players: the fifth has none",
         {"Pad 1", "Pad 2", "Pad 3", "Pad 4", "Pad 5"},
         {0, 0, 0, 0, 0},
         {0, 1, 2, 3, L::kNoPlayer}},
        {"saved players stay, a saved value out of range waits like none",
         {"Pad A", "Pad B", "Pad C"},
         {3, 0, 9},
         {2, 0, 1}},
    };
    for (const AssignmentCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture, so players, port settings and manager start anew for each.
        // The saved players under gPort.PadPlayer are not cleared: a new case needs pad names for
        // which no earlier case saved a player.
        L::ResetPadPlayersForTests();
        mVariables->ClearBlock("gControllers");
        mManager = std::make_shared<Kit::ConnectedPhysicalDeviceManager>();
        mDeck->SetConnectedPhysicalDeviceManager(mManager);
        const std::vector<SDL_JoystickID> ids = Attach(c.names);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // A 0 leaves the entry absent instead of storing a zero.
            if (c.saved[i] != 0) {
                mVariables->SetInteger(SavedName(ids[i]).c_str(), c.saved[i]);
            }
        }
        // The capture collects over all cases, so each one is measured against the count before
        // its own refresh.
        const std::size_t linesBefore = mLog.Lines("[pads]").size();

        L::RefreshPadPlayers();

        // Bit n stands for player n counted from 0: two pads give 0b11, and five pads give 0b1111
        // because the fifth adds no bit.
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(Players().at(ids[i]), c.players[i]) << "pad " << i;
            if (c.players[i] != L::kNoPlayer) {
                mask |= 1u << c.players[i];
            }
        }
        EXPECT_EQ(L::PlayersWithPads(), mask);
        ExpectPortsFollowPlayers(ids);
        // Ports 2 to 4 with a pad got gamepad defaults; port 1 is the start-up's.
        EXPECT_EQ(HasConfig(1), 0);
        // Ports count from 1 here, hence the shift by port - 1. In the last case the mask is
        // 0b111, so ports 2 and 3 have a configuration and port 4 has none.
        for (int port = 2; port <= 4; ++port) {
            EXPECT_EQ(HasConfig(port), (mask & (1u << (port - 1))) != 0 ? 1 : 0) << "port " << port;
        }
        // Index 1 is port 2, which has a pad in all three cases.
        EXPECT_TRUE(StickHasGamepadDefaults(1));
        EXPECT_EQ(mLog.Lines("[pads]").size(), linesBefore + 1);

        // Pads left attached would be found by the next case's manager and take players there.
        for (const SDL_JoystickID id : ids) {
            mGamepads.Detach(id);
        }
    }
}

TEST_F(PadPlayers, APortWithItsOwnSettingsKeepsThem) {
    // Has to be set before the refresh, which would otherwise give port 3 the gamepad defaults.
    // Port3 in the name is index 2 in the checks below.
    mVariables->SetInteger("gControllers.Port3.HasConfig", 1);
    Attach({"Pad 1", "Pad 2", "Pad 3"});
    L::RefreshPadPlayers();
    EXPECT_TRUE(StickHasGamepadDefaults(1));
    // The marked port gets no default mapping although the third pad is its player's; port 2,
    // without the mark, did get them.
    EXPECT_FALSE(StickHasGamepadDefaults(2));
}

TEST_F(PadPlayers, ThePadListIsSortedByPlayerWithPadsWithoutOneLastAndTheLogNamesEveryPad) {
    const auto ids = Attach({"Pad 1", "Pad 2", "Pad 3", "Pad 4", "Pad 5"});
    // Saved 4 and 1 become players 3 and 0. The second and third pad then fill the gaps 1 and 2 in
    // the order of their ids, and the fifth finds no player left.
    mVariables->SetInteger(SavedName(ids[0]).c_str(), 4);
    mVariables->SetInteger(SavedName(ids[3]).c_str(), 1);
    L::RefreshPadPlayers();

    std::vector<std::pair<SDL_JoystickID, std::int32_t>> order;
    for (const L::PadInfo& pad : L::ListPads()) {
        order.emplace_back(pad.id, pad.player);
        EXPECT_EQ(pad.guid, Guid(pad.id));
        // SDL_GetGamepadFromID knows only opened gamepads and gives null for others. The null
        // check below keeps two nulls from passing as equal.
        EXPECT_EQ(pad.gamepad, SDL_GetGamepadFromID(pad.id));
        EXPECT_NE(pad.gamepad, nullptr);
    }
    const std::vector<std::pair<SDL_JoystickID, std::int32_t>> expected = {
        {ids[3], 0}, {ids[1], 1}, {ids[2], 2}, {ids[0], 3}, {ids[4], L::kNoPlayer}};
    EXPECT_EQ(order, expected);

    const auto lines = mLog.Lines("[pads]");
    ASSERT_EQ(lines.size(), 1u);
    // The log goes by attaching order and counts players from 1, whereas the list above is sorted
    // by player and counts from 0.
    EXPECT_EQ(
        lines[0],
        "[pads] 5 controller(s): [player 4: Pad 1] [player 2: Pad 2] [player 3: Pad 3] [player 1: Pad 4] "
        "[none: Pad 5]");
}

TEST_F(PadPlayers, GivingAPadAnotherPlayerSwapsTheTwoAndSavesBoth) {
    const auto ids = Attach({"Pad 1", "Pad 2"});
    L::RefreshPadPlayers();
    ASSERT_EQ(Players(), (std::map<SDL_JoystickID, std::int32_t>{{ids[0], 0}, {ids[1], 1}}));

    // Takes the player counted from 0 and stores it counted from 1. It also refreshes by itself:
    // the players and the ports are checked below without another call to RefreshPadPlayers.
    L::SetPadPlayer(ids[1], 0);

    EXPECT_EQ(Saved(ids[1]), 1);
    EXPECT_EQ(Saved(ids[0]), 2);
    EXPECT_EQ(Players(), (std::map<SDL_JoystickID, std::int32_t>{{ids[0], 1}, {ids[1], 0}}));
    ExpectPortsFollowPlayers(ids);
    // The saves reached the settings file.
    EXPECT_NE(mDir.Read("korvane.cfg.json").find(Guid(ids[0])), std::string::npos);
    // The same pads: the asked-for refresh logs nothing new.
    EXPECT_EQ(mLog.Lines("[pads]").size(), 1u);

    // A player that does not exist changes nothing.
    L::SetPadPlayer(ids[0], 4);
    // Valid players are 0 to 3, so 4 is the first one refused; neither the saved value nor the
    // current player moves.
    EXPECT_EQ(Saved(ids[0]), 2);
    EXPECT_EQ(Players().at(ids[0]), 1);
}

TEST_F(PadPlayers, TheFifthPadGivenPlayerOneLeavesThePadThatHadItWithoutAPlayer) {
    const auto ids = Attach({"Pad 1", "Pad 2", "Pad 3", "Pad 4", "Pad 5"});
    L::RefreshPadPlayers();
    // Saves 2, 3 and 4 for the second to fourth pad. Pads without a saved player are dealt the
    // lowest free one at each refresh, so without these entries the first pad would take player 2
    // after losing player 1, and the others would shift.
    for (std::int32_t player = 1; player < 4; ++player) {
        L::SetPadPlayer(ids[static_cast<std::size_t>(player)], player);
    }

    L::SetPadPlayer(ids[4], 0);

    EXPECT_EQ(Saved(ids[4]), 1);
    // The fifth pad had no player to hand over in exchange, so the first pad ends with no saved
    // player instead of a swapped one.
    EXPECT_EQ(Saved(ids[0]), 0);
    EXPECT_EQ(Players(), (std::map<SDL_JoystickID, std::int32_t>{
                             {ids[0], L::kNoPlayer}, {ids[1], 1}, {ids[2], 2}, {ids[3], 3}, {ids[4], 0}}));
    ExpectPortsFollowPlayers(ids);
    EXPECT_EQ(L::PlayersWithPads(), 0xFu);
}

TEST_F(PadPlayers, UnpluggingAPadLogsTheNewListAndAnUnchangedListLogsNothing) {
    const auto ids = Attach({"Pad 1", "Pad 2"});
    L::RefreshPadPlayers();
    // Repeating the refresh with the same pads must not log again, so one line is expected after
    // two calls.
    L::RefreshPadPlayers();
    EXPECT_EQ(mLog.Lines("[pads]").size(), 1u);

    mGamepads.Detach(ids[0]);
    // The manager has to notice the missing pad first; RefreshPadPlayers works from the manager's
    // list.
    mManager->RefreshConnectedSDLGamepads();
    L::RefreshPadPlayers();
    L::RefreshPadPlayers();

    const auto lines = mLog.Lines("[pads]");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "[pads] 1 controller(s): [player 1: " + std::string(SDL_GetGamepadNameForID(ids[1])) + "]");
    // Nothing saved: the pad left takes the lowest free player.
    EXPECT_EQ(Players(), (std::map<SDL_JoystickID, std::int32_t>{{ids[1], 0}}));
    // Only bit 0 is set, since the remaining pad moved from player 1 to player 0.
    EXPECT_EQ(L::PlayersWithPads(), 1u);
}

TEST_F(PadPlayers, WithoutADeviceManagerNothingHappens) {
    Attach({"Pad 1"});
    // Two stages are tried: first a deck without a manager, then no deck at all. Both must give an
    // empty list, and neither may log a line or write port settings.
    mDeck->SetConnectedPhysicalDeviceManager(nullptr);
    L::RefreshPadPlayers();
    EXPECT_TRUE(L::ListPads().empty());
    ControllerBridgeSetControlDeck(nullptr);
    L::RefreshPadPlayers();
    EXPECT_TRUE(L::ListPads().empty());
    EXPECT_EQ(L::PlayersWithPads(), 0u);
    EXPECT_TRUE(mLog.Lines("[pads]").empty());
    EXPECT_EQ(HasConfig(2), 0);
}

TEST_F(PadPlayers, APlayersPadIsActiveWhileAButtonIsDownOrAnAxisIsBeyondSixteenThousand) {
    const auto ids = Attach({"Pad 1", "Pad 2"});
    L::RefreshPadPlayers();
    // Both pads are released, because the second one must also be at rest when player 1 is checked
    // below.
    for (const SDL_JoystickID id : ids) {
        ReleaseTriggers(mGamepads, id);
    }
    EXPECT_FALSE(L::PlayerPadActive(0));

    // The limit itself does not count: 16000 is at rest and 16001 is active, in both directions.
    // The value -32768 has no positive counterpart in 16 bits, so a magnitude taken in that type
    // would go wrong in the first row.
    const struct {
        int axis;
        Sint16 value;
        bool active;
    } axes[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, -32768, true},  {SDL_GAMEPAD_AXIS_LEFTX, 16000, false},
        {SDL_GAMEPAD_AXIS_LEFTX, -16000, false}, {SDL_GAMEPAD_AXIS_LEFTY, 16001, true},
        {SDL_GAMEPAD_AXIS_RIGHTY, -16001, true},
    };
    for (const auto& a : axes) {
        SCOPED_TRACE(testing::Message() << "axis " << a.axis << " at " << a.value);
        mGamepads.SetAxis(ids[0], a.axis, a.value);
        EXPECT_EQ(L::PlayerPadActive(0), a.active);
        // Back to the centre, so that the next row is judged by its own axis alone.
        mGamepads.SetAxis(ids[0], a.axis, 0);
    }
    for (const int button :
         {SDL_GAMEPAD_BUTTON_SOUTH, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_MISC1}) {
        mGamepads.SetButton(ids[0], button, true);
        EXPECT_TRUE(L::PlayerPadActive(0)) << "button " << button;
        EXPECT_FALSE(L::PlayerPadActive(1)) << "the other player's pad";
        mGamepads.SetButton(ids[0], button, false);
    }
    EXPECT_FALSE(L::PlayerPadActive(0));
    // Index 2 is a valid player without a pad, which counts as not active.
    EXPECT_FALSE(L::PlayerPadActive(2)) << "no pad";
}

TEST(PadButtonNames, FaceLettersFollowTheLabelAndTheOtherNamesTheFamilyOfThePad) {
    // The label decides for face letters and is ignored for names such as "Start". An unknown
    // label leaves the letter as it is. Other names follow the pad's type, so "View" is "Select"
    // on one type and "Share" on another. Types without names of their own, and a lower-case "a",
    // give the name back unchanged.
    const struct {
        SDL_GamepadType type;
        SDL_GamepadButtonLabel label;
        const char* name;
        const char* expected;
    } cases[] = {
        {SDL_GAMEPAD_TYPE_PS4, SDL_GAMEPAD_BUTTON_LABEL_CROSS, "A", "Cross"},
        {SDL_GAMEPAD_TYPE_PS4, SDL_GAMEPAD_BUTTON_LABEL_TRIANGLE, "Y", "Triangle"},
        {SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO, SDL_GAMEPAD_BUTTON_LABEL_B, "A", "B"},
        {SDL_GAMEPAD_TYPE_XBOXONE, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "X", "X"},
        {SDL_GAMEPAD_TYPE_PS3, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "Xbox", "PS"},
        {SDL_GAMEPAD_TYPE_PS3, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "View", "Select"},
        {SDL_GAMEPAD_TYPE_PS5, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "View", "Share"},
        {SDL_GAMEPAD_TYPE_PS4, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "RT", "R2"},
        {SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "LT", "ZL"},
        {SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "View", "-"},
        {SDL_GAMEPAD_TYPE_XBOX360, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "Xbox", "Guide"},
        {SDL_GAMEPAD_TYPE_XBOX360, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "View", "Back"},
        {SDL_GAMEPAD_TYPE_STANDARD, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "Xbox", "Xbox"},
        {SDL_GAMEPAD_TYPE_COUNT, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "LB", "LB"},
        {SDL_GAMEPAD_TYPE_PS4, SDL_GAMEPAD_BUTTON_LABEL_CROSS, "Start", "Start"},
        {SDL_GAMEPAD_TYPE_PS4, SDL_GAMEPAD_BUTTON_LABEL_UNKNOWN, "a", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " on type " << c.type << " label " << c.label);
        EXPECT_STREQ(L::ButtonNameForPadType(c.type, c.label, c.name), c.expected);
    }
    const char* start = "Start";
    // Compares the pointers and not the text: an unchanged name is returned as the caller's own
    // pointer, so it lives only as long as the caller's string.
    EXPECT_EQ(L::ButtonNameForPadType(SDL_GAMEPAD_TYPE_PS4, 0, start), start) << "the caller's own text";
}

TEST_F(PadPlayers, ButtonNamesComeFromThePlayersOwnPad) {
    KorvaneTest::VirtualGamepadFeatures l2SelectPad;
    // SDL derives the type of a pad from these two ids, and the names expected below depend on
    // that type.
    l2SelectPad.VendorId = 0x054C;
    l2SelectPad.ProductId = 0x0268;
    const SDL_JoystickID pad = mGamepads.Attach(l2SelectPad, "Pad");
    mManager->RefreshConnectedSDLGamepads();
    L::RefreshPadPlayers();
    // Stops here if SDL sees another type, since the names below would then fail for a reason that
    // has nothing to do with the lookup.
    ASSERT_EQ(SDL_GetGamepadType(SDL_GetGamepadFromID(pad)), SDL_GAMEPAD_TYPE_PS3);

    EXPECT_STREQ(L::ButtonNameForPlayer(0, "Xbox"), "PS");
    EXPECT_STREQ(L::ButtonNameForPlayer(0, "View"), "Select");
    // The letter is translated through the label SDL reports for this pad's button, unlike "Xbox"
    // and "View", which go by the type alone.
    EXPECT_STREQ(L::ButtonNameForPlayer(0, "A"), "Cross");
    EXPECT_STREQ(L::ButtonNameForPlayer(0, "Start"), "Start");
    // With no pad to ask, the name comes back as it was given.
    EXPECT_STREQ(L::ButtonNameForPlayer(1, "Xbox"), "Xbox") << "player 2 has no pad";
}

TEST_F(PadPlayers, TheTestPadIsAnUnmappedJoystickWhoseButtonsTheScriptPresses) {
    const auto pads = Attach({"Pad 1"});
    L::AttachTestPad();
    // The second call must add neither a joystick nor a log line.
    L::AttachTestPad();

    const auto lines = mLog.Lines("[pads] test pad");
    ASSERT_EQ(lines.size(), 1u) << "attached once";
    EXPECT_EQ(lines[0], "[pads] test pad attached (gamepad: 0)");
    const auto unmapped = L::ListUnmappedControllers();
    ASSERT_EQ(unmapped.size(), 1u) << "the gamepad is not listed";
    EXPECT_EQ(unmapped[0].name, "Test Unknown Pad");
    EXPECT_EQ(unmapped[0].guid, Guid(unmapped[0].id));
    EXPECT_EQ(SDL_GetJoystickVendorForID(unmapped[0].id), 0x1234);
    EXPECT_EQ(SDL_GetJoystickProductForID(unmapped[0].id), 0x5678);

    // SDL returns a joystick by id only if it is open, so a non-null result shows that the pad is
    // already held open; the test itself never opens it.
    SDL_Joystick* joystick = SDL_GetJoystickFromID(unmapped[0].id);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(SDL_GetNumJoystickButtons(joystick), 16);
    EXPECT_EQ(SDL_GetNumJoystickAxes(joystick), 4);
    EXPECT_EQ(SDL_GetNumJoystickHats(joystick), 1);
    // Collects every button that is down, so the checks below also catch one that was not
    // released.
    const auto downButtons = [&] {
        std::vector<int> down;
        for (int button = 0; button < 16; ++button) {
            if (SDL_GetJoystickButton(joystick, button)) {
                down.push_back(button);
            }
        }
        return down;
    };
    L::PressTestPadButton(3);
    EXPECT_EQ(downButtons(), std::vector<int>{3});
    // Each press replaces the one before: 15 goes down and 3 comes up. A -1 releases the last one
    // without pressing another.
    L::PressTestPadButton(15);
    EXPECT_EQ(downButtons(), std::vector<int>{15});
    L::PressTestPadButton(-1);
    EXPECT_TRUE(downButtons().empty());
    EXPECT_EQ(pads.size(), 1u);
}

TEST_F(PadPlayers, AMappingSdlAcceptsWorksAtOnceAndIsAppendedToTheDatabase) {
    L::AttachTestPad();
    const auto unmapped = L::ListUnmappedControllers();
    ASSERT_EQ(unmapped.size(), 1u);
    mDir.Write("gamecontrollerdb.txt", "# kept\n");
    // SDL's mapping format: the GUID, a name, then pairs in which b0 is the joystick's button 0
    // and a0 its axis 0. The GUID ties the line to the test pad.
    const std::string mapping = unmapped[0].guid + ",Test Unknown Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,";

    std::string error;
    EXPECT_TRUE(L::AddControllerMapping(mapping, error)) << error;

    // The text that was there stays in front. It already ended in a line break, so no empty line
    // comes between.
    EXPECT_EQ(mDir.Read("gamecontrollerdb.txt"), "# kept\n" + mapping + "\n");
    // The pad counts as a gamepad without being attached again, and so leaves the unmapped list.
    EXPECT_TRUE(SDL_IsGamepad(unmapped[0].id));
    EXPECT_TRUE(L::ListUnmappedControllers().empty());
}

// A mapping that does not fit leaves the database as it was, so that the next one, once there is
// room, is a line of its own and not glued onto half of the first.
TEST_F(PadPlayers, AMappingThatDoesNotFitLeavesTheDatabaseWholeForTheNext) {
    L::AttachTestPad();
    const auto unmapped = L::ListUnmappedControllers();
    ASSERT_EQ(unmapped.size(), 1u);
    // Ends without a line break on purpose: whatever is appended later has to finish this line
    // first.
    const std::string old = "# kept\n" + unmapped[0].guid + ",Old Pad,a:b0,";
    mDir.Write("gamecontrollerdb.txt", old);
    const std::string first = unmapped[0].guid + ",Test Unknown Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,";
    std::string error;
    {
        // Room for the old text and about half of the new line, so a write can begin and then fail
        // partway. The limit ends with the block, which gives the second mapping its room.
        const KorvaneTest::ScopedFileSizeLimit full(old.size() + first.size() / 2);
        EXPECT_FALSE(L::AddControllerMapping(first, error));
    }
    // EFBIG is the system's error for a write beyond the file size limit. The text still says that
    // the controller works, as SDL took the mapping before the write failed.
    EXPECT_EQ(error, "The controller works now, but gamecontrollerdb.txt could not be written (" +
                         std::string(std::strerror(EFBIG)) + "): set it up again next time.");
    EXPECT_EQ(mDir.Read("gamecontrollerdb.txt"), old);

    const std::string second = "03000000341200007856000000000000,Second Pad,a:b1,b:b0,";
    EXPECT_TRUE(L::AddControllerMapping(second, error)) << error;
    EXPECT_EQ(mDir.Read("gamecontrollerdb.txt"), old + "\n" + second + "\n")
        << "the old last line ended, the new one whole";
}

TEST_F(PadPlayers, AMappingSdlRefusesIsReportedAndNotWritten) {
    std::string error;
    EXPECT_FALSE(L::AddControllerMapping("not a mapping", error));
    EXPECT_EQ(error.rfind("SDL did not accept the mapping: ", 0), 0u) << error;
    // The text has to be longer than its fixed beginning, which means that a reason follows it.
    EXPECT_GT(error.size(), std::strlen("SDL did not accept the mapping: ")) << "with SDL's reason";
    EXPECT_FALSE(std::filesystem::exists(mDir / "gamecontrollerdb.txt"));
}

TEST_F(PadPlayers, AMappingThatCannotBeStoredStillWorksForThisRun) {
    L::AttachTestPad();
    const auto unmapped = L::ListUnmappedControllers();
    ASSERT_EQ(unmapped.size(), 1u);
    // Replaces the fixture's KIT_HOME with a folder whose parent is missing too, so the database
    // cannot be opened there and the error is ENOENT.
    ScopedEnv home("KIT_HOME", (mDir / "missing" / "folder").string());

    std::string error;
    // False means here that the mapping was not stored; the check at the end shows that SDL uses
    // it all the same.
    EXPECT_FALSE(L::AddControllerMapping(unmapped[0].guid + ",Test Unknown Pad,a:b0,b:b1,", error));

    EXPECT_EQ(error, "The controller works now, but gamecontrollerdb.txt could not be written (" +
                         std::string(std::strerror(ENOENT)) + "): set it up again next time.");
    EXPECT_TRUE(SDL_IsGamepad(unmapped[0].id));
}

} // namespace
