// The music player: its frame and loop, the song and exit rows, the dancing model and the drawing.

#include "game/fragments/music_player/MusicPlayer.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

// Runs a two-row music player screen, with a song row and an exit row, above a model that dances
// while a song plays. The main function sets up the frame, model view and state, then loops: read
// the pads, draw, and advance a fade-in, choosing, fade-out sequence. Input changes the shared
// state after the frame is drawn, so its effect shows on the next one. The playing song number,
// with zero for silence, links the parts: it selects the status line and the model's next
// animation.
MusicPlayerState gMusicPlayer;

namespace {

constexpr std::int32_t kGroup = 66;
constexpr DebugToolFrame kFrame = {
    GAME_TAG('B', 'G', 'M', 'P'), 0x10000, 1, 0, 2, 0, 2, 7, {kGroup}, {121}, 24, 1, -1};
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kViewSide = 128;
constexpr std::int32_t kStripRows = 16;
constexpr std::int32_t kSongSlot = 3;

void PlayGameSong(std::int32_t song) {
    Sound_PlaySongPlain(song);
}
constexpr MusicPlayerSound kGameSound = {PlayGameSong, Sound_StopMusic};
// Song playing and stopping go through this pointer, so a test can replace both calls without
// touching the input code.
const MusicPlayerSound* sSound = &kGameSound;

const char* Label(std::int32_t message) {
    const char* text = Message_Get(kGroup, message);
    return text != nullptr ? text : "";
}

void PlaceCamera(const ModelView* view) {
    SceneNode* tree = view->cameraTree;
    // The node's type is checked before the cast, since only a camera node may be read as a
    // SceneCamera. If the tree has another shape, the camera is left as it was.
    if (tree != nullptr && tree->firstChild != nullptr && tree->firstChild->type == SCENE_CAMERA) {
        auto* camera = reinterpret_cast<SceneCamera*>(tree->firstChild);
        Vec3f_AddPolar(&camera->target, &camera->eye, 1820, 0, 1250.0f);
    }
}

void DrawTexts(const MusicPlayerState& s) {
    Text_Begin();
    Text_SetFont(16, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(0, 0, 255, 255);
    Text_SetPrimColor(255, 255, 255, 255);
    Text_DrawAligned(320, 120, 1, Label(9));
    Text_SetFont(8, 0);
    Text_UseDirectGlyphs();
    // The same argument slot serves two texts. It holds the chosen song while the rows are
    // expanded and must be set again to the playing song before the status line, or that line
    // would show the wrong number.
    Message_SetArgNumber(kSongSlot, s.song);
    char line[128];
    for (std::int32_t row = 0; row < 2; ++row) {
        DebugTool_SetEntryColor(row == s.row ? 1 : 0);
        if (Message_Expand(line, sizeof line, kGroup, 40 + row) != nullptr) {
            Text_DrawAligned(160, 190 + 24 * row, 0, line);
        }
    }
    Text_SetColor(255, 255, 255, 255);
    Message_SetArgNumber(kSongSlot, s.playing);
    Text_SetLineHeight(22);
    if (Message_Expand(line, sizeof line, kGroup, s.playing != 0 ? 42 : 43) != nullptr) {
        Text_DrawAligned(320, 280, 1, line);
    }
    Text_End();
}

} // namespace

extern "C" {

const FragmentRegistryEntry gMusicPlayerFragment = {MUSIC_PLAYER_ROM_START, MUSIC_PLAYER_CONSOLE_BASE,
                                                    MusicPlayer_Main, MUSIC_PLAYER_NAME,
                                                    MUSIC_PLAYER_ROM_END};

// Passing null restores the game's own calls. Only the pointer is kept, so the table passed in
// must outlive its use here.
void MusicPlayer_SetSoundForTests(const MusicPlayerSound* sound) {
    sSound = sound != nullptr ? sound : &kGameSound;
}

uint32_t MusicPlayer_Main(uint32_t /*argument*/, void* /*pointer*/) {
    MusicPlayerState& s = gMusicPlayer;
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        // The frame is closed even when opening it failed, and nothing else has been set up by
        // then.
        DebugTool_Close(&kFrame);
        return 0;
    }
    // The state is global and survives an earlier visit, so it is reset before any field is
    // filled.
    s = MusicPlayerState{};
    s.background = Assets_GetEntry8(22);
    s.loader = ModelLoader_Create(1);
    Model_InitSystem();
    // Without a loader there is no view. The player still works then, because the later uses of
    // the view test it for null.
    s.view = s.loader != nullptr ? ModelView_Create(s.loader, kViewSide, kViewSide) : nullptr;
    if (s.view != nullptr) {
        s.view->viewFlags &= static_cast<std::uint8_t>(~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
        ModelView_ShowSpecies(s.view, MUSIC_PLAYER_SPECIES);
        s.view->scale *= 0.6f;
        PlaceCamera(s.view);
    }
    s.song = 1;
    s.songCount = static_cast<std::int16_t>(Sound_GetSongCount());
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    // The state moves one way, from fading in through choosing and fading out to done. Buttons are
    // handled only while choosing, so presses during either fade do nothing.
    for (s.loopState = MUSIC_PLAYER_FADING_IN; s.loopState != MUSIC_PLAYER_DONE;) {
        Pad_Update();
        MusicPlayer_Draw(&s);
        switch (s.loopState) {
        case MUSIC_PLAYER_FADING_IN:
            s.loopState = Screen_GetFadeState() == SCREEN_FADE_CLEAR ? MUSIC_PLAYER_CHOOSING : s.loopState;
            break;
        case MUSIC_PLAYER_CHOOSING:
            // Only the exit row returns nonzero. The picture and the sound then start fading
            // together.
            if (MusicPlayer_HandleInput(&s, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated) != 0) {
                Screen_StartFadeOut(kFadeFrames);
                Sound_FadeOutAllScaled(10);
                s.loopState = MUSIC_PLAYER_FADING_OUT;
            }
            break;
        default:
            // Waits until the fade fully covers the screen, so the screen is not closed while
            // still visible.
            s.loopState = Screen_GetFadeState() == SCREEN_FADE_COVERED ? MUSIC_PLAYER_DONE : s.loopState;
            break;
        }
    }
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

// Applies one frame of buttons and returns 1 only when A is pressed on the exit row. Movement uses
// the repeated buttons, so holding a direction keeps scrolling, while A and B use fresh presses.
// If up and down arrive together, down wins because it is tested last.
int32_t MusicPlayer_HandleInput(MusicPlayerState* state, uint16_t pressed, uint16_t repeated) {
    MusicPlayerState& s = *state;
    const std::int32_t row = s.row;
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        s.row = 0;
    }
    if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        s.row = 1;
    }
    // Compares with the row at entry, so pressing up on the top row makes no sound.
    if (s.row != row) {
        Sound_PlayCue(1);
    }
    // On the exit row the function returns here, so left, right and B have no effect there.
    if (s.row == 1) {
        if ((pressed & PAD_BUTTON_A) != 0) {
            Sound_PlayCue(2);
            return 1;
        }
        return 0;
    }
    // A count of at least 1 keeps the wrap in range: with no songs reported, left and right both
    // leave the number at 1.
    const std::int32_t count = s.songCount > 0 ? s.songCount : 1;
    const std::int32_t song = s.song;
    if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
        // Songs run from 1 to count and wrap at both ends. With 40 songs, left from 1 goes to 40
        // and right from 40 goes to 1.
        s.song = static_cast<std::int16_t>(s.song <= 1 ? count : s.song - 1);
    }
    if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
        s.song = static_cast<std::int16_t>(s.song >= count ? 1 : s.song + 1);
    }
    if (s.song != song) {
        Sound_PlayCue(1);
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        // A starts the chosen song even if it is already playing. Scrolling alone changes only
        // s.song, so the old song goes on until A is pressed.
        sSound->play(s.song);
        s.playing = s.song;
    } else if ((pressed & PAD_BUTTON_B) != 0 && s.playing != 0) {
        // Reached only while a song is marked as playing, so a second B does not send another
        // stop.
        sSound->stop(40);
        s.playing = 0;
    }
    return 0;
}

// Chooses the model's animation, but only once the current one has ended, so starting or stopping
// a song changes the movement at the end of a cycle and not in the middle.
void MusicPlayer_UpdateDance(MusicPlayerState* state) {
    MusicPlayerState& s = *state;
    SceneObject* object = s.view != nullptr ? s.view->object : nullptr;
    if (object == nullptr || !Obj_IsAnimAtEnd(object)) {
        return;
    }
    s.animation = static_cast<std::int16_t>(s.playing != 0 ? MUSIC_PLAYER_DANCE : 0);
    // Both loads run even when the index is unchanged, because the animation has just ended and
    // has to be loaded again to repeat. The loader is valid here, since a view exists only if the
    // loader was created.
    Obj_LoadAnimation(s.loader, object, -1);
    Obj_LoadAnimation(s.loader, object, s.animation);
}

void MusicPlayer_Draw(MusicPlayerState* state) {
    MusicPlayerState& s = *state;
    // The animation is updated before the model is drawn, so a change shows in this frame's
    // picture. The picture itself is made before the screen's frame begins and is copied in below.
    MusicPlayer_UpdateDance(&s);
    if (s.view != nullptr) {
        s.image = ModelView_Draw(s.view);
    }
    Screen_BeginFrame();
    if (s.background != nullptr) {
        Gfx_DrawFullScreenImage(s.background);
    }
    // The 128 x 128 picture twice side by side, a 256 x 128 band.
    if (s.image != nullptr) {
        const auto* pixels = static_cast<const std::uint16_t*>(s.image);
        // Each picture is sent as eight strips of 16 rows. Strip 3 starts 3 * 16 * 128 = 6144
        // pixels in and is drawn at y = 328. The copies at x = 192 and 320 meet in the middle of
        // the screen.
        for (std::int32_t strip = 0; strip < kViewSide / kStripRows; ++strip) {
            const std::uint16_t* rows = pixels + strip * kStripRows * kViewSide;
            const std::int32_t y = 280 + strip * kStripRows;
            Gfx_DrawImage16(192, y, kViewSide, kStripRows, rows, kViewSide, 0);
            Gfx_DrawImage16(320, y, kViewSide, kStripRows, rows, kViewSide, 0);
        }
    }
    DrawTexts(s);
    // Uses the same 24-pixel step as the rows in DrawTexts, so the cursor stays beside its row:
    // 194 for text at 190, and 218 for text at 214.
    UiCursor_DrawBobbing(120, 194 + 24 * s.row);
    Screen_EndFrame();
}

} // extern "C"
