/*
 * Brings the commentary to the same known state before each test and gives tests short ways to
 * drive it and read its queue. The constructor resets the commentary, hooks the arena flag, clears
 * the move and type tables and fills a battle record with three healthy members a side. A test
 * then hands that record over with StartBattle, changes it through Side and Mon, sends events and
 * compares Queue. The scripted answers live in one static object because the hooks are lambdas
 * without captures.
 */
#pragma once

// The commentary over the real front end, with a scripted random source, a switchable "speaking"
// answer and a two-sided battle record. Every candidate list n of the line-list block holds the
// one id ListId(n), so a queued id names the list that was said.

#include "FrontEndFixture.h"

#include "game/core/Application.h"
#include "game/save/CreatureTables.h"
#include "game/audio/Sound.h"
#include "game/audio/Commentary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

namespace KorvaneTest {

using Entries = std::vector<std::uint32_t>;

inline constexpr std::uint32_t W(std::uint32_t frames) {
    return ANNOUNCER_WAIT + frames;
}
inline constexpr std::uint32_t kMarker = ANNOUNCER_MARKER;
// The ids are stored in 16 bits, so this stays exact only for lists up to 25535.
inline constexpr std::uint32_t ListId(std::uint32_t list) {
    return 40000 + list;
}

// Answers given to the commentary in place of the real sources. Random numbers are used from the
// front, and an empty queue yields 0, so a test that scripts none is still repeatable.
struct CommentaryScript {
    std::deque<std::uint32_t> randoms;
    std::int32_t speaking = 0;
    std::int32_t arena28 = 0;
};

inline CommentaryScript& Script() {
    static CommentaryScript script;
    return script;
}

class CommentaryFixture : public FrontEndFixture {
  protected:
    CommentaryFixture() : mSetup(std::make_unique<BattleSetup>()) {
        Restart();
        // Starts from a copy of the installed application so that its other hooks stay in place;
        // one must therefore be installed before this runs.
        GameApplication app = *Game_Application();
        app.Enh_TakeArena28Flag = [] {
            const std::int32_t flag = Script().arena28;
            // Reading the flag clears it, so one setting serves a single intro.
            Script().arena28 = 0;
            return flag;
        };
        Game_InstallApplication(&app);
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(gTypeChart, 0, sizeof gTypeChart);
        // The end mark in the first entry makes the type chart an empty table.
        gTypeChart[0] = CREATURE_TABLE_END;
        std::memset(mSetup.get(), 0, sizeof(BattleSetup));
        for (int s = 0; s < 2; ++s) {
            BattleSide& side = mSetup->sides[s];
            side.rosterCount = 3;
            side.memberCount = 3;
            side.membersAble = 3;
            for (int i = 0; i < 3; ++i) {
                MonRecord& m = side.roster[i];
                // Species differ across the whole record, 1 to 3 on side 0 and 11 to 13 on side 1,
                // so a name line shows which member was meant.
                m.species = static_cast<std::uint8_t>(10 * s + i + 1);
                m.level = 50;
                m.hp = 100;
                m.maxHp = 100;
            }
            Battler& b = side.battler;
            b.species = side.roster[0].species;
            b.types[0] = static_cast<std::uint8_t>(20 + 2 * s);
            b.types[1] = static_cast<std::uint8_t>(21 + 2 * s);
            std::memset(b.statStages, 7, sizeof b.statStages);
            for (std::uint16_t& stat : b.stats) {
                stat = 100;
            }
        }
    }
    ~CommentaryFixture() override {
        // The commentary is reset first, while the battle record it was given still exists; mSetup
        // is freed only after this body.
        Game::Sound::ResetCommentaryForTests();
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(gTypeChart, 0, sizeof gTypeChart);
        GameApplication app = *Game_Application();
        app.Enh_TakeArena28Flag = nullptr;
        Game_InstallApplication(&app);
    }

    // The commentary as at the program's start, on the scripted sources, enabled and active.
    static void Restart() {
        // The reset comes before the sources and switches are set, since it would otherwise undo
        // them. It also forgets the battle, so StartBattle has to follow again.
        Game::Sound::ResetCommentaryForTests();
        Script() = CommentaryScript{};
        Game::Sound::SetCommentarySourcesForTests(
            [] {
                if (Script().randoms.empty()) {
                    return 0u;
                }
                const std::uint32_t r = Script().randoms.front();
                Script().randoms.pop_front();
                return r;
            },
            [] { return Script().speaking; });
        Sound_SetAnnouncerEnabled(1);
        Announcer_SetActive(1);
    }

    // Every list of the block holds its own id; the power table stays clear.
    static void FillLists() {
        // A list's number is its byte offset: list 208 holds 40208 in bytes 210 and 211. The bound
        // keeps the last list wholly below the power table.
        for (std::uint32_t n = 8; n + 4 <= ANNOUNCER_POWER_TABLE_OFFSET; n += 4) {
            SetList(n, {static_cast<std::uint16_t>(ListId(n))});
        }
    }
    // The count goes into the second byte and the ids follow big-endian; the first byte is left as
    // it was. One id fills the 4 bytes up to the next list, so two ids at 208 would overwrite the
    // start of list 212.
    static void SetList(std::uint32_t offset, std::initializer_list<std::uint16_t> ids) {
        std::uint8_t* p = gAnnouncerLineBlock + offset;
        p[1] = static_cast<std::uint8_t>(ids.size());
        std::uint8_t* q = p + 2;
        for (const std::uint16_t id : ids) {
            PutBe16(q, id);
            q += 2;
        }
    }

    static Entries Queue() { return Game::Sound::CommentaryQueueForTests(); }
    // The queue's entries from now on.
    static void Drain() { Announcer_FlushQueue(); }

    BattleSide& Side(int s) { return mSetup->sides[s]; }
    MonRecord& Mon(int s, int i = 0) { return mSetup->sides[s].roster[i]; }

    // Sending out both first members also records them as having been out, so a later return of
    // member 0 gets the returning line. Tests drain afterwards to leave these entries out of their
    // checks.
    void StartBattle() {
        FillLists();
        Announcer_SetBattleSetup(mSetup.get());
        Announcer_OnSendOut(0, Mon(0).species);
        Announcer_OnSendOut(1, Mon(1).species);
    }
    // Turns begun so far: n.
    void BeginTurns(int n) {
        for (int i = 0; i < n; ++i) {
            Announcer_BeginPhase(0);
        }
    }
    // Move numbers start at 1, so move 1 is entry 0 and 0 is not a valid argument.
    static void SetMove(std::int32_t move, std::uint8_t effect, std::uint8_t power, std::uint8_t type) {
        gMoveData[move - 1].effect = effect;
        gMoveData[move - 1].power = power;
        gMoveData[move - 1].type = type;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Announcer_Update();
        }
    }

    std::unique_ptr<BattleSetup> mSetup;
};

} // namespace KorvaneTest
