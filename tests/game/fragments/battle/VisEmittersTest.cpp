// Visual scripts and emitters over big-endian scripts and host-order definitions at console
// addresses of the test's own: the commands and case selection, emitter timing, the emissions and
// the instances' delays and shared spreads.

#include "../../GameFixtures.h"

#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/VisualDriver.h"

#include "port/runtime/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Tests write a script as words, which Install turns into bytes and maps, with the definitions and
// one routine, to console addresses. VisScript_Run then walks script 1, calling the routine or
// creating emitters, and VisEmitter_UpdateAll turns those emitters into effect records. Results
// are read from sCalls, the emitter pool and gVisEffects. The Emissions tests skip the script and
// emit directly from an emitter of their own, with an actor set as the driver's current one.
constexpr std::uint32_t kScript = 0x80600000u;
constexpr std::uint32_t kDef = 0x80610000u;
constexpr std::uint32_t kRoutine = 0x80620000u;

// Shared by the whole file because Called is a plain function with no fixture to write to; the
// fixture empties it before each test.
std::vector<std::string> sCalls;

// Records the two argument words as text, so a call with 99 and 0 is kept as "99 0".
void Called(std::int32_t a, std::int32_t b) {
    sCalls.push_back(std::to_string(a) + " " + std::to_string(b));
}

class VisEmitters : public ::testing::Test {
  protected:
    VisEmitters() {
        sCalls.clear();
        EXPECT_EQ(VisEffect_InitPool(), 1);
        EXPECT_EQ(VisEmitter_InitPool(), 1);
        VisShape_InitPool();
        gBattleShownEvent = &mShown;
        // Drops a selector or second target that an earlier test left behind.
        gVisScript = VisScriptState{};
    }
    ~VisEmitters() override {
        // The installed tables point into this fixture's members, so they must go before those
        // members are destroyed.
        Port_InstallGameTables(nullptr);
        gVisScriptTable[1] = 0;
        // Also clears the current actor that the Emissions fixture sets.
        gVisualDriver = VisualDriver{};
        BattleScene_Forget();
    }

    // Script 1 is these words; the definitions lie at kDef + 0x100 k.
    void Install(const std::vector<std::uint32_t>& words, const std::vector<const void*>& defs) {
        mScriptBytes.clear();
        for (std::uint32_t w : words) {
            for (int b = 0; b < 4; ++b) {
                // The highest byte goes first whatever the host's order: 0x0A000000 becomes 0A 00
                // 00 00, with the command in the first byte.
                mScriptBytes.push_back(static_cast<std::uint8_t>(w >> (24 - 8 * b)));
            }
        }
        mData.clear();
        // The bytes are complete at this point; adding more later could move the buffer and leave
        // this pointer stale.
        mData.push_back(GameAddressEntry{kScript, 0, mScriptBytes.data()});
        for (std::size_t k = 0; k < defs.size(); ++k) {
            // The entry keeps the host pointer, so a definition must outlive the script run and
            // the emitters made from it. Definition 1, for example, answers at 0x80610100.
            mData.push_back(GameAddressEntry{kDef + 0x100u * static_cast<std::uint32_t>(k), 0, const_cast<void*>(defs[k])});
        }
        mFunction = GameAddressEntry{kRoutine, 0, reinterpret_cast<void*>(&Called)};
        mTables = GameTables{};
        mTables.functions = &mFunction;
        mTables.functionCount = 1;
        // Taken after the last entry is added, since growing the vector could move it.
        mTables.data = mData.data();
        mTables.dataCount = static_cast<std::uint32_t>(mData.size());
        mTables.displayCommandType = -1;
        Port_InstallGameTables(&mTables);
        // This entry is why the tests run script number 1.
        gVisScriptTable[1] = kScript;
    }
    // Must use the same spacing as Install, or scripts would name addresses that have no entry.
    static std::uint32_t Def(std::uint32_t k) { return kDef + 0x100u * k; }

    TestHeap mHeap{1024 * 1024};
    BattleEvent mShown{};
    std::vector<std::uint8_t> mScriptBytes;
    std::vector<GameAddressEntry> mData;
    GameAddressEntry mFunction{};
    GameTables mTables{};
};

// The case markers each call the routine with their number; the block end calls with 99.
TEST_F(VisEmitters, SelectCaseContinuesAtTheMarkerTheSelectorNames) {
    // Command 0x0C is followed by three words, the routine's address and its two arguments.
    const std::vector<std::uint32_t> words = {
        0x09000000,                                       // select case
        0x0A000000, 0x0C000000, kRoutine, 0, 0,            // case 0
        0x0A000000, 0x0C000000, kRoutine, 1, 0,            // case 1
        0x0A000000, 0x0C000000, kRoutine, 2, 0, 0x0B000000, // case 2, then skip to the end
        0x0C000000, kRoutine, 77, 0,                       // skipped
        0x03000000, 0x0C000000, kRoutine, 99, 0, 0x00000000,
    };
    Install(words, {});
    // Selector 2 starts at its marker, calls once and is sent by 0x0B to the block end. Selector 0
    // runs on through cases 1 and 2, because a marker does not stop a case that is already
    // running. Selector 5 matches no marker and goes straight to the end.
    for (const auto& [selector, calls] : std::vector<std::pair<std::int32_t, std::vector<std::string>>>{
             {2, {"2 0", "99 0"}}, {0, {"0 0", "1 0", "2 0", "99 0"}}, {5, {"99 0"}}}) {
        sCalls.clear();
        gVisScript.selector = selector;
        VisScript_Run(1, 40);
        EXPECT_EQ(sCalls, calls) << selector;
    }
    // The end command leaves no cursor behind, while the visual id of the run stays.
    EXPECT_EQ(gVisScript.cursor, nullptr);
    EXPECT_EQ(gVisScript.visualId, 40);
}

TEST_F(VisEmitters, ACallToAnAddressWithoutARoutineIsPassedOverOnce) {
    // Said once a process: each run of the test names an address of its own.
    static std::uint32_t missing = 0x80FFFF00u;
    // The first run uses 0x80FFFF04, and a repeat in the same process moves on by 4, so its
    // message is not held back as already said.
    missing += 4;
    // Two missing calls and two runs meet the address four times for one message. The "5 6" that
    // follows shows that the argument words are passed over too and not read as commands.
    Install({0x0C000000, missing, 1, 2, 0x0C000000, missing, 3, 4, 0x0C000000, kRoutine, 5, 6, 0x00000000}, {});
    testing::internal::CaptureStderr();
    VisScript_Run(1, 0);
    VisScript_Run(1, 0);
    char said[64];
    std::snprintf(said, sizeof said, "[visuals] no routine at 0x%08X\n", missing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
    EXPECT_EQ(sCalls, (std::vector<std::string>{"5 6", "5 6"}));
}

TEST_F(VisEmitters, AnEmitterWaitsRepeatsAtItsIntervalAndEndsAtItsLimit) {
    VisColourTracks tracks{};
    VisEffectDef def{};
    def.firstDelay = 1;
    def.interval = 3;
    def.repeat = 3;
    Install({0x04000000, Def(0), 0x00000000}, {&def});
    VisScript_Run(1, 12);
    ASSERT_EQ(VisEmitter_CountActive(), 1);
    // The pool is fresh, so the script's emitter is in slot 0.
    const VisEmitter& e = gVisEmitters.emitters[0];
    EXPECT_EQ(e.visualId, 12);
    std::vector<int> emitted;
    for (int update = 1; update <= 10; ++update) {
        const std::uint8_t before = e.count;
        const bool active = (e.flags & 1) != 0;
        VisEmitter_UpdateAll();
        // An emission shows either as a changed count or as the active bit going out, so both are
        // checked; the earlier state is needed to ignore updates after the end.
        if (active && (e.count != before || (e.flags & 1) == 0)) {
            emitted.push_back(update);
        }
    }
    // The first delay of 1 puts the first emission in update 1, the interval of 3 adds 4 and 7,
    // and the limit of 3 ends it there.
    EXPECT_EQ(emitted, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(VisEmitter_CountActive(), 0);

    // A limit of 0 emits every frame until the emitters are cleared.
    const VisColourDef colour{0, 0, {&tracks, nullptr, nullptr}};
    Install({0x05000000, Def(0), 0x00000000}, {&colour});
    VisScript_Run(1, 0);
    // The second emitter is in slot 1 although the first has finished. Its limit is overwritten by
    // hand after the script has created it.
    gVisEmitters.emitters[1].limit = 0;
    for (int frame = 0; frame < 5; ++frame) {
        VisEmitter_UpdateAll();
    }
    EXPECT_EQ(VisEffect_CountActive(), 5);
    // Clearing stops the emitters but leaves their records, so the count stays at 5 and the next
    // update adds none.
    VisEmitter_ClearAll();
    VisEmitter_UpdateAll();
    EXPECT_EQ(VisEffect_CountActive(), 5);
}

TEST_F(VisEmitters, AFullEmitterPoolCreatesNothingAndTheScriptGoesOn) {
    for (int i = 0; i < VIS_EMITTERS; ++i) {
        ASSERT_NE(VisEmitter_Alloc(), nullptr);
    }
    VisEffectDef def{};
    Install({0x04000000, Def(0), 0x0C000000, kRoutine, 1, 1, 0x00000000}, {&def});
    VisScript_Run(1, 0);
    // The routine's command stands after the one that found no free emitter, so this call proves
    // the script was not cut short.
    EXPECT_EQ(sCalls, std::vector<std::string>{"1 1"});
    EXPECT_EQ(VisEmitter_Alloc(), nullptr);
}

TEST_F(VisEmitters, ScreenCentreRecordsOnlyAnimateTheirEnvironmentColour) {
    const std::int16_t times[] = {0, 4};
    // Two keys of four bytes; the second, 40 80 120 160, is reached at age 4.
    const std::uint8_t colours[] = {0, 0, 0, 0, 40, 80, 120, 160};
    const VisKeyTrack track{1, 1, 8, 2, times};
    const VisColourTracks tracks{&track, colours, colours};
    const VisColourDef def{0, 0, {&tracks, nullptr, nullptr}};
    Install({0x0F000000, Def(0), 0x00000000}, {&def});
    VisScript_Run(1, 0);
    // The script only creates the emitter; the record appears with this update.
    VisEmitter_UpdateAll();
    ASSERT_EQ(VisEffect_CountActive(), 1);
    const VisEffect& r = gVisEffects.records[0];
    EXPECT_EQ(r.kind, 8);
    EXPECT_EQ(r.flags & (VIS_SPRITE | VIS_SCREEN_SPACE | VIS_TEXTURE_STRIP),
              static_cast<std::uint32_t>(VIS_SPRITE | VIS_SCREEN_SPACE | VIS_TEXTURE_STRIP));
    // Four frames bring the age to 4, the time of the last key.
    for (int frame = 0; frame < 4; ++frame) {
        VisEffect_TickAll();
        VisEffect_UpdateAll();
    }
    EXPECT_FLOAT_EQ(r.position.x, 160.0f);
    EXPECT_FLOAT_EQ(r.position.y, 120.0f);
    EXPECT_EQ(r.environment[1], 80) << "the last key from age 4";
}

// The base constructor runs first, so the pools are ready before the actors are created. The
// definition points at the fixture's own shape and motion, so a test can fill in mMotion or mDef
// after construction and the next emission sees it.
class Emissions : public VisEmitters {
  protected:
    Emissions() {
        EXPECT_EQ(Actor_CreateBoth(), 1);
        mActor = gBattleActors[0];
        mActor->originKind = 100;
        // The two anchors differ so that a record's anchorId tells which one it came from.
        mActor->anchorA = 3;
        mActor->anchorB = 4;
        gVisualDriver.current = mActor;
        mDef.instancesPerEmission = 5;
        mDef.shape = &mShape;
        mDef.motion = &mMotion;
    }
    // Takes the place of a script command: it binds the definition and kind by hand and needs a
    // free emitter.
    VisEmitter* Emitter() {
        VisEmitter* e = VisEmitter_Alloc();
        e->def = &mDef;
        e->kind = 1;
        return e;
    }
    BattleActor* mActor = nullptr;
    VisShapeRecord mShape{};
    VisMotionRecord mMotion{};
    VisEffectDef mDef{};
};

TEST_F(Emissions, DelayModeTwoCountsUpToItsValueAndStartsAgain) {
    // Mode 2 with value 3: the five instances get 1, 2, 3 and then start over with 1, 2.
    const VisDelayRecord delay{2, 3};
    mMotion.delay = &delay;
    VisEmitter_EmitAt(Emitter(), 3, 0);
    std::vector<int> delays;
    // The five instances of the one emission fill slots 0 to 4 of the fresh pool in order.
    for (int i = 0; i < 5; ++i) {
        delays.push_back(gVisEffects.records[i].delay);
        EXPECT_NE(gVisEffects.records[i].flags & VIS_DELAYED, 0u);
    }
    EXPECT_EQ(delays, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(Emissions, InstancesOfModeOneShareTheFirstInstancesVelocity) {
    // The leading 1 marks the x track as shared, while the y track has 0 there and the same range.
    const VisVelocityTrack shared{1, 0, 0, 0, 0, 0, 1000};
    const VisVelocityTrack own{0, 0, 0, 0, 0, 0, 1000};
    const VisMotionProgram program{nullptr, {}, {&shared, &own, nullptr}, nullptr};
    mMotion.program = &program;
    VisEmitter_EmitAt(Emitter(), 3, 0);
    std::vector<float> x, y;
    for (int i = 0; i < 5; ++i) {
        x.push_back(gVisEffects.records[i].motion.x);
        y.push_back(gVisEffects.records[i].motion.y);
    }
    EXPECT_EQ(std::count(x.begin(), x.end(), x[0]), 5);
    // Some draws may coincide by chance, so the test fails only if all five are equal.
    EXPECT_LT(std::count(y.begin(), y.end(), y[0]), 5) << "drawn afresh for each";
}

TEST_F(Emissions, WithTheSecondTargetSetOnlyTheSecondAnchorEmitsOnTheOtherSide) {
    mDef.instancesPerEmission = 1;
    mDef.flagsB = VIS_B_PER_TARGET;
    mDef.flagsA = VIS_A_REACTION_POINT;
    struct Case {
        std::int32_t second;
        std::uint32_t secondOnly;
        std::vector<std::pair<int, bool>> anchors;
    };
    // Without a second target both anchors emit, 4 on the other side. With one, the flag decides:
    // set, only anchor 4 emits; clear, only anchor 3.
    const Case cases[] = {{0, 0, {{3, false}, {4, true}}},
                          {1, VIS_A_SECOND_ONLY, {{4, true}}},
                          {1, 0, {{3, false}}}};
    for (const Case& c : cases) {
        for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
            VisEffect_Free(&gVisEffects.records[i]);
        }
        // Starting again at slot 0 makes slot order the order of emission, which the comparison
        // relies on.
        gVisEffects.cursor = 0;
        gVisScript.secondTarget = c.second;
        // Built anew for each case so that the flag of the second case does not carry into the
        // third.
        mDef.flagsA = VIS_A_REACTION_POINT | c.secondOnly;
        VisEmitter_EmitForTargets(Emitter());
        std::vector<std::pair<int, bool>> got;
        for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
            const VisEffect& r = gVisEffects.records[i];
            if (r.inUse != 0) {
                got.emplace_back(r.anchorId, (r.flags & VIS_OTHER_SIDE) != 0);
            }
        }
        EXPECT_EQ(got, c.anchors) << c.second << " " << c.secondOnly;
    }
}

} // namespace
} // namespace KorvaneTest
