/*
 * Sets up the global game state a screen test runs on, takes it down again, and reads back what
 * the tested code leaves behind. The fixture marks a place in the display list, and OpsOf and
 * TexRectsOf pick apart the commands written after it. Sounds are seen either as queued commands
 * or, through listeners, as the effects and songs asked for. Menu layouts are assembled byte by
 * byte and installed as asset groups.
 */
#include "MgScreenFixture.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/UiNodes.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

// At file scope because the listeners are captureless functions. A log's members refer to these
// two, so logs alive together would share them: a second one empties them, and the first to go
// removes the listeners.
std::vector<std::pair<std::int32_t, std::int32_t>> sLoggedEffects;
std::vector<std::int32_t> sLoggedSongs;

} // namespace

MgSoundLog::MgSoundLog() : effects(sLoggedEffects), songs(sLoggedSongs) {
    sLoggedEffects.clear();
    sLoggedSongs.clear();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t arg) { sLoggedEffects.emplace_back(id, arg); });
    Sound_SetMusicListenerForTests([](std::int32_t song) { sLoggedSongs.push_back(song); });
}

MgSoundLog::~MgSoundLog() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
}

std::vector<std::int32_t> MgSoundLog::EffectIds(std::initializer_list<std::int32_t> among) const {
    std::vector<std::int32_t> ids;
    for (const auto& e : sLoggedEffects) {
        // No ids given means no filter. Order and repeats are kept.
        if (among.size() == 0 || std::find(among.begin(), among.end(), e.first) != among.end()) {
            ids.push_back(e.first);
        }
    }
    return ids;
}

MgScreenTest::MgScreenTest(std::uint32_t heapBytes) : mFrame(0x40000, heapBytes) {
    Game::ResetSoundDriverForTests();
    Game::Sound::ResetFrontEndForTests();
    Audio_InitCmdQueue();
    AudioCmdCapture::Mark();
    Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    gSystemPool = Pool_Create(0x2000, 0);
    Assets_Init(0);
    Screen_Adopt(Screen_Create(0, 1, 2, 0, 2, 0));
    Screen_SetFadeState(0);
    SetFramesPerSecond(60);
    // Marked last, so Written() leaves out what the set-up put into the list.
    Mark();
}

// The body runs before the members are destroyed, so the frame and its heap still exist during
// these resets.
MgScreenTest::~MgScreenTest() {
    for (PadState& pad : gPadStates) {
        pad = PadState{};
    }
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    if (mDistinctEffects) {
        Game::Sound::ResetFrontDataForTests();
    }
    Game::Sound::ResetFrontEndForTests();
    Game::ResetSoundDriverForTests();
    Video_SetFramesPerSecondForTests(0);
    Text_ResetForTests();
    Game_InstallApplication(nullptr);
    Assets_ResetForTests();
    Handle_ResetForTests();
    UiNode_ResetForTests();
    Screen_ResetForTests();
    Gfx_ResetScissor();
    gSystemPool = nullptr;
}

void MgScreenTest::UseDistinctEffects() {
    mDistinctEffects = true;
    MgFillDistinctEffects();
}

void MgFillDistinctEffects() {
    for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
        // Effect 0 gets 1, effect 9 gets 10; the byte tells up to 256 effects apart.
        std::uint8_t* record = gSoundEffectTable + n * SOUND_EFFECT_RECORD_BYTES;
        record[0] = static_cast<std::uint8_t>(n + 1);
        record[11] = 1;
    }
}

void MgScreenTest::SetFramesPerSecond(std::int32_t fps) {
    Video_SetFramesPerSecondForTests(fps);
}

std::vector<MgLayoutPart> MgMenuParts(const std::vector<const char*>& names, std::uint16_t group) {
    std::vector<MgLayoutPart> parts;
    std::int16_t y = 20;
    for (const char* name : names) {
        parts.push_back({name, 40, y, group, 0});
        y = static_cast<std::int16_t>(y + 12);
    }
    return parts;
}

void InstallMgMenuLayout(std::uint32_t n, const std::vector<const char*>& names) {
    EXPECT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, MgPartsLayout(MgMenuParts(names, kMgMenuImages))));
}

void InstallMgMenuLayouts() {
    EXPECT_TRUE(InstallImageGroup(kMgMenuImages, {MakeImage(16, 8, 0, 2)}));
    InstallMgMenuLayout(MG_PAUSE_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM1", "PKM4", "PKM2"});
    InstallMgMenuLayout(MG_END_MENU_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM3", "PKM4", "PKM2"});
}

// Each command is its code in big-endian order and zeros up to its size. Fields are then patched
// in by offset, since growing the vector can move its bytes. Six parts take 16 + 4 + 6 * 24 + 4 =
// 168 bytes.
Bytes MgPartsLayout(const std::vector<MgLayoutPart>& parts) {
    Bytes out;
    auto command = [&out](std::uint16_t code, std::size_t size) {
        const std::size_t at = out.size();
        out.resize(at + size, 0);
        out[at] = static_cast<std::uint8_t>(code >> 8);
        out[at + 1] = static_cast<std::uint8_t>(code);
        return at;
    };
    auto be16 = [&out](std::size_t at, std::uint16_t v) {
        out[at] = static_cast<std::uint8_t>(v >> 8);
        out[at + 1] = static_cast<std::uint8_t>(v);
    };
    const std::size_t group = command(16, 16);
    std::memcpy(out.data() + group + 4, "SCRN", 4);
    command(1, 4);
    for (const MgLayoutPart& p : parts) {
        const std::size_t at = command(18, 24);
        // Copies four characters without a terminator, so a name needs at least four bytes.
        std::memcpy(out.data() + at + 4, p.name, 4);
        be16(at + 8, static_cast<std::uint16_t>(p.x));
        be16(at + 10, static_cast<std::uint16_t>(p.y));
        be16(at + 12, 16);
        be16(at + 14, 8);
        be16(at + 16, p.group);
        be16(at + 18, p.index);
    }
    command(0, 4);
    return out;
}

// Reset and mark come before the call, so commands queued earlier are not in the result.
std::vector<QueuedCmd> MgSoundsOf(const std::function<void()>& call) {
    Game::Sound::ResetFrontEndForTests();
    AudioCmdCapture::Mark();
    call();
    return AudioCmdCapture::Take();
}

std::vector<DisplayCommand> OpsOf(const std::vector<DisplayCommand>& commands, std::uint32_t op) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : commands) {
        if ((c.w0 >> 24) == op) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<DrawnRect> TexRectsOf(const std::vector<DisplayCommand>& commands) {
    std::vector<DrawnRect> out;
    // A rectangle's steps are two commands further on, so the bound stops short of the last two
    // and holds for a list of fewer than three.
    for (std::size_t i = 0; i + 2 < commands.size(); ++i) {
        const DisplayCommand& c = commands[i];
        if ((c.w0 >> 24) != 0xE4 && (c.w0 >> 24) != 0xE5) {
            continue;
        }
        // Corners are 12-bit fields with two fraction bits, dropped here by shifting two further:
        // x 40 is stored as 160 and reads as 40. The lower right corner is in the command's first
        // word, the upper left in its second.
        const auto x1 = static_cast<int>((c.w0 >> 14) & 0x3FF);
        const auto y1 = static_cast<int>((c.w0 >> 2) & 0x3FF);
        const auto x0 = static_cast<int>((c.w1 >> 14) & 0x3FF);
        const auto y0 = static_cast<int>((c.w1 >> 2) & 0x3FF);
        // Steps are signed 16-bit values with 1024 for one texel a pixel; the casts keep the sign
        // of a negative step.
        const std::uint64_t steps = commands[i + 2].w1;
        out.push_back({x0, y0, x1, y1, static_cast<std::int16_t>(steps >> 16), static_cast<std::int16_t>(steps)});
    }
    return out;
}

} // namespace KorvaneTest
