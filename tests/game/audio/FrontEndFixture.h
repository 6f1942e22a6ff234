#pragma once

// The sound front end over the real command ring: every test starts from an empty front end, zero
// game data and an empty ring, and reads what a request queued with the capture helper. The
// application fake records the subtitle hook's line ids.

#include "SoundFixture.h"

#include "game/core/Application.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"

#include "support/AudioCmdCapture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

using Q = QueuedCmd;

inline std::vector<std::int32_t>& SubtitleLines() {
    static std::vector<std::int32_t> lines;
    return lines;
}

class FrontEndFixture : public SoundFixture {
  protected:
    FrontEndFixture() {
        Game::Sound::ResetFrontEndForTests();
        Game::Sound::ResetFrontDataForTests();
        Audio_InitCmdQueue();
        SubtitleLines().clear();
        GameApplication app = *Game_Application();
        app.Subtitles_OnTextLine = [](std::uint32_t id) { SubtitleLines().push_back(static_cast<std::int32_t>(id)); };
        Game_InstallApplication(&app);
        AudioCmdCapture::Mark();
    }
    ~FrontEndFixture() override {
        Game::Sound::ResetFrontEndForTests();
        Game::Sound::ResetFrontDataForTests();
    }

    static std::vector<QueuedCmd> Take() { return AudioCmdCapture::Take(); }

    static void PutBe32(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
    }
    static void PutBeFloat(std::uint8_t* p, float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        PutBe32(p, bits);
    }
    static void PutBe16(std::uint8_t* p, std::uint16_t v) {
        p[0] = static_cast<std::uint8_t>(v >> 8);
        p[1] = static_cast<std::uint8_t>(v);
    }
};

} // namespace KorvaneTest
