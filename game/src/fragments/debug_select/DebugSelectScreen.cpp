// The debug select screen: its frame, its loop with the wallpaper's creature, the cursor and the
// drawing of the rows and the wallpaper.

#include "game/fragments/debug_select/DebugSelect.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

DebugSelectState gDebugSelect;
uint16_t gDebugSelectLabelMessages[DEBUG_SELECT_GAME_ROWS];

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('D', 'B', 'S', 'L'), 0x10000, 1, 0, 2, 0, 2, 3, {DEBUG_SELECT_MESSAGE_GROUP}, {}, 27, 1, -1};
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueChoose = 2;
constexpr std::int32_t kCueLeave = 3;
// The wallpaper: the view's picture in strips of 16 rows, each drawn 5 x 5 times.
constexpr std::int32_t kStrips = DEBUG_SELECT_VIEW_SIZE / 16;
// Two bytes per 16-bit texel, 16 rows per strip.
constexpr std::int32_t kStripBytes = DEBUG_SELECT_VIEW_SIZE * 16 * 2;
// With a view of 128 pixels, five tiles span 640. At the lowest scroll of -127 the bottom row
// still ends at 513.
constexpr std::int32_t kTiles = 5;
constexpr std::int32_t kOneToOne = 1024;

std::int32_t HostEntries() {
    return Game::Ask(&GameApplication::PortDebug_GetEntryCount, 0);
}

// Rows up to DEBUG_SELECT_GAME_ROWS come from the message table; later rows are host entries,
// counted from 0 again. DrawCentred skips a label that is null.
const char* RowLabel(std::int32_t row) {
    if (row < DEBUG_SELECT_GAME_ROWS) {
        return Message_Get(DEBUG_SELECT_MESSAGE_GROUP, gDebugSelectLabelMessages[row]);
    }
    return Game::Ask(&GameApplication::PortDebug_GetEntryName, static_cast<const char*>(nullptr),
                     row - DEBUG_SELECT_GAME_ROWS);
}

void DrawCentred(std::int32_t x, std::int32_t y, const char* text) {
    if (text != nullptr) {
        Text_DrawAligned(x, y, 1, text);
    }
}

// The creature of the wallpaper changes every so many frames; the loader is asked, never waited
// for (without its thread nothing would ever answer).
void AskForNextSpecies(DebugSelectState& s) {
    if (s.modelTimer != 0) {
        --s.modelTimer;
        return;
    }
    // The frame that asks does not count down, so a value of 3 would ask on calls 1, 5 and 9.
    s.modelTimer = DEBUG_SELECT_MODEL_FRAMES;
    if (ModelLoader_IsThreadRunning() != 0) {
        ModelView_ShowSpecies(s.view, s.species);
    }
    // The species moves on even when the loader thread is not running. DebugSelect_Main does not
    // reset it, so a later visit carries on from here.
    s.species = s.species >= DEBUG_SELECT_LAST_SPECIES ? 0 : s.species + 1;
}

// A missing view counts as not pending, so callers may use the view after a true answer.
bool LoadPending(const DebugSelectState& s) {
    return s.view != nullptr && (s.view->state & MODEL_VIEW_PENDING) != 0;
}

// A model the loader still writes into must not outlive the screen's heap.
void FinishPendingLoad(DebugSelectState& s) {
    if (LoadPending(s) && ModelLoader_IsThreadRunning() != 0) {
        ModelLoader_Wait(s.view->loader);
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gDebugSelectFragment = {DEBUG_SELECT_ROM_START, DEBUG_SELECT_CONSOLE_BASE, DebugSelect_Main,
                                                    DEBUG_SELECT_NAME, DEBUG_SELECT_ROM_END};

// Opens the screen, runs it until a row is chosen or left, and returns the choice. Rows are passed
// one higher than the cursor: a previous item of 5 starts on row 4, and choosing that row returns
// 5. Zero means no choice, both on the way in and on the way out.
uint32_t DebugSelect_Main(uint32_t previousItem, void* /*spare*/) {
    DebugSelectState& s = gDebugSelect;
    GameScreen* screen = DebugTool_Open(&kFrame);
    s.cursor = previousItem == 0 ? 0 : static_cast<std::int32_t>(previousItem) - 1;
    s.notice = DebugTool_TakeNotice();
    s.view = nullptr;
    s.image = nullptr;
    if (screen != nullptr) {
        // DebugSelect_HandleInput reads only the D-pad bits for movement, so this is what lets the
        // stick move the cursor. Pad_ResetInputModes undoes it on the way out.
        Pad_EnableStickAsDpad(PadStatePtrs[0]);
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS | MODEL_LOADER_DOUBLE);
        Model_InitSystem();
        s.view = ModelView_Create(loader, DEBUG_SELECT_VIEW_SIZE, DEBUG_SELECT_VIEW_SIZE);
        if (s.view != nullptr) {
            s.view->waitFlag &= static_cast<std::uint8_t>(~1u);
        }
        // A zero timer makes the first frame of the loop ask for a creature at once.
        s.modelTimer = 0;
        Screen_Activate(screen);
        DebugSelect_RunLoop();
        FinishPendingLoad(s);
        Screen_Close();
        Pad_ResetInputModes();
    } else {
        // Without a screen the cursor is set as if the player had left, so the function returns 0.
        s.cursor = -1;
    }
    DebugTool_Close(&kFrame);
    // The state is global and outlives the screen, so its pointers are dropped once the tool is
    // closed.
    s.view = nullptr;
    s.image = nullptr;
    return s.cursor < 0 ? 0 : static_cast<uint32_t>(s.cursor + 1);
}

// Each pass polls the model, renders it to the wallpaper picture, draws the frame and then reads
// the input. A key press therefore shows in the next frame.
void DebugSelect_RunLoop(void) {
    DebugSelectState& s = gDebugSelect;
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    for (std::int32_t state = DEBUG_SELECT_FADING_IN; state != DEBUG_SELECT_DONE;) {
        // The angle is read before the poll, because the poll may put another object into the
        // view.
        SceneObject* shown = s.view != nullptr ? s.view->object : nullptr;
        const Vec3s rotation = shown != nullptr ? shown->rotation : Vec3s{};
        AskForNextSpecies(s);
        Pad_Update();
        // The turning figure keeps its angle across the change of creature.
        const bool pending = LoadPending(s);
        ModelView_PollLoad(s.view);
        // True only in the frame where the load finishes; in other frames the figure keeps turning
        // undisturbed.
        if (pending && !LoadPending(s) && s.view->object != nullptr) {
            s.view->object->rotation = rotation;
        }
        // When no new picture comes back, the previous one stays in use and the wallpaper does not
        // blink out.
        if (void* image = ModelView_Draw(s.view)) {
            s.image = image;
        }
        Screen_BeginFrame();
        DebugSelect_DrawBackground();
        DebugSelect_DrawMenu();
        Screen_EndFrame();
        state = DebugSelect_HandleInput(state);
    }
}

// The number of host entries is asked for on each call, so the menu and the cursor's limits follow
// a change in it.
int32_t DebugSelect_LastRow(void) {
    return DEBUG_SELECT_GAME_ROWS - 1 + HostEntries();
}

// Takes the current state and returns the next one. Input counts only while choosing; both fades
// merely wait for the screen to report their end.
int32_t DebugSelect_HandleInput(int32_t state) {
    DebugSelectState& s = gDebugSelect;
    switch (state) {
    case DEBUG_SELECT_FADING_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? DEBUG_SELECT_CHOOSING : state;
    case DEBUG_SELECT_CHOOSING: {
        const PadState& pad = *PadStatePtrs[0];
        const std::int32_t last = DebugSelect_LastRow();
        const std::int32_t before = s.cursor;
        // A cursor past the last row (a boot-scene item beyond it) highlights nothing until moved.
        if ((pad.repeated & PAD_BUTTON_D_UP) != 0) {
            // Up from row 0 wraps to the last row, and so does a cursor beyond the end.
            s.cursor = s.cursor <= 0 || s.cursor > last ? last : s.cursor - 1;
        }
        if ((pad.repeated & PAD_BUTTON_D_DOWN) != 0) {
            s.cursor = s.cursor >= last ? 0 : s.cursor + 1;
        }
        // Comparing with the old row keeps the cue silent when up and down cancel out or the list
        // has a single row.
        if (s.cursor != before) {
            Sound_PlayCue(kCueMove);
        }
        // A is tested first, so it wins when both buttons go down in the same frame.
        if ((pad.pressed & PAD_BUTTON_A) != 0) {
            Sound_PlayCue(kCueChoose);
        } else if ((pad.pressed & PAD_BUTTON_B) != 0) {
            // The value -1 stands for leaving: DebugSelect_Main turns it into 0, and no row is
            // highlighted during the fade-out.
            s.cursor = -1;
            Sound_PlayCue(kCueLeave);
        } else {
            return state;
        }
        Screen_StartFadeOut(kFadeFrames);
        return DEBUG_SELECT_FADING_OUT;
    }
    case DEBUG_SELECT_FADING_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? DEBUG_SELECT_DONE : state;
    default:
        return DEBUG_SELECT_DONE;
    }
}

// Rows fill columns of ten: row 13 falls in the second column at x 480, y 70 + 26 * 3 = 148.
void DebugSelect_RowPosition(int32_t row, int32_t* x, int32_t* y) {
    *x = 160 + 320 * (row / 10);
    *y = 70 + 26 * (row % 10);
}

void DebugSelect_DrawMenu(void) {
    const DebugSelectState& s = gDebugSelect;
    Text_Begin();
    Text_SetFont(16, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(0, 0, 255, 255);
    DrawCentred(320, 40, Message_Get(DEBUG_SELECT_MESSAGE_GROUP, 0));
    // The title alone uses the two-colour glyphs; the rows and the notice take their colour from
    // DebugTool_SetEntryColor.
    Text_UseDirectGlyphs();
    const std::int32_t last = DebugSelect_LastRow();
    for (std::int32_t row = 0; row <= last; ++row) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        DebugSelect_RowPosition(row, &x, &y);
        DebugTool_SetEntryColor(row == s.cursor ? 1 : 0);
        DrawCentred(x, y, RowLabel(row));
    }
    if (s.notice != nullptr) {
        DebugTool_SetEntryColor(0);
        DrawCentred(320, 440, s.notice);
    }
    Text_End();
}

void DebugSelect_DrawBackground(void) {
    DebugSelectState& s = gDebugSelect;
    Gfx_CallList(g2dSetupList);
    // Until the view has delivered a first picture only the drift counters advance.
    if (const auto* pixels = static_cast<const std::uint8_t*>(s.image)) {
        for (std::int32_t strip = 0; strip < kStrips; ++strip) {
            // Each strip wraps every 128 texels, so the drifting origin never runs off its texture.
            Gfx_LoadTexture(pixels + strip * kStripBytes, TEX_FMT_RGBA, TEX_SIZ_16BIT, DEBUG_SELECT_VIEW_SIZE, 16, 0, 0,
                            TEX_WRAP, TEX_CLAMP, 7, 0, 0, 0);
            for (std::int32_t ty = 0; ty < kTiles; ++ty) {
                for (std::int32_t tx = 0; tx < kTiles; ++tx) {
                    // The horizontal drift moves the texture origin, 32 units to a texel, so an
                    // offset of 5 gives 160. The vertical drift moves the rectangles themselves.
                    Gfx_DrawTexRect(tx * DEBUG_SELECT_VIEW_SIZE, ty * DEBUG_SELECT_VIEW_SIZE + s.scroll + 16 * strip,
                                    DEBUG_SELECT_VIEW_SIZE, 16, s.textureOffset * 32, 0, kOneToOne, kOneToOne, 0);
                }
            }
        }
    }
    // Both counters run through 128 values. With a 128-pixel view that is exactly one tile, so the
    // return to 0 shows no jump.
    s.textureOffset = s.textureOffset >= 127 ? 0 : s.textureOffset + 1;
    s.scroll = s.scroll <= -127 ? 0 : s.scroll - 1;
    Gfx_CallList(g2dRestoreList);
}

} // extern "C"
