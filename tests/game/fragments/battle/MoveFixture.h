#pragma once

// The rules of a move on the test's thread: two sides with one member each in play, the game's
// tables cleared (the test writes the rows it needs), the battle overlay's rule rows and command
// tables zero, the event queue empty and the cheat hooks answered by the test. Handlers and effect
// scripts reach the rules through the test's own table set: command byte n names the console
// address kHandlerBase + 4 n, effect e's script lies at kScriptBase + 64 e.

#include "game/core/Application.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/MoveScript.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/GameTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace KorvaneTest {

// What one committed (or the current) event holds, for comparisons.
struct SeenEvent {
    std::int32_t side;
    std::int32_t kind;
    std::int32_t move;
    std::vector<std::int32_t> messages;
    std::int32_t pictureKind;
    bool operator==(const SeenEvent&) const = default;
};
void PrintTo(const SeenEvent& event, std::ostream* os);

class MoveRulesTest : public ::testing::Test {
    // The application's cheat hooks of the test.
    friend struct MoveHooks;

  public:
    static constexpr std::uint32_t kHandlerBase = 0x80400000u;
    static constexpr std::uint32_t kScriptBase = 0x80500000u;

    MoveRulesTest();
    ~MoveRulesTest() override;

    // Side s's member in play: its record and Battler (stats, stages 7, types from the species row).
    MonRecord& Mon(std::int32_t side) { return mSetup->sides[side].roster[0]; }
    Battler& Bt(std::int32_t side) { return mSetup->sides[side].battler; }
    BattleSide& Side(std::int32_t side) { return mSetup->sides[side]; }

    // The member in play of the side: species, level, hit points, the five stats.
    void Member(std::int32_t side, std::int32_t species, std::int32_t level, std::uint16_t hp, std::uint16_t maxHp,
                std::vector<std::uint16_t> stats = {100, 100, 100, 100, 100});
    // Attacker 0, defender 1, the move's row in the move table and the context as the checks
    // before a move leave it, then Battle_StartMove.
    void StartMove(std::int32_t move, const MoveData& row);
    // The pool reads these bytes next (at most 10).
    void Pool(std::vector<std::uint8_t> bytes);

    // Handler of command byte n, and the script of effect e.
    void Handler(std::int32_t command, void (*handler)());
    void Script(std::int32_t effect, std::vector<std::uint8_t> bytes);
    // Installs the table set after a change of handlers or scripts.
    void InstallTables();

    // The events from the queue's start to the current one (included when it has a kind or a
    // message).
    std::vector<SeenEvent> Events() const;
    // The message ids of every event, in order.
    std::vector<std::int32_t> Messages() const;

    // The cheats' answers by side.
    std::function<bool(std::int32_t side)> mInfiniteHp;
    std::function<bool(std::int32_t attacker, std::int32_t defender)> mFoeNeverHits;
    std::function<bool(std::int32_t side)> mNeverMiss;
    // What the status-good cheat does to a side before its checks.
    std::function<void(std::int32_t side)> mStatusGood;
    std::function<bool(std::int32_t side)> mInfinitePp;

    std::unique_ptr<BattleSetup> mSetup = std::make_unique<BattleSetup>();
    GameApplication mApp{};

  private:
    std::vector<GameAddressEntry> mFunctions;
    std::map<std::int32_t, std::vector<std::uint8_t>> mScripts;
    std::vector<GameAddressEntry> mData;
    GameTables mTables{};
};

} // namespace KorvaneTest
