#pragma once

// What mini-game 7's tests share: the game set up over the library's screens as the run pattern's
// entry sets it up (without its screen and buffers) on the test's table set, with layouts of the
// menus, sound effects that queue their commands, the songs started, and the library generator
// seeded; and a few ways to set up rounds and step the game.

#include "../minigame_library/MgRunSetUp.h"
#include "../minigame_library/MgScreenFixture.h"
#include "Mg07Tables.h"

#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/AssetSet.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {


// The songs started since the test began.
std::vector<std::int32_t>& Songs();

// Every sound effect record of the game data on one channel of its own, so that an effect played
// queues its commands; the data given back after.
class AudibleEffects {
  public:
    AudibleEffects() {
        std::memcpy(mSaved, gSoundEffectTable, sizeof mSaved);
        for (int i = 0; i < SOUND_EFFECT_COUNT; ++i) {
            std::uint8_t* record = gSoundEffectTable + i * SOUND_EFFECT_RECORD_BYTES;
            const std::uint8_t one[4] = {0x3F, 0x80, 0x00, 0x00};
            std::memcpy(record + 4, one, 4);
            record[10] = 0;
            record[11] = 1;
        }
    }
    ~AudibleEffects() { std::memcpy(gSoundEffectTable, mSaved, sizeof mSaved); }
    AudibleEffects(const AudibleEffects&) = delete;
    AudibleEffects& operator=(const AudibleEffects&) = delete;

  private:
    std::uint8_t mSaved[sizeof gSoundEffectTable];
};

class Mg07Test : public MgScreenTest {
  protected:
    // Room for the tags, the highlights and the layouts.
    Mg07Test() : MgScreenTest(0x100000) {
        InstallMgMenuLayouts();
        mSession->level = 1;
        Songs().clear();
        Sound_SetMusicListenerForTests([](std::int32_t song) { Songs().push_back(song); });
        Random_LibSetSeed(1234);
    }
    ~Mg07Test() override {
        Sound_SetMusicListenerForTests(nullptr);
        std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
    }
    // What the run pattern's entry sets up before the loop, without its screen and buffers.
    void Begin() {
        std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
        SetUpRunWithoutScreen(&gCount.run, &gCountGame, mSession.get());
    }
    // A round of the given index with its question drawn afresh.
    static void NewRound(std::int32_t round) {
        gCount.round = CountRound{};
        gCount.vars.round = round;
        CountRound_Setup();
    }
    // One loop turn with these presses, then its frame drawn.
    static void Frame(std::array<std::uint16_t, 4> pressed = {}) {
        for (int p = 0; p < 4; ++p) {
            gPadStates[p].pressed = pressed[p];
            gPadStates[p].held = pressed[p];
        }
        CountGame_Update();
        CountGame_DrawFrame();
    }
    static std::int32_t Phase() { return gCount.run.state; }
    static std::array<std::int32_t, 3> VariantCounts() {
        std::array<std::int32_t, 3> n{};
        for (int i = 0; i < gCount.round.count; ++i) {
            n[gCount.round.entries[i].variant] += 1;
        }
        return n;
    }
    // Entries of the given variants at spread-out places, the rule, the round.
    static void SetParade(std::int32_t round, std::int32_t rule, const std::vector<std::int32_t>& variants) {
        CountRound& r = gCount.round;
        r = CountRound{};
        gCount.vars.round = round;
        r.rule = rule;
        r.count = static_cast<std::int32_t>(variants.size());
        for (int i = 0; i < r.count; ++i) {
            r.entries[i] = CountEntry{300.0f + 100.0f * static_cast<float>(i), 0.0f, variants[i], 0, 0};
        }
    }

    Mg07Tables mTables;
    AudibleEffects mEffects;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

} // namespace KorvaneTest
