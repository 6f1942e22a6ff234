#pragma once

// The present scene as the program reaches it on the running engine core, with scripted controllers
// and a scene graph of the test's own whose camera and lights call the scene's callbacks; the songs,
// effects and cues it asks for are heard.

#include "../../ModeFixture.h"
#include "../../OrderedData.h"
#include "../../PadFixtures.h"

#include "game/fragments/present_scene/PresentScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

class PresentMode : public ModeTest {
  protected:
    PresentMode();
    ~PresentMode() override;

    // The overlay's runs are logged; the scene itself plays.
    void PlayTheScene();

    // The round's entry byte 13, the unlock byte 2 and the round's progress pair, as saved.
    struct Saved {
        std::uint8_t entry13, unlock2, progress;
        bool operator==(const Saved&) const = default;
    };
    static Saved ReadSave(std::int32_t round);
    // On the game thread: the first round's present taken out of the save again.
    static void ForgetThePresent();
    // On the game thread, after the pads' start-up: the epilogue of a match of the round (the first
    // round's unlock set for a later one) inside a mark of its own, and the save it leaves. With
    // leave at 0 or more, the heap is filled from its top for the epilogue so that that many bytes
    // are free when it starts.
    static Saved PlayEpilogue(std::int32_t round, std::int32_t leave = -1);

    static std::vector<PadFrame> EveryTenthFrameA(int frames);

    // "song n", "effect n" and "cue n" in the order asked for.
    static inline std::vector<std::string> sHeard;
    // The drawn camera's eye when song 87 starts, long after the box's track has taken the camera.
    static inline Vec3f sEye{};

    OrderedData mList{ByteOrder::Host, 0x100};
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

} // namespace KorvaneTest
