// The opening and closing around a mini-game entry that runs its own state machine.

#include "game/fragments/minigame_library/MgEntry.h"

#include "game/audio/SoundEffects.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstdio>

namespace {

// Brackets a mini-game's run with its setup and teardown. Opening pushes the caller's heap tag,
// opens the screen and then sets up the assets. The closing functions share one helper that shuts
// things down and pops the same tag, so a caller passes one tag to both. When no screen could be
// opened, the caller leaves through the closing path too and gets an outcome that depends on
// whether the session is a demo.
constexpr std::uint32_t kTextRomStart = 0x446E30;
constexpr std::uint32_t kTextRomEnd = 0x447D00;
constexpr std::int32_t kBaseFonts = 5;

// The text, asset and buffer shutdown comes before the tag is popped, mirroring the opening, which
// pushes the tag before anything else.
void Close(MgSession* session, int32_t tag, bool resetPads) {
    Screen_Close();
    if (resetPads) {
        Pad_ResetInputModes();
    }
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(tag);
    MgSound_FadeOutMusic(session);
    Sound_StopEffect(4094);
}

} // namespace

extern "C" {

GameScreen* MgEntry_Open(const MgSession* session, int32_t tag, uint16_t assetFlags) {
    return MgEntry_OpenWithScreen(session, tag, assetFlags, MG_RUN_SCREEN_TRIPLE);
}

GameScreen* MgEntry_OpenWithScreen(const MgSession* session, int32_t tag, uint16_t assetFlags, int32_t screenKind) {
    if (session != nullptr && session->kind == MG_KIND_DEMO) {
        Sound_StopEffect(4095);
    }
    // The tag is pushed before the screen is tried, so it stays pushed when null is returned.
    // MgEntry_LeaveWithoutScreen pops it in that case.
    Heap_PushTag(tag);
    // A kind other than MG_RUN_SCREEN_TRIPLE takes the second set of arguments.
    GameScreen* screen = screenKind == MG_RUN_SCREEN_TRIPLE ? Screen_OpenWithBuffers(0x20000, 0, 1, 3, 1, 2)
                                                            : Screen_OpenWithBuffers(0x20000, 0, 0, 2, 1, 2);
    if (screen != nullptr) {
        Assets_Init(assetFlags);
    }
    return screen;
}

void MgEntry_LoadText(uint32_t fontFlags) {
    // The base bits are ORed in whatever the caller asks for: flags of 2 become 7.
    Text_Init(static_cast<std::int32_t>(fontFlags | kBaseFonts), 0);
    Segment_LoadRom(1, kTextRomStart, kTextRomEnd, 0);
}

void MgEntry_PrepareScreens(int32_t layout, MgIntroScreen* intro, MgResultPanel* panel, MgSession* session,
                            uint32_t fontFlags, uint32_t (*loadAssets)(void* context), void* context) {
    MgResult_Init(panel, session);
    MgIntro_Init(layout, intro, session);
    const std::uint32_t ownFonts = loadAssets != nullptr ? loadAssets(context) : 0;
    // The text flags are read last, because the intro's set-up resets and fills its own, and
    // loadAssets may return further font bits.
    MgEntry_LoadText(intro->textFlags | panel->textFlags | fontFlags | ownFonts);
}

int32_t MgEntry_UnrunOutcome(const MgSession* session) {
    MgSession_MarkGameUnrun();
    return session != nullptr && session->kind == MG_KIND_DEMO ? MG_OUTCOME_DEMO_ENDED : MG_OUTCOME_LEFT;
}

int32_t MgEntry_NoScreenOutcome(const MgSession* session, int32_t game) {
    std::fprintf(stderr, "[minigame] mini-game %d found no room for its screen; it is left\n",
                 static_cast<int>(game));
    return MgEntry_UnrunOutcome(session);
}

int32_t MgEntry_LeaveWithoutScreen(MgSession* session, int32_t tag, int32_t game) {
    Close(session, tag, false);
    return MgEntry_NoScreenOutcome(session, game);
}

void MgEntry_Close(MgSession* session, int32_t tag) {
    Close(session, tag, false);
}

void MgEntry_CloseAndResetPads(MgSession* session, int32_t tag) {
    Close(session, tag, true);
}

} // extern "C"
