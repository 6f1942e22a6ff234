// The options screen's run: its passes (the list, or the rules editor between two lists), the list
// screen's frame and outer states, and the drawing of the background, the bars and the hints.

#include "game/fragments/options/Options.h"
#include "game/fragments/options/OptionsPortRows.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <cstdint>
#include <cstdio>

extern "C" {

// Message ids by widget kind, then by index within the kind; a negative id stands for no text.
int16_t gOptionsLabelTexts[5][8];
// Entry 0 colours the focused widget's text and entry 1 that of the others.
uint8_t gOptionsTextColours[2][3];
uint8_t gOptionsBarColours[5][3];
OptionsScreen gOptions;
// What each new list is built from. It outlives a pass, so rulesEdited is still set when the list
// comes back from the rules editor.
OptionsEntryValues gOptionsEntryValues;
uint8_t gOptionsUnlockFlags[16];
OptionsSaver gOptionsSaver;

const FragmentRegistryEntry gOptionsFragment = {OPTIONS_ROM_START, OPTIONS_CONSOLE_BASE, Options_Main,
                                                OPTIONS_NAME, OPTIONS_ROM_END};

} // extern "C"

namespace {

using Game::Put;

constexpr std::int32_t kTag = GAME_TAG('O', 'P', 'T', 'N');
// Wraps a single pass inside the run's own tag, so each list or editor pass has its allocations
// apart from the screen's.
constexpr std::int32_t kPassTag = GAME_TAG('o', 'p', 't', 'n');
constexpr std::int32_t kTextGroup = 26;
constexpr std::int32_t kBackgroundGroup = 339;
constexpr std::int32_t kBarGroup = 247;
constexpr std::int32_t kSaverSpecies = 178;
// Must equal kPictureSize in OptionsSaver.cpp, which reads the view's picture as 128 by 128
// texels.
constexpr std::int32_t kSaverViewSize = 128;
constexpr std::uint64_t kEnvColor = 0xFB000000u;

// Carries decisions from one pass to the next and out to Options_Main. passMode 0 runs the list, 1
// the rules editor, and a negative value ends the run.
struct Run {
    std::int32_t passMode = 0;
    bool returning = false;
    bool reset = false;
    bool save = false;
};

const char* Text(std::int32_t id) {
    return id >= 0 ? Message_Get(kTextGroup, id) : nullptr;
}

// The text goes through "%s", so a percent sign inside it is printed as it stands. Null, which
// Text gives for a negative id, prints nothing.
void Print(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr) {
        Text_PrintAligned(x, y, align, "%s", text);
    }
}

void DrawBackground() {
    const ImageRecord* image = Image_Get(kBackgroundGroup, 0);
    if (image == nullptr) {
        return;
    }
    Gfx_CallList(gTexRectSetupList);
    Put(kEnvColor, Game::Rgba(255, 255, 230, 255));
    const std::int32_t width = Image_GetWidth(image);
    // The picture is loaded in halves of 64 rows, and each load serves all the bands that show it:
    // half 0 at y 0, 128, 256 and 384, half 1 at 64, 192, 320 and 448. Drawing from top to bottom
    // instead would need a load for every band.
    for (std::int32_t half = 0; half < 2; ++half) {
        Gfx_LoadTextureRect(Image_GetPixels(image), Image_GetFormat(image), Image_GetBitSize(image), width,
                            Image_GetHeight(image), 0, half * 64, width - 1, half * 64 + 63, 0, TEX_CLAMP,
                            TEX_CLAMP, 0, 0, 0, 0);
        for (std::int32_t y = half * 64; y < 480; y += 128) {
            Gfx_DrawTexRect(0, y, width, 64, 0, half * 64 * 32, 1024, 1024, 0);
        }
    }
}

// The value text the row shows for its choice.
const char* ValueText(const OptionWidget& w) {
    const std::int16_t* list = w.valueTexts;
    switch (w.index) {
    case OPTIONS_ROW_ANNOUNCER:
        // With three announcers, choices 0 to 2 show their names and choice 3 shows the row's
        // second text. With fewer than two, the row uses its ordinary list.
        if (Game::Options::AnnouncerCount() >= 2) {
            return w.choice < Game::Options::AnnouncerCount() ? Game::Options::AnnouncerName(w.choice)
                                                              : Text(list != nullptr ? list[1] : -1);
        }
        break;
    case OPTIONS_ROW_TEXT_LANGUAGE:
        return Game::Options::TextLanguageName(w.choice);
    case OPTIONS_ROW_SUBTITLES:
        // The subtitles row borrows the announcer row's texts in place of its own list.
        list = gOptionsValueTexts[OPTIONS_ROW_ANNOUNCER];
        break;
    default:
        break;
    }
    return list != nullptr && w.choice >= 0 && w.choice < 8 ? Text(list[w.choice]) : nullptr;
}

// The language and subtitles rows take their labels from the port's functions and must be caught
// before the table lookup at the end, which serves the other widgets.
const char* LabelText(const OptionWidget& w) {
    if (w.kind == OPTION_WIDGET_HEADING) {
        return Text(4);
    }
    if (w.kind == OPTION_WIDGET_ROW && w.index == OPTIONS_ROW_TEXT_LANGUAGE) {
        return Game::Options::TextLanguageLabel();
    }
    if (w.kind == OPTION_WIDGET_ROW && w.index == OPTIONS_ROW_SUBTITLES) {
        return Game::Options::SubtitlesLabel();
    }
    return w.kind < 5 && w.index >= 0 && w.index < 8 ? Text(gOptionsLabelTexts[w.kind][w.index]) : nullptr;
}

void DrawBar(const OptionWidget& w) {
    const ImageRecord* bar = Image_Get(kBarGroup, 0);
    if (bar == nullptr) {
        return;
    }
    // The table has five rows, so a kind beyond them takes the colour of kind 0.
    const std::uint8_t* c = gOptionsBarColours[w.kind < 5 ? w.kind : 0];
    Gfx_CallList(gTexRectSetupList);
    // The bar stays translucent even when fully shown: widget alpha 255 gives 160, and the first
    // fade step, 204, gives 128.
    Put(kEnvColor, Game::Rgba(c[0], c[1], c[2], static_cast<std::uint8_t>(w.alpha * 160 / 255)));
    Image_LoadTexture(bar);
    const std::int32_t imageWidth = Image_GetWidth(bar);
    const std::int32_t height = Image_GetHeight(bar);
    // A bar narrower than the image is cut off at its own width; a wider one is finished by the
    // stretched piece below.
    const std::int32_t drawn = imageWidth < w.width ? imageWidth : w.width;
    Gfx_DrawTexRect(w.x, w.y, drawn, height, 0, 0, 1024, 1024, 0);
    if (w.width > imageWidth && imageWidth > 0) {
        // The last texel column stretched over the rest of the bar.
        Gfx_DrawTexRect(w.x + imageWidth, w.y, w.width - imageWidth, height, (imageWidth - 1) * 32, 0, 0,
                        1024, 0);
    }
}

void DrawTexts(const OptionsScreen& s, const OptionWidget& w) {
    // Nothing counts as focused until the list takes input, so neither the focus colour nor the
    // cursor shows before that.
    const bool focused = (s.flags & OPTIONS_INPUT) != 0 && w.kind == s.focusKind && s.focusIndex != nullptr &&
                         w.index == *s.focusIndex;
    const std::uint8_t* c = gOptionsTextColours[focused ? 0 : 1];
    const auto alpha = static_cast<std::uint8_t>(w.alpha);
    Text_Begin();
    if (w.kind == OPTION_WIDGET_HEADING) {
        Text_SetFont(8, 0);
        Text_SetColor(255, 255, 255, alpha);
        Print(w.x + 30, w.y + 6, 0, LabelText(w));
    } else {
        Text_SetFont(16, 0);
        Text_SetColor(c[0], c[1], c[2], alpha);
        Print(w.x + 64, w.y + 4, 0, LabelText(w));
        if (w.kind == OPTION_WIDGET_ROW) {
            Print(w.x + 294, w.y + 4, 2, ValueText(w));
        }
    }
    Text_End();
    if (focused) {
        UiCursor_DrawBobbing(w.x + 27, w.y + 4);
    }
}

// A hint at alpha 0 or below is skipped before the cast to a byte, which would turn a small
// negative value into a nearly opaque one.
void DrawHint(std::int32_t x, std::int32_t y, std::int32_t id, std::int16_t alpha) {
    if (alpha <= 0) {
        return;
    }
    Text_Begin();
    Text_SetFont(8, 0);
    Text_SetLineHeight(26);
    Text_SetColor(255, 255, 0, static_cast<std::uint8_t>(alpha));
    Print(x, y, 2, Text(id));
    Text_End();
}

// Runs one list pass, from loading its pictures to the last frame, and leaves the next step in
// run. The caller holds a heap tag around the call, and everything is loaded and built anew on
// each pass.
void RunList(Run& run) {
    Assets_Init(3);
    Message_LoadGroup(kTextGroup);
    Image_LoadGroup(kBackgroundGroup);
    Image_LoadGroup(121);
    OptionsScreen& s = gOptions;
    if (Image_LoadGroup(kBarGroup) != 0) {
        Options_BuildList(&s, &gOptionsEntryValues, gOptionsUnlockFlags);
    } else {
        // Without the bars the list cannot be built, and an unbuilt list never leaves: the pass ends
        // as leaving without saving.
        s = OptionsScreen{};
        s.exitCode = OPTIONS_EXIT_LEAVE;
    }
    // Reset before Options_BuildScene, which places the saver object from this state; a saver
    // still marked as running from an earlier pass would show at once.
    gOptionsSaver = OptionsSaver{};
    gOptionsSaverPicture = nullptr;
    Options_BuildScene();
    Model_InitSystem();
    // The view is optional: without a loader or a view the list works as usual and the saver's
    // picture stays null.
    ModelView* view = nullptr;
    if (ModelLoader* loader = ModelLoader_Create(1)) {
        view = ModelView_Create(loader, kSaverViewSize, kSaverViewSize);
    }
    if (view != nullptr) {
        ModelView_ShowSpecies(view, kSaverSpecies);
        Options_SetUpSaverView(view);
    }
    // After the rules editor the intro is started before the first frame, with 1 as its argument;
    // the loop starts it with 0 once the fade is clear.
    if (run.returning) {
        Options_StartIntro(&s, 1);
    }
    Gfx_WriteSegments();
    // Skipped when the screen is already clear, as it can be on the return from the rules editor,
    // which is entered without a fade.
    if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(5);
    }
    // outer is 0 while the fade-in runs, 1 while the list can be left and 2 while the screen fades
    // out; 3 ends the loop.
    for (std::int32_t outer = 0; outer != 3;) {
        Pad_Update();
        Options_UpdateMenu(&s, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated);
        Options_UpdateWidgets(&s);
        // The saver is updated before its monster and its object, so a wake button hides the quad
        // in the same frame. The menu has already been handed that same press.
        Options_UpdateSaver(&gOptionsSaver, PadStatePtrs[0]->pressed);
        if (view != nullptr) {
            Options_StepSaverMonster(&gOptionsSaver, view);
            gOptionsSaverPicture = ModelView_Draw(view);
        }
        Options_PlaceSaverObject(&gOptionsSaver, &gOptionsSaverObject);
        Screen_BeginFrame();
        DrawBackground();
        // Without a built root the scene's default root is drawn.
        Obj_DrawTree(gOptionsSceneRoot != nullptr ? gOptionsSceneRoot : &gSceneRoot);
        Options_DrawWidgets(&s);
        Screen_EndFrame();
        switch (outer) {
        case 0:
            if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
                Options_StartIntro(&s, 0);
                outer = 1;
            }
            break;
        case 1:
            switch (s.exitCode) {
            case OPTIONS_EXIT_RULES:
                run.returning = true;
                run.passMode = 1;
                // The editor follows without a fade, and returning makes the next list pass start
                // its intro early.
                outer = 3;
                break;
            case OPTIONS_EXIT_RESET:
            case OPTIONS_EXIT_LEAVE:
            case OPTIONS_EXIT_SAVE:
                // Only noted here: Options_Main writes the save after the screen is closed and
                // hands the reset on through its return value.
                run.reset = run.reset || s.exitCode == OPTIONS_EXIT_RESET;
                run.save = run.save || s.exitCode == OPTIONS_EXIT_SAVE;
                run.passMode = -1;
                run.returning = false;
                Screen_StartFadeOut(5);
                Sound_StopMusic(10);
                outer = 2;
                break;
            default:
                break;
            }
            break;
        // The list keeps updating and drawing until the fade covers it, so that it does not freeze
        // or vanish while still visible.
        default:
            if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
                outer = 3;
            }
            break;
        }
    }
    // The picture comes from this pass's view, so the pointer must not outlive the pass. The wait
    // comes before the caller pops the pass's heap tag.
    gOptionsSaverPicture = nullptr;
    Video_WaitUntilReady();
}

} // namespace

extern "C" {

// Slots are drawn in array order, each bar before its own text, so a later widget lies over an
// earlier one where they meet.
void Options_DrawWidgets(OptionsScreen* screen) {
    for (const OptionWidget& w : screen->widgets) {
        if (w.kind != OPTION_WIDGET_FREE && w.animState != OPTION_ANIM_HIDDEN) {
            DrawBar(w);
            DrawTexts(*screen, w);
        }
    }
    DrawHint(581, 346, screen->questionNumber == 0 ? 9 : 18, screen->hint1Alpha);
    DrawHint(581, 328, 19, screen->hint2Alpha);
}

// Returns 1 only when the list was left by a reset and 0 otherwise, also when the screen could not
// open. Each early return pops the run's heap tag first.
uint32_t Options_Main(uint32_t /*argument*/, void* /*pointer*/) {
    Run run;
    Heap_PushTag(kTag);
    // The options show and change the save, and can erase it whole: every bank is read before the
    // screen takes the room, and without them the options are not shown.
    bool saveRead = true;
    for (std::int32_t bank = 0; saveRead && bank < SAVE_BANK_COUNT; ++bank) {
        saveRead = Save_EnsureBankLoaded(bank) != 0;
    }
    if (!saveRead) {
        std::fputs("[options] the save could not be read: the options are left unchanged\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: the options are left as if backed out of, nothing changed.
        std::fputs("[options] no room for its screen: the options are left unchanged\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Text_Init(28, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    Save_GetUnlockFlags(gOptionsUnlockFlags);
    // Built from the unlock flags, so these must be read first: the sound choice comes from byte 0
    // and the last value from bit 0 of byte 1.
    gOptionsEntryValues = {0, Options_SoundChoiceOf(gOptionsUnlockFlags[0]),
                           static_cast<std::int16_t>(gOptionsUnlockFlags[1] & 1)};
    Screen_Activate(screen);
    // A visit to the rules editor runs the modes 0, 1, 0 and then -1 on leaving.
    while (run.passMode >= 0) {
        Heap_PushTag(kPassTag);
        if (run.passMode == 1) {
            Fragment_LoadNamed("fragment36");
            const std::uint32_t edited = Fragment_RunNamed("fragment82", 0, nullptr);
            // Neither a result of 0 nor an absent fragment counts as an edit. The mark is never
            // taken back here, so a second visit without changes keeps it.
            if (edited != 0 && edited != FRAGMENT_ABSENT) {
                gOptionsEntryValues.rulesEdited = 1;
            }
            run.passMode = 0;
        } else {
            RunList(run);
        }
        Heap_PopTag(kPassTag);
    }
    Screen_Close();
    // Written only for the save exit; a plain leave or a reset does not write the banks here.
    if (run.save) {
        Save_WriteAllBanks();
    }
    Assets_Forget();
    Text_Free();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return run.reset ? 1 : 0;
}

} // extern "C"
