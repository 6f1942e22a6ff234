// The partner chooser over scripted Cartlink slots: each port's readiness class and label, the
// figure list, the cursor's limits, the refusals, the move to the partner slot with yes and no,
// and B closing without a partner.

#include "ExchangeButtons.h"

#include "../lab_library/LabFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeChooser.h"
#include "game/fragments/lab_library/LabData.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace ExchangeButtons;
// Scripts the four Cartlink slots and runs the partner chooser over them. The active port becomes
// side 0 and figure 0, and the other usable ports follow as candidates. A press selects or refuses
// one; an accepted figure moves to the partner slot, its port is stored as side 1, and a yes or no
// question keeps or releases it. The figures must be built from the slots before the chooser
// opens, and everything after that advances with widget updates. The last test checks how a
// callback's code address is resolved.
constexpr std::uint32_t kAllowedPlace = 1u << 8, kGen2Flag = 1u << 9;

struct Port {
    // Only the slot fields that decide a port's class are scripted here.
    std::uint8_t loadState, gameId;
    std::uint32_t flags;
};

class ExchangeChooserTest : public LabTest {
  protected:
    ExchangeChooserTest() {
        gSystemPool = Pool_Create(0x2000, 0);
        LabLib_InitWidgets();
        gExchange = ExchangeFlow{};
        gLabInputEnabled = 1;
    }
    ~ExchangeChooserTest() override {
        for (CartlinkSlot& s : gCartlinkSlots) s = CartlinkSlot{};
        gCartlinkActivePort = 0;
        Exchange_ResetForTests();
        MsgPanel_ResetForTests();
    }
    // Side 0 in port 1; the other ports as given, those not given without a cartridge.
    static void Ports(const std::vector<Port>& ports) {
        // Every slot is reset first, so a short list leaves no cartridge over from an earlier call
        // in the same test.
        for (CartlinkSlot& s : gCartlinkSlots) s = CartlinkSlot{0u, 0, 1};
        for (std::size_t i = 0; i < ports.size(); ++i) {
            gCartlinkSlots[i].loadState = ports[i].loadState;
            gCartlinkSlots[i].gameId = ports[i].gameId;
            gCartlinkSlots[i].flags = ports[i].flags;
            // A distinct id per port shows which slot a port's record was filled from.
            gCartlinkSlots[i].trainerId = static_cast<std::uint16_t>(1000 + i);
        }
        gCartlinkActivePort = 1;
    }
    // Open the chooser and let its windows open.
    void Open() {
        Exchange_BuildFigures();
        Exchange_OpenChooser();
        Frames(20);
        TakeCues();
    }
    // The cues of the chooser, without the windows' own opening and closing sounds.
    static std::vector<std::int32_t> Cues() {
        std::vector<std::int32_t> cues;
        for (const std::int32_t cue : TakeCues()) {
            // Cues 4 and 6 are the windows' own sounds and would otherwise mix with the chooser's.
            if (cue != 4 && cue != 6) cues.push_back(cue);
        }
        return cues;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) LabLib_UpdateWidgets();
    }
    static void Press(std::uint16_t buttons) {
        Hold(buttons);
        LabLib_UpdateWidgets();
        Hold(0);
    }
    SyntheticSineTable mSines;
};

const Port kReady{0, 1, kAllowedPlace | kGen2Flag};
const Port kSide0{0, 5, kAllowedPlace | kGen2Flag};

TEST_F(ExchangeChooserTest, TheClassOfAPortFollowsItsLoadStateAndFlags) {
    struct Case {
        std::uint8_t loadState, allowed, gen2;
        std::int32_t klass;
    };
    // Load state 0 is divided by the flags, and a missing second-generation flag outranks a wrong
    // saving place: with both missing the class is 4, not 3. In the other states shown the flags
    // do not rescue a port, and -1 means that it gets no figure.
    const Case cases[] = {{0, 1, 1, 0}, {0, 0, 1, 3}, {0, 1, 0, 4}, {0, 0, 0, 4}, {2, 0, 0, 1},
                          {3, 1, 1, 2}, {5, 0, 0, 2}, {1, 1, 1, -1}, {4, 1, 1, -1}, {6, 1, 1, -1}};
    for (const Case& c : cases) {
        ExchangePortInfo info{};
        info.loadState = c.loadState;
        info.savedAtAllowedPlace = c.allowed;
        info.gen2Flag = c.gen2;
        EXPECT_EQ(Exchange_ClassOf(&info), c.klass) << int(c.loadState) << int(c.allowed) << int(c.gen2);
    }
    const std::int16_t labels[8] = {2, 6, 5, 1, 8, 4, 7, 2};
    for (int id = 0; id < 8; ++id) EXPECT_EQ(Exchange_LabelPicture(0, id), labels[id]) << id;
    // The first argument changes the picture for id 5: 4 with 0, but 3 with 1.
    EXPECT_EQ(Exchange_LabelPicture(1, 5), 3);
}

TEST_F(ExchangeChooserTest, Side0IsFigure0AndTheUsablePortsFollowInPortOrder) {
    // Port 1 is active and becomes figure 0. Port 0 is ready, and port 2 with load state 2 is
    // class 1, so both get figures; port 3 with load state 1 is class -1 and gets none.
    Ports({kReady, kSide0, {2, 3, 0}, {1, 2, 0}});
    Exchange_BuildFigures();
    EXPECT_EQ(gExchange.sidePorts[0], 1);
    EXPECT_EQ(gExchange.sidePorts[1], EXCHANGE_NO_PORT);
    EXPECT_EQ(gExchangeChooser.figureCount, 3);
    EXPECT_EQ(gExchangeFigures[0].port, 1);
    EXPECT_EQ(gExchangeFigures[1].port, 0);
    EXPECT_EQ(gExchangeFigures[2].port, 2);
    EXPECT_EQ(gExchangeFigures[2].klass, 1);
    EXPECT_EQ(gExchangeFigures[2].label, 3);
    // A candidate that is not ready is still listed, but drawn half transparent.
    EXPECT_EQ(gExchangeFigures[2].alpha, 128);
    EXPECT_EQ(gExchangeFigures[3].port, -1) << "a port without a usable cartridge has no figure";
    // The port's record is filled in even where no figure is made.
    EXPECT_EQ(gExchangePorts[3].trainerId, 1003);
}

TEST_F(ExchangeChooserTest, TheCursorStopsAtBothEndsOfTheRow) {
    // Two candidates beside side 0, so the cursor runs from 0 to 1.
    Ports({kReady, kSide0, kReady, {1, 0, 0}});
    Open();
    EXPECT_EQ(gExchangeChooser.phase, static_cast<std::uint32_t>(EXCHANGE_CHOOSING));
    Press(kLeft);
    EXPECT_EQ(gExchangeChooser.cursor, 0);
    Press(kRight);
    EXPECT_EQ(gExchangeChooser.cursor, 1);
    Press(kRight);
    EXPECT_EQ(gExchangeChooser.cursor, 1) << "the last of two candidates";
    // Of the three presses only the one that moved the cursor plays a cue; pressing against either
    // end is silent.
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{1});
}

TEST_F(ExchangeChooserTest, ANotReadyCandidateIsRefusedAndAnEmptyPlacePlaysCue5) {
    // Without the allowed-place flag, port 0 is class 3: it has a figure and can be pointed at,
    // but not taken.
    Ports({{0, 1, kGen2Flag}, kSide0});
    Open();
    Press(kA);
    EXPECT_NE(gMsgPanel, nullptr) << "the class 3 refusal's window";
    EXPECT_EQ(gExchangeChooser.phase, static_cast<std::uint32_t>(EXCHANGE_CHOOSING));
    MsgPanel_ResetForTests();
    LabLib_InitWidgets();
    // Port 0 now has no figure, so side 0's is the only one and A finds an empty place under the
    // cursor.
    Ports({{1, 0, 0}, kSide0});
    Open();
    EXPECT_EQ(gExchangeChooser.figureCount, 1);
    Press(kA);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{5});
}

TEST_F(ExchangeChooserTest, YesTakesThePartnerAndNoReleasesItAndLetsTheRowGrowBack) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        LabLib_InitWidgets();
        gLabInputEnabled = 1;
        Ports({kReady, kSide0, kReady});
        Open();
        // Moves the cursor to the second candidate, which is figure 2 in port 2.
        Press(kRight);
        TakeCues();
        Press(kA);
        EXPECT_EQ(Cues(), std::vector<std::int32_t>{143});
        EXPECT_EQ(gExchangeChooser.phase, static_cast<std::uint32_t>(EXCHANGE_MOVING));
        EXPECT_EQ(gExchangeFigures[1].state, static_cast<std::uint32_t>(EXCHANGE_FIGURE_SHRINKING));
        // Eight updates carry the figure all the way to the partner slot, and the partner's port
        // is stored on arrival, before the question is answered. That is why a no has to take it
        // back.
        Frames(8);
        EXPECT_EQ(gExchangeFigures[2].x, 519);
        EXPECT_EQ(gExchangeFigures[2].y, 178);
        EXPECT_EQ(gExchange.sidePorts[1], 2) << "set as the figure arrives";
        Frames(20);
        ASSERT_EQ(gExchangeChooser.phase, static_cast<std::uint32_t>(EXCHANGE_CONFIRMING));
        // The question starts on yes, so one press down selects no.
        if (!yes) Press(kDown);
        TakeCues();
        Press(kA);
        Frames(20);
        if (yes) {
            EXPECT_EQ(Cues(), std::vector<std::int32_t>{15});
            EXPECT_EQ(gExchangeChooser.phase, 0u);
            EXPECT_EQ(gExchange.sidePorts[1], 2);
            EXPECT_EQ(gLabInputEnabled, 1) << "closed";
        } else {
            EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
            EXPECT_EQ(gExchange.sidePorts[1], EXCHANGE_NO_PORT) << "released";
            EXPECT_EQ(gExchangeChooser.phase, static_cast<std::uint32_t>(EXCHANGE_CHOOSING));
            // The figure that shrank when the other was chosen is shown again, so the choice can
            // be repeated.
            EXPECT_EQ(gExchangeFigures[1].state, static_cast<std::uint32_t>(EXCHANGE_FIGURE_WOBBLING));
        }
    }
}

TEST_F(ExchangeChooserTest, BClosesWithoutAPartner) {
    Ports({kReady, kSide0});
    Open();
    Press(kB);
    Frames(20);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(gExchangeChooser.phase, 0u);
    EXPECT_EQ(gExchange.sidePorts[1], EXCHANGE_NO_PORT);
    EXPECT_EQ(gLabInputEnabled, 1);
    EXPECT_EQ(gLabPanelsShown, 1);
}

TEST_F(ExchangeChooserTest, ACartridgeLeavingThePortLosesItsFigureOnTheNextFrame) {
    Ports({kReady, kSide0, kReady});
    Open();
    // The slot changes while the chooser is already open, so the ports have to be read again on
    // each update and not only when the figures are built.
    gCartlinkSlots[2].loadState = 1;
    Frames(1);
    EXPECT_EQ(gExchangeFigures[2].port, -1);
    EXPECT_EQ(gExchangeFigures[2].state, 0u);
}

TEST(ExchangeCodeAddresses, TheFigureModelsLabelAddressReachesItsCallbackInTheOverlaysWindow) {
    gExchangeRomStart = 0x41C000u;
    gExchangeCallbackAddresses[0] = 0x87A00140u;
    // Binding reads the ROM start and the callback address, so both are set first; the same holds
    // for the clearing at the end.
    Exchange_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gExchangeCodeAddresses;
    tables.codeAddressCount = EXCHANGE_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay mapped at 0x87A00000 is fragment slot 0x6A.
    Port_FragmentAssignSlot(0x6A, gExchangeRomStart);
    EXPECT_EQ(Port_CodeAddressToHost(0x87A00140u), reinterpret_cast<std::uintptr_t>(&Exchange_DrawFigureLabel));
    EXPECT_EQ(Port_CodeAddressToHost(0x87A00144u), 0u) << "no callback there";
    // The mapping, tables and addresses are global, so they are undone here for the tests that
    // follow.
    Port_FragmentAssignSlot(0x6A, 0);
    Port_InstallGameTables(nullptr);
    gExchangeRomStart = 0;
    gExchangeCallbackAddresses[0] = 0;
    Exchange_BindCodeAddresses();
}

} // namespace
} // namespace KorvaneTest
