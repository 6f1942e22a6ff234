// The battle's state from its BattleSetup: the teams (given, drawn at random, from the Cartlink
// cartridges or the default ones), the Battlers, the shown members, the controllers, the move
// checks, the clocks, the seed and the battle thread.
//
// Index: 1. overlay data and helpers / 2. Battler_InitFromMon / 3. teams / 4. Battle_InitState

#include "game/fragments/battle/BattleState.h"

#include "BattleInternal.h"

#include "game/audio/Commentary.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/RandomTeams.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstring>

// Fills the shared gBattle context, whose pointers lead into the caller's BattleSetup, so that
// setup has to outlive the battle. Battle_InitState is the entry point: it settles where the teams
// come from, aims the context at both sides, then derives Battlers, shown values, input state,
// clocks and seed from the rosters. Later steps read what earlier ones stored: side pointers come
// before any helper that dereferences them, and roster changes before the Battlers that copy them.
// The battle thread is created last, once the state is complete.
BattleContext gBattle;
// One identity block per side, copied into the setup only when it arrives without teams.
uint8_t gBattleSideIdentities[2][8];
// Copied as seven raw bytes into every default team member; no terminator is added.
uint8_t gBattleDefaultTrainerName[7];

using namespace Game::Battle;
using Game::Ask;
using Game::Tell;

namespace {

// ---- 1. overlay data and helpers ----

constexpr std::int32_t kCartlinkTag = GAME_TAG('Z', 'T', 'L', 'D');
constexpr std::int32_t kPartySize = 3;
constexpr std::uint8_t kNeutralStage = 7;
// A demonstration always plays with a 7-minute battle clock and a 7-second command clock.
constexpr std::uint8_t kDemonstrationLimit = 7;

// Clamps the count held in the setup, so loops over the roster cannot run past its array even if
// the stored count is larger.
std::int32_t RosterCount(const BattleSide& side) {
    return std::min<std::int32_t>(side.rosterCount, BATTLE_ROSTER_MEMBERS);
}

// Sets the side, active member and battler pointers together so they agree. inPlay must already be
// set, since it picks the active member; a value beyond the roster falls back to the last entry.
void PointAtSide(std::int32_t s) {
    BattleSide* side = &gBattle.setup->sides[s];
    gBattle.sides[s] = side;
    gBattle.active[s] = &side->roster[std::min<std::int32_t>(side->inPlay, BATTLE_ROSTER_MEMBERS - 1)];
    gBattle.battlers[s] = &side->battler;
}

// Needs the side pointer and both port numbers already in gBattle, as it reads them from there and
// not from the setup argument.
void SetUpInput(std::int32_t s) {
    const BattleSide& side = *gBattle.sides[s];
    BattleInput& input = gBattle.input[s];
    // The mask keeps any port number within the four pads: port 5, for instance, would read pad 1.
    input.pads[0] = PadStatePtrs[input.ports[0] & 3];
    input.pads[1] = PadStatePtrs[input.ports[1] & 3];
    input.partyRow = 0;
    input.ready = 1;
    input.menuState = 1;
    input.requestedMenu = 1;
    input.computerCountdown = 10;
    // With two controllers on a side, members from splitIndex on belong to the second one. With a
    // split of 3, members 0 to 2 give 0 and members 3 to 5 give 1.
    input.secondController = side.controlMode == 2 && side.inPlay >= side.splitIndex ? 1 : 0;
    for (const std::int32_t kind : kControllerElements) {
        Element_Command(kind, s, 0, kSetSub, input.secondController);
        Element_Command(kind, s, 0, kColour, 0);
    }
}

// Marks the move slots whose move the member's species cannot learn.
void CheckMoves(std::int32_t s) {
    const BattleSide& side = *gBattle.sides[s];
    std::uint8_t* checks = gBattle.shown[s].moveChecks;
    // Bits are only ever OR-ed in below, so marks left from an earlier battle would survive
    // without this clear.
    std::memset(checks, 0, sizeof gBattle.shown[s].moveChecks);
    // The block has room for 14 members, the roster for at most 6.
    for (std::int32_t i = 0; i < RosterCount(side); ++i) {
        const MonRecord& mon = side.roster[i];
        // Move 0 marks an empty slot and ends the list, so slots after it are not checked.
        for (std::int32_t k = 0; k < 4 && mon.moves[k] != 0; ++k) {
            if (Ask(&GameApplication::Enh_CanLearnMove, 1, std::int32_t{mon.species}, std::int32_t{mon.moves[k]},
                    std::int32_t{mon.level}) == 0) {
                // Two members share a byte, four bits each, after the summary byte. Member 3, slot
                // 2 lands in byte 1 + 3 / 2 = 2 at bit 4 * 1 + 2 = 6, which is 0x40.
                checks[1 + i / 2] |= static_cast<std::uint8_t>(1u << (4 * (i % 2) + k));
            }
        }
    }
    // Byte 0 sums up the block: 1 if any slot of any member is marked, so a reader need not scan
    // the rest.
    checks[0] = std::any_of(checks + 1, checks + sizeof gBattle.shown[s].moveChecks, [](std::uint8_t b) { return b != 0; })
                    ? 1
                    : 0;
}

// Takes a snapshot of the active member's numbers. It runs after the overrides and cheats, because
// a later change to the record would not reach these copies by itself.
void ShowMember(std::int32_t s) {
    const MonRecord& mon = *gBattle.active[s];
    BattleShownMon& shown = gBattle.shown[s];
    shown.nameHandle = Handle_Register(gBattle.active[s]->nickname);
    shown.hp = static_cast<float>(mon.hp);
    shown.maxHp = mon.maxHp;
    shown.status = mon.status;
    shown.dvWord = mon.dvWord;
    shown.level = mon.level;
    shown.species = mon.species;
}

// Writes the demonstration limits into the setup itself, so other readers of the setup see the
// same times as the timer.
void SetUpClocks(BattleSetup& setup) {
    if (gBattle.demonstration != 0) {
        setup.battleMinutes = kDemonstrationLimit;
        setup.commandSeconds = kDemonstrationLimit;
    }
    const std::int32_t fps = Video_GetFramesPerSecond();
    BattleTimer& timer = gBattle.timer;
    timer = BattleTimer{};
    timer.flags = BATTLE_TIMER_NOT_STARTED;
    // Zero minutes or seconds means no such clock: its flag stays clear and its limit comes out as
    // 0.
    if (setup.battleMinutes != 0) {
        timer.flags |= BATTLE_TIMER_BATTLE_CLOCK;
    }
    if (setup.commandSeconds != 0) {
        timer.flags |= BATTLE_TIMER_COMMAND_CLOCK;
    }
    // Limits are counted in frames. At 60 frames per second, 7 minutes give 7 * 60 * 60 = 25200
    // and a 7-second command clock gives 420.
    timer.battleLimit = setup.battleMinutes * 60 * fps;
    timer.commandLimit = setup.commandSeconds * fps;
    timer.secondsTotal = static_cast<std::uint16_t>(setup.battleMinutes * 60);
}

// The seed is kept in the context: the mode may keep no record to hold it.
void DrawSeed(BattleSetup& setup) {
    BattleRecord* record = setup.record;
    // A replay must run on the recorded seed, and returning here also leaves the record untouched.
    // A replay without a record falls through and draws a new seed.
    if (setup.recordMode == BATTLE_RECORD_REPLAY && record != nullptr) {
        gBattle.seed = record->seed;
        return;
    }
    gBattle.seed = Port_XcheckRandom(0, "Battle_InitState", port_osGetCount());
    if (record == nullptr) {
        return;
    }
    record->seed = gBattle.seed;
    if (setup.recordMode == BATTLE_RECORD_WRITE) {
        // Blanks the command log before recording, so entries not yet written read as 0xFF and not
        // as leftovers.
        std::memset(record->commands, 0xFF, sizeof record->commands);
    }
}

} // namespace

extern "C" {

// ---- 2. Battler_InitFromMon ----

void Battler_InitFromMon(Battler* battler, const MonRecord* mon) {
    // Everything not assigned below starts at zero, so nothing carries over from the battler's
    // previous use.
    std::memset(battler, 0, sizeof *battler);
    battler->species = mon->species;
    battler->displaySpecies = static_cast<std::uint16_t>(Mon_GetIconSpecies(mon));
    battler->types[0] = Species_GetType1(mon->species);
    battler->types[1] = Species_GetType2(mon->species);
    std::memcpy(battler->moves, mon->moves, sizeof battler->moves);
    std::memcpy(battler->pp, mon->pp, sizeof battler->pp);
    battler->dvWord = mon->dvWord;
    // Both arrays start equal; stats can then change in battle while sentOutStats keeps the
    // starting values. They are copies, so later edits to the record's stats do not show up here.
    std::memcpy(battler->sentOutStats, mon->stats, sizeof battler->sentOutStats);
    std::memcpy(battler->stats, mon->stats, sizeof battler->stats);
    std::memset(battler->statStages, kNeutralStage, sizeof battler->statStages);
    battler->hue = static_cast<std::uint32_t>(Species_ComputeHue(mon));
}

// ---- 3. teams ----

void Battle_BuildDefaultTeam(int32_t side) {
    // Works through the setup pointer, so gBattle.setup must be set first. It fills the whole
    // roster but counts only three members as the party, and it leaves gBattle.sides and inPlay to
    // the caller.
    BattleSide& s = gBattle.setup->sides[side];
    s.controlMode = 1;
    s.rosterCount = BATTLE_ROSTER_MEMBERS;
    s.memberCount = kPartySize;
    s.membersAble = kPartySize;
    s.splitIndex = kPartySize;
    for (std::int32_t k = 0; k < BATTLE_ROSTER_MEMBERS; ++k) {
        MonRecord& mon = s.roster[k];
        std::memset(&mon, 0, sizeof mon);
        // Side 0 gets species 6 to 11 and side 1 gets 9 to 14, so the two teams overlap in three
        // species.
        mon.species = static_cast<std::uint8_t>(6 + 3 * side + k);
        mon.level = 100;
        for (std::int32_t j = 0; j < 4; ++j) {
            // Counts down so that no move repeats across both teams: side 0 uses 251 to 228 and
            // side 1 uses 227 to 204. Member 1 of side 0, for example, gets 247, 246, 245 and 244.
            mon.moves[j] = static_cast<std::uint8_t>(251 - 24 * side - 4 * k - j);
            mon.pp[j] = Move_GetPP(mon.moves[j]);
        }
        mon.experience = Mon_ExpForLevel(mon.species, 100);
        for (std::uint16_t& experience : mon.statExperience) {
            experience = 0xFFFF;
        }
        mon.dvWord = static_cast<std::uint16_t>(Random_Next() >> 16);
        mon.friendship = 255;
        const char* name = Species_GetNameOrDefault(mon.species);
        if (name != nullptr) {
            // Copies at most one byte less than the field; the earlier memset leaves the last byte
            // as terminator.
            std::strncpy(reinterpret_cast<char*>(mon.nickname), name, sizeof mon.nickname - 1);
        }
        std::memcpy(mon.trainerName, gBattleDefaultTrainerName, sizeof gBattleDefaultTrainerName);
        // Comes after species, experience, stat experience and DVs are in place, since the stats
        // are worked out from them. maxHp is still zero from the memset until this call, so hp is
        // filled afterwards.
        Mon_RecalcLevelAndStats(&mon);
        mon.hp = mon.maxHp;
    }
    gBattle.active[side] = &s.roster[0];
    gBattle.battlers[side] = &s.battler;
}

void Battle_LoadCartlinkTeam(int32_t side) {
    BattleSide& s = gBattle.setup->sides[side];
    gBattle.sides[side] = &s;
    gBattle.active[side] = &s.roster[0];
    gBattle.battlers[side] = &s.battler;
    Cartlink_LoadMainData(side);
    RecordStream* stream = RecordStream_Open(RECORD_STREAM_CARTRIDGE_KIND, side, 0, RECORD_STREAM_READ);
    s.controlMode = 1;
    // A stream that fails to open counts as zero members read, which leads to the default team
    // below just like an empty one.
    const std::int32_t read =
        stream != nullptr ? RecordStream_Read(s.roster, BATTLE_ROSTER_MEMBERS, stream) : 0;
    s.rosterCount = static_cast<std::uint8_t>(read);
    if (read > 0) {
        // Every member read takes part, unlike the default team, where only three of the roster
        // do.
        s.memberCount = static_cast<std::uint8_t>(read);
        s.membersAble = static_cast<std::uint8_t>(read);
        s.splitIndex = static_cast<std::uint8_t>(read);
    } else {
        Battle_BuildDefaultTeam(side);
    }
    RecordStream_Close(stream);
}

// ---- 4. Battle_InitState ----

void Battle_InitState(int32_t arena, BattleSetup* setup) {
    Port_XcheckBattleStart();
    gBattle.phase = BATTLE_PHASE_PLAY;
    gBattle.idleState = 2;
    gBattle.recordIndex = 0;
    gBattle.randomTeams = 0;
    gBattle.result = 0;
    gBattle.setup = setup;
    // Without a setup only the few fields above are reset: no pointers are set and no thread is
    // created.
    if (setup == nullptr) {
        return;
    }
    // The overlay's words as its load leaves them, and the loop's flags as no battle left them.
    gBattle.running = 1;
    gBattle.hudVisible = 1;
    gBattle.rulesOver = 0;
    gBattle.rulesRunning = 0;
    gBattle.waitForLine = 0;
    gBattle.idleSecondPass = 0;
    gBattle.silentRequest = 0;
    gBattle.exitCooldown = 0;
    gBattle.battleTimeUp = 0;
    gBattle.commandTimeUp = 0;

    gBattle.demonstration = setup->demonstration;
    gBattle.turnCounter = 0;
    // Side 0's control mode decides for both sides: nonzero means the setup already carries its
    // teams and ports, and they are used as given.
    if (setup->sides[0].controlMode != 0) {
        for (std::int32_t s = 0; s < 2; ++s) {
            PointAtSide(s);
            gBattle.input[s].ports[0] = setup->sides[s].ports[0];
            gBattle.input[s].ports[1] = setup->sides[s].ports[1];
        }
    } else {
        if (gBattle.demonstration != 0) {
            RandomTeam_Build(setup, arena);
            gBattle.randomTeams = 1;
        } else {
            Heap_PushTag(kCartlinkTag);
            const std::uint32_t present = Cartlink_GetPresentMask();
            for (std::int32_t s = 0; s < 2; ++s) {
                // Battle_BuildDefaultTeam does not set this pointer, so it is set here for both
                // branches.
                gBattle.sides[s] = &setup->sides[s];
                // Bit s stands for side s. A mask of 2 gives side 0 the default team and loads
                // side 1 from its cartridge.
                if ((present >> s & 1u) != 0) {
                    Battle_LoadCartlinkTeam(s);
                } else {
                    Battle_BuildDefaultTeam(s);
                }
            }
            Heap_PopTag(kCartlinkTag);
        }
        // Both sides human, on ports 0 and 2 and ports 1 and 3.
        for (std::int32_t s = 0; s < 2; ++s) {
            BattleSide& side = setup->sides[s];
            // Must precede PointAtSide below, which picks the active member by inPlay.
            side.inPlay = 0;
            side.computer = 0;
            std::memcpy(side.identity, gBattleSideIdentities[s], sizeof side.identity);
            side.ports[0] = static_cast<std::uint8_t>(s);
            side.ports[1] = static_cast<std::uint8_t>(s + 2);
            gBattle.input[s].ports[0] = side.ports[0];
            gBattle.input[s].ports[1] = side.ports[1];
            PointAtSide(s);
        }
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleSide& side = *gBattle.sides[s];
        for (std::int32_t i = 0; i < RosterCount(side); ++i) {
            // Members enter the battle without a status condition, even if the given or loaded
            // record had one.
            side.roster[i].status = 0;
        }
    }
    // These two steps work on the rosters and have to come before Battler_InitFromMon, which
    // copies stats out of them.
    Port_XcheckApplyOverrides(gBattle.sides);
    Tell(&GameApplication::Enh_ApplyStatExp, gBattle.sides);
    for (std::int32_t s = 0; s < 2; ++s) {
        Battler_InitFromMon(gBattle.battlers[s], gBattle.active[s]);
    }
    Tell(&GameApplication::Cheats_ResetStatusMarks);
    Tell(&GameApplication::Cheats_ApplyStatCheats, 0);
    Tell(&GameApplication::Cheats_ApplyStatCheats, 1);
    for (std::int32_t s = 0; s < 2; ++s) {
        ShowMember(s);
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        SetUpInput(s);
    }
    Battle_ClearEvents();
    for (std::int32_t s = 0; s < 2; ++s) {
        CheckMoves(s);
    }
    Announcer_SetBattleSetup(setup);
    gBattle.computerFlags[0] = 1;
    gBattle.computerFlags[1] = 1;
    gBattle.eventHold = 0;
    BattleAi_Reset();
    SetUpClocks(*setup);
    DrawSeed(*setup);
    // Stays last: the new thread may start reading gBattle at once, so the seed, clocks and input
    // must already be in place.
    Battle_CreateThread();
}

} // extern "C"
