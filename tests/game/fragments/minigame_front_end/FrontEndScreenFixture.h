#pragma once

// What the tests of the front end's screens share: the front end's state block published over a
// session of the test's own, with its menu input, pointer and guide layer's requests, the library's
// angle factors of degrees, places for the menus' panels (each elsewhere, so that the pointer glides
// between them) and guide triples of their own; the controllers written frame by frame; the sound
// effects and cues played, recorded. Everything is cleared again at the end.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace KorvaneTest {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
constexpr std::int32_t kCursorSound = 52993, kConfirmSound = 52994;

// The pressed buttons of the four controllers in one frame.
using Pads = std::array<std::uint16_t, 4>;

class MgFrontEndScreenTest : public MgScreenTest {
  protected:
    MgFrontEndScreenTest();
    ~MgFrontEndScreenTest() override;

    // One frame of a screen as the front end runs it: the controllers' presses, the screen's
    // update, then the pointer's.
    template <typename Update>
    static std::int32_t Frame(Update update, Pads pressed = {}) {
        Press(pressed);
        const std::int32_t result = update();
        MgPointer_Update();
        Press({});
        return result;
    }
    // Frames without presses until the screen is choosing and the pointer has stopped.
    template <typename Update>
    static void Settle(Update update, const std::int32_t& state) {
        for (int f = 0; f < 200 && (state != MG_SCREEN_CHOOSING || MgPointer_IsStill() == 0); ++f) {
            Frame(update);
        }
        ASSERT_EQ(state, MG_SCREEN_CHOOSING);
        ASSERT_EQ(MgPointer_IsStill(), 1);
    }
    // Frames without presses until the screen answers something but busy: the answer (busy when it
    // never does).
    template <typename Update>
    static std::int32_t Finish(Update update, std::int32_t busy) {
        for (int f = 1; f <= 200; ++f) {
            const std::int32_t r = Frame(update);
            if (r != busy) {
                return r;
            }
        }
        return busy;
    }
    static void Press(const Pads& pressed);
    // The effects played since the last call.
    static std::vector<std::int32_t> TakeEffects();
    static long CursorSounds();
    static const std::vector<std::int32_t>& Cues();
    static MgGuideTriple Guide();
    static void ExpectGuide(const MgGuideTriple& want);
    // The next draw of the game's generator gives this value.
    static void ScriptNextDraw(std::uint32_t value);

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

} // namespace KorvaneTest
