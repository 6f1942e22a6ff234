#pragma once

// What the UI library's tests share: a frame source of the test's own (retraces of the last frame
// and the TV rate) and a log of the cues the library plays. Both go back to the game's own, and the
// library forgets its gathered motion and its told-once note, when the fixture ends.

#include "game/fragments/ui_library/UiLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {

class UiLibraryTest : public ::testing::Test {
  protected:
    UiLibraryTest() {
        UiLib_ResetForTests();
        sCues = &mCues;
        SetFrame(1, 60);
        UiLib_SetFrameSourceForTests(Retraces, Rate);
        UiLib_SetCuePlayerForTests(Play);
    }
    ~UiLibraryTest() override {
        UiLib_ResetForTests();
        sCues = nullptr;
    }

    static void SetFrame(std::int32_t retraces, std::int32_t hz) {
        sRetraces = retraces;
        sRate = hz;
    }
    std::vector<std::int32_t> TakeCues() { return std::exchange(mCues, {}); }

  private:
    static std::int32_t Retraces() { return sRetraces; }
    static std::int32_t Rate() { return sRate; }
    static void Play(std::int32_t cue) {
        if (sCues != nullptr) {
            sCues->push_back(cue);
        }
    }

    static inline std::int32_t sRetraces = 1;
    static inline std::int32_t sRate = 60;
    static inline std::vector<std::int32_t>* sCues = nullptr;
    std::vector<std::int32_t> mCues;
};

} // namespace KorvaneTest
