// The title screen: set-up, the frame loop, the picture reveal, the prompt, the input, the
// scrolling notice, the developer's index chooser and the teardown that writes the earned picture.

#include "game/fragments/title/Title.h"

#include "../../graphics/DisplayWords.h"
#include "../front_end/FrontEndTrees.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/core/Segments.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Each command takes eight bytes. Title_Step reads the big-endian word at byte 4 to learn where an
// accepted A or Start press leads.
uint8_t gTitleCommandTable[TITLE_COMMANDS * 8];
// Each format may fill all 16 bytes with no terminator, so it goes through CheckedFormat before
// use: the first row prints the index, the second the name.
char gTitleChooserFormats[2][16];
uint8_t gTitleWindowColours[2][4];
// Lies outside gTitle, so the reset in Title_Main leaves it alone and the notice resumes scrolling
// where the last visit left it.
int32_t gTitleNoticeX = 160;
// The bind callbacks receive only an event and a node, so they reach the screen's state through
// this global instead of a parameter.
TitleScreen gTitle;

const FragmentRegistryEntry gTitleFragment = {TITLE_ROM_START, TITLE_CONSOLE_BASE, Title_Main, TITLE_NAME,
                                              TITLE_ROM_END};

} // extern "C"

namespace {

using Game::Put;
using Game::FrontEnd::BindNode;
using Game::FrontEnd::BuildTree;

constexpr std::int32_t kTag = GAME_TAG('T', 'I', 'T', 'L');
// The title loop's command for the debug state "nothing" (command 2, type 0).
constexpr std::uint32_t kCommandStop = 2;

// The title's answer when it finds no room for its screen. The first time it goes on to the main
// menu as if Start had been pressed; found again with no screen opened by any mode since, the menu
// found none either, and the game would only turn between the two: it stops in the idle state with
// a line. A menu or a session that opened its screen in between shows the game still goes on.
bool sTitleFoundNoRoom = false;
// Means something only while sTitleFoundNoRoom is true.
std::uint32_t sScreensAtNoRoom = 0;

// Example: the first failure at count 3 stores 3 and returns 0. If the next failure still sees 3,
// the answer is kCommandStop; if it sees 4, it counts as a first failure again.
std::uint32_t Title_NoRoom() {
    const std::uint32_t opened = Screen_OpenedCount();
    if (!sTitleFoundNoRoom || opened != sScreensAtNoRoom) {
        sTitleFoundNoRoom = true;
        sScreensAtNoRoom = opened;
        std::fputs("[title] no room for its screen: on to the main menu\n", stderr);
        return 0;
    }
    sTitleFoundNoRoom = false;
    std::fputs("[title] no room for its screen again: the game stops here; restart it\n", stderr);
    return kCommandStop;
}
constexpr std::int32_t kBank = 3;
constexpr std::int32_t kLayout = 161;
constexpr std::int32_t kNoticeGroup = 22;
constexpr std::int32_t kMessageGroups[3] = {22, 65, 66};
constexpr std::int32_t kPromptGroup = 317;
constexpr std::uint32_t kChooserArchive = 16;
// Asset entries by picture number; that number is also what unlockFlags[6] stores.
constexpr std::int32_t kPictureEntries[TITLE_PICTURES] = {0, 1, 28};
constexpr std::int32_t kCueAccept = 50;
constexpr std::int32_t kCueReveal = 350;
constexpr std::int32_t kCueStep = 1;
constexpr std::int32_t kCueConfirm = 2;
constexpr std::int32_t kCueClose = 3;
// Cap for the reveal counter, far above 33, the largest start value a tile can have in
// Title_UpdateReveal.
constexpr std::int32_t kRevealEnd = 300;
// Five steps of 51 make 255, so a tile at this level is opaque and needs no blending.
constexpr std::int32_t kTopLevel = 5;
constexpr std::int32_t kNoticeFont = 16;
constexpr std::int32_t kNoticeGap = 120;
constexpr std::int32_t kChooserFont = 8;
constexpr std::uint32_t kCommandChooser = 4;
constexpr std::uint32_t kCommandConfirm = 5;
constexpr std::int32_t kSwitchAttract = 0x201;
constexpr std::int32_t kSwitchPictures = 0x202;
constexpr std::uint64_t kEnvColor = 0xFB000000u;
constexpr std::uint32_t kTranslucent = 0x00504240u;
// 16 texels over 32 pixels.
constexpr std::int32_t kHalfStep = 512;

// Builds the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters: 00 00 00 05 gives 5.
std::uint32_t ReadBig32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

const PadState& Port1() { return *PadStatePtrs[0]; }



// The archive spans from its own table offset to that of the next entry. When it cannot be opened
// the count is 0, which makes Title_UpdateChooser leave the index alone.
std::int32_t ChooserEntryCount() {
    const AssetArchive* archive =
        AssetArchive_Open(RomAssetTable_GetOffset(kChooserArchive), RomAssetTable_GetOffset(kChooserArchive + 1), 1, 0);
    return archive != nullptr ? static_cast<std::int32_t>(archive->count) : 0;
}

// Only starts the fades. Title_Step then waits in the fading state until the screen is covered, so
// teardown does not begin in view.
void FadeOut(TitleScreen* title) {
    Screen_SetFillColor(1);
    Screen_StartFadeOut(5);
    Sound_FadeOutAllScaled(15);
    title->state = TITLE_STATE_FADING_OUT;
}

// The picture is stored tile after tile, row by row, not as full scan lines. Row 1, column 2
// therefore starts TITLE_TILE_COLUMNS + 2 whole tiles into the data.
const std::uint8_t* Tile(const std::uint8_t* picture, std::int32_t row, std::int32_t column) {
    return picture + row * TITLE_TILE_COLUMNS * TITLE_TILE_BYTES + column * TITLE_TILE_BYTES;
}

void DrawTile(const std::uint8_t* picture, std::int32_t row, std::int32_t column) {
    Gfx_LoadTexture(Tile(picture, row, column), TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP, TEX_CLAMP, 0,
                    0, 0, 0);
    // Tiles are drawn at twice their size: row 1, column 2 lands at x 64, y 32.
    Gfx_DrawTexRect(column * 32, row * 32, 32, 32, 0, 0, kHalfStep, kHalfStep, 0);
}

} // namespace

// Lays the target picture's tiles over the current picture, which Title_Draw has already drawn.
// Opaque and partly faded tiles go in separate passes, so the render mode changes once and not per
// tile.
extern "C" void Title_DrawRevealTiles(const TitleReveal* revealRecord) {
    const TitleReveal& reveal = *revealRecord;
    const std::uint8_t* picture = reveal.pictures[reveal.target];
    if (picture == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < TITLE_TILE_ROWS; ++i) {
        for (std::int32_t j = 0; j < TITLE_TILE_COLUMNS; ++j) {
            if (reveal.levels[i][j] == kTopLevel) {
                DrawTile(picture, i, j);
            }
        }
    }
    // The set-up list goes first, so the translucent mode put after it is the one in force for the
    // second pass.
    Gfx_CallList(g2dSetupList);
    Put(Game::kRenderMode, kTranslucent);
    for (std::int32_t i = 0; i < TITLE_TILE_ROWS; ++i) {
        for (std::int32_t j = 0; j < TITLE_TILE_COLUMNS; ++j) {
            const std::int32_t level = reveal.levels[i][j];
            // Level 0 tiles are skipped, leaving the old picture visible there. Levels 1 to 4 give
            // alpha 51, 102, 153 and 204.
            if (level >= 1 && level < kTopLevel) {
                Put(kEnvColor, Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(level * 51)));
                DrawTile(picture, i, j);
            }
        }
    }
}

namespace {

void DrawPrompt(const TitlePrompt& prompt) {
    if (prompt.state == TITLE_PROMPT_HIDDEN || prompt.alpha <= 0) {
        return;
    }
    const ImageRecord* image = Image_Get(kPromptGroup, 0);
    if (image == nullptr) {
        return;
    }
    Put(kEnvColor, Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(prompt.alpha)));
    // prompt.x is the centre and prompt.y the top edge: at x 320, an image 100 wide starts at 270.
    Image_Draw(prompt.x - Image_GetWidth(image) / 2, prompt.y, image, 0, 0);
}

// The chooser's formats come from the cartridge's data: a format is used only when it holds a
// single conversion of the kind its line passes (flags and width allowed, "%%" kept), so the data
// cannot make the formatter read an argument it was not given; any other falls back to the plain
// conversion.
const char* CheckedFormat(const char (&data)[16], char kind, char (&out)[17]) {
    // The copy has a 17th byte for the terminator, so a format that fills all 16 bytes still ends
    // inside the buffer.
    std::memcpy(out, data, sizeof data);
    out[16] = '\0';
    int conversions = 0;
    for (const char* p = out; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        // Steps onto the character after the percent sign. For "%%" the loop's own increment then
        // passes the second sign, so it is not taken for a new conversion.
        ++p;
        if (*p == '%') {
            continue;
        }
        // The test for the terminator is needed because strchr also finds the zero at the end of
        // its string; without it the scan would run past the end of the format.
        while (*p != '\0' && std::strchr("-+ 0#", *p) != nullptr) {
            ++p;
        }
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
        const bool integer = *p == 'd' || *p == 'i' || *p == 'u' || *p == 'x' || *p == 'X';
        // "%03d" passes for kind 'd'. "%ld" and "%.2d" fail at the 'l' and the '.', and "%d%d"
        // fails at its second conversion. A lone "%" at the end fails as well, which returns
        // before the loop could step over the terminator.
        if ((kind == 'd' && !integer) || (kind == 's' && *p != 's') || ++conversions > 1) {
            return kind == 'd' ? "%d" : "%s";
        }
    }
    // The result points into the caller's buffer, so that buffer must live until the formatting is
    // done.
    return out;
}

} // namespace

// The chooser's line: the index by the first format and, when group 22 names it, the name by the
// second.
void Title_ChooserLine(const TitleScreen* title, char* line, std::size_t size) {
    // strncat appends, so the line must start as an empty string; size must be at least 1.
    line[0] = '\0';
    char part[64];
    char format[17];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(part, sizeof part, CheckedFormat(gTitleChooserFormats[0], 'd', format), title->chooserIndex);
    // The limit leaves one byte for the terminator that strncat adds: an empty 128-byte line
    // accepts at most 127 characters. Each part was already cut to 63 by snprintf.
    std::strncat(line, part, size - std::strlen(line) - 1);
    // Message 0 of this group is the scrolling notice, so the names start at 1 and index 0 reads
    // message 1.
    const char* name = Message_Get(kNoticeGroup, title->chooserIndex + 1);
    if (name != nullptr) {
        std::snprintf(part, sizeof part, CheckedFormat(gTitleChooserFormats[1], 's', format), name);
        std::strncat(line, part, size - std::strlen(line) - 1);
    }
#pragma GCC diagnostic pop
}

namespace {

void DrawChooser(const TitleScreen& title) {
    char line[128];
    Title_ChooserLine(&title, line, sizeof line);
    const std::int32_t width = Text_Measure(kChooserFont, 0, line);
    // The text starts at 160, which is 20 inside the window's left edge; the extra 40 leaves the
    // same margin on the right.
    Window_Draw(140, 140, width + 40, 60, gTitleWindowColours[0], gTitleWindowColours[1]);
    Text_Begin();
    Text_SetFont(kChooserFont, 0);
    Text_SetColor(255, 255, 255, 255);
    // The line is passed as an argument, so a percent sign in a name is printed and not read as a
    // conversion.
    Text_Print(160, 160, "%s", line);
    Text_End();
}

} // namespace

extern "C" {

int16_t Title_PictureIndex(uint8_t stored) {
    // A stored index past the three pictures would draw memory behind them: it stands for the first.
    return stored < TITLE_PICTURES ? static_cast<int16_t>(stored) : 0;
}

void Title_BindPicture(int32_t event, UiNode* node) {
    // The type test must come before the cast, since only image nodes have the combine field.
    if (event == UI_EVENT_BOUND && node->type == UI_NODE_IMAGE) {
        reinterpret_cast<UiImageNode*>(node)->combine = 33;
    }
}

// Records the rectangle that Title_DrawNotice fills and clips to. If no node is bound, the size
// keeps its reset value.
void Title_BindBand(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        gTitle.bandX = node->x;
        gTitle.bandY = node->y;
        gTitle.bandWidth = node->width;
        gTitle.bandHeight = node->height;
    }
}

// Replaces the default height that Title_Main sets before binding.
void Title_BindLine(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        gTitle.lineY = node->y;
    }
}

void Title_BindExpansion(int32_t event, UiNode* node) {
    // The comparison is strict: with exactly 4 MiB the node's flags stay as the layout made them.
    if (event == UI_EVENT_BOUND && Mem_GetSize() > 4u * 1024u * 1024u) {
        node->flags |= UI_NODE_SHOWN;
    }
}

// Runs only when the earned picture ranks above the stored one. Otherwise the state stays 0 and
// Title_Step goes straight to the prompt.
void Title_StartReveal(TitleScreen* title) {
    TitleReveal& reveal = title->reveal;
    if (reveal.current < reveal.target) {
        reveal.state = 1;
        // Title_UpdateReveal increments before it compares, so starting at -1 makes 0 the first
        // value used.
        reveal.counter = -1;
        Sound_PlayCue(kCueReveal);
    }
}

// Advances the reveal by one frame as a diagonal wave that moves towards the top left, each tile
// rising one level per frame once its turn has come.
void Title_UpdateReveal(TitleScreen* title) {
    TitleReveal& reveal = title->reveal;
    if (reveal.state != 1) {
        return;
    }
    if (reveal.counter < kRevealEnd) {
        ++reveal.counter;
    }
    bool all = true;
    for (std::int32_t i = 0; i < TITLE_TILE_ROWS; ++i) {
        for (std::int32_t j = 0; j < TITLE_TILE_COLUMNS; ++j) {
            std::uint8_t& level = reveal.levels[i][j];
            // A larger row plus column starts earlier: row 3, column 10 starts at counter 20,
            // while row 0, column 0 waits for 33 and reaches level 5 at 37, ending the reveal.
            if (33 - i - j <= reveal.counter && level < kTopLevel) {
                ++level;
            }
            all = all && level == kTopLevel;
        }
    }
    // State 0 releases Title_Step from its revealing state, and moving current to target lets
    // Title_Draw show the whole new picture in this same frame. Storing the number stops the next
    // visit from repeating the reveal; the banks themselves are written at teardown.
    if (all) {
        reveal.state = 0;
        reveal.current = reveal.target;
        title->unlockFlags[6] = static_cast<std::uint8_t>(reveal.target);
        Save_SetUnlockFlags(title->unlockFlags);
    }
}

// Without the standard flag the prompt never leaves its hidden state and never gains the accepts
// flag, so A and Start do nothing in Title_ReadInput.
void Title_StartPrompt(TitleScreen* title) {
    if ((title->prompt.flags & TITLE_PROMPT_STANDARD) != 0) {
        title->prompt.state = TITLE_PROMPT_DELAY;
        title->prompt.counter = 0;
        title->prompt.alpha = 0;
    }
}

// Reached only after an accepted press, which needs the accepts flag and so the standard flag; the
// test therefore passes on the path through Title_Step.
void Title_StartConfirm(TitleScreen* title) {
    if ((title->prompt.flags & TITLE_PROMPT_STANDARD) != 0) {
        title->prompt.state = TITLE_PROMPT_CONFIRM;
        title->prompt.counter = 0;
        title->prompt.alpha = 0;
    }
}

// Moves the prompt one frame along its chain: delay, idle pulse, confirm blink, fade-out, done.
// The step from idle to confirm is made by Title_StartConfirm, not here.
void Title_UpdatePrompt(TitleScreen* title) {
    TitlePrompt& prompt = title->prompt;
    const std::int32_t fps = Video_GetFramesPerSecond();
    // Two fifths of a second in frames: 24 at 60 frames per second, 20 at 50.
    const std::int32_t shown = fps * 2 / 5;
    switch (prompt.state) {
    case TITLE_PROMPT_DELAY:
        if (++prompt.counter >= shown) {
            prompt.state = TITLE_PROMPT_IDLE;
            prompt.flags |= TITLE_PROMPT_ACCEPTS;
            // 20 lies in the fully bright part of the idle cycle, so the prompt appears at 255 and
            // holds for a while before its first fade.
            prompt.counter = 20;
            prompt.alpha = 255;
        }
        break;
    case TITLE_PROMPT_IDLE: {
        prompt.counter = static_cast<std::int16_t>((prompt.counter + 1) % 64);
        const std::int32_t c = prompt.counter;
        // One cycle lasts 64 frames: rise for 0 to 15, full for 16 to 35, fall for 36 to 51, dark
        // for the rest. Frame 8 gives 127 and frame 44 gives 128.
        prompt.alpha = static_cast<std::int16_t>(c < 16 ? c * 255 / 16
                                                 : c < 36 ? 255
                                                 : c < 52 ? 255 - (c - 36) * 255 / 16
                                                          : 0);
        break;
    }
    case TITLE_PROMPT_CONFIRM: {
        ++prompt.counter;
        // A press soon after the title opens blinks longer: 36 frames against 10 at 60 per second.
        // The limit is worked out anew each frame, so it drops to 10 once the countdown runs out.
        const std::int32_t limit = title->startCountdown != 0 ? fps * 3 / 5 : 10;
        // Alpha still holds the previous frame's value here. Waiting for 255 makes the fade start
        // from full brightness: with a limit of 10, the blink goes on until counter 13, because
        // frame 12 is the next bright one.
        if (prompt.counter >= limit && prompt.alpha == 255) {
            prompt.state = TITLE_PROMPT_FADE_OUT;
            prompt.counter = 0;
            prompt.alpha = 255;
        } else {
            static constexpr std::int16_t kBlink[5] = {0, 127, 255, 255, 128};
            prompt.alpha = kBlink[prompt.counter % 5];
        }
        break;
    }
    case TITLE_PROMPT_FADE_OUT:
        ++prompt.counter;
        // With 24 frames, counter 12 gives 128 and counter 24 gives 0, the same frame that moves
        // the prompt to done.
        prompt.alpha = static_cast<std::int16_t>(255 - prompt.counter * 255 / shown);
        if (prompt.counter >= shown) {
            prompt.state = TITLE_PROMPT_DONE;
            prompt.counter = 0;
        }
        break;
    default:
        break;
    }
}

// Returns 1 for an accepted press, -1 to leave the title and 0 to stay. The press is tested first,
// so it wins when the sound ends in the same frame.
int32_t Title_ReadInput(TitleScreen* title) {
    const std::uint16_t pressed = Port1().pressed;
    if ((title->prompt.flags & TITLE_PROMPT_ACCEPTS) != 0 && (pressed & (PAD_BUTTON_A | PAD_BUTTON_START)) != 0) {
        Sound_PlayCue(kCueAccept);
        return 1;
    }
    if (Sound_GetActiveVoiceCount() == 0 ||
        (BattleMode_IsVariantEnabled(kSwitchAttract) != 0 && (pressed & PAD_BUTTON_C_LEFT) != 0)) {
        // Title_Main turns this mark into its return value of 1.
        title->selection = -1;
        return -1;
    }
    return 0;
}

void Title_UpdateChooser(TitleScreen* title) {
    const PadState& pad = Port1();
    const std::int32_t count = title->chooserCount;
    if (count > 0) {
        std::int32_t index = title->chooserIndex;
        if ((pad.repeated & PAD_BUTTON_D_LEFT) != 0) {
            // Both ends wrap: with five entries, left from 0 gives 4 and right from 4 gives 0.
            // With a single entry the index stays put, so no cue plays.
            index = index == 0 ? count - 1 : index - 1;
        } else if ((pad.repeated & PAD_BUTTON_D_RIGHT) != 0) {
            index = index + 1 >= count ? 0 : index + 1;
        }
        if (index != title->chooserIndex) {
            title->chooserIndex = index;
            Sound_PlayCue(kCueStep);
        }
    }
    // B wins when both buttons are pressed in one frame.
    if ((pad.pressed & PAD_BUTTON_A) != 0 && (pad.pressed & PAD_BUTTON_B) == 0) {
        Sound_PlayCue(kCueConfirm);
        title->chooserOpen = 0;
        FadeOut(title);
    } else if ((pad.pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(kCueClose);
        title->chooserOpen = 0;
        // The accepts flag is still set, so the prompt takes input again at once without a new
        // delay.
        title->state = TITLE_STATE_WAIT_INPUT;
    }
}

// Called once per frame with the state it returned last time. Cases that move on overwrite
// title->state, and the new state is first handled on the next call.
int32_t Title_Step(TitleScreen* title, int32_t state) {
    title->state = state;
    switch (state) {
    case TITLE_STATE_WAIT_FADE_IN:
        if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
            Title_StartReveal(title);
            if (title->reveal.state == 1) {
                title->state = TITLE_STATE_REVEALING;
            } else {
                Title_StartPrompt(title);
                title->state = TITLE_STATE_WAIT_INPUT;
            }
        }
        break;
    case TITLE_STATE_REVEALING:
        if (title->reveal.state == 0) {
            Title_StartPrompt(title);
            title->state = TITLE_STATE_WAIT_INPUT;
        }
        break;
    case TITLE_STATE_WAIT_INPUT: {
        const std::int32_t input = Title_ReadInput(title);
        if (input == -1) {
            FadeOut(title);
        } else if (input == 1) {
            // Bytes 00 00 00 04 open the chooser and 00 00 00 05 start the confirm blink.
            const std::uint32_t command = ReadBig32(&gTitleCommandTable[4]);
            if (command == kCommandChooser) {
                title->chooserOpen = 1;
                title->state = TITLE_STATE_CHOOSER;
            } else if (command == kCommandConfirm) {
                Title_StartConfirm(title);
                title->state = TITLE_STATE_CONFIRM;
            } else {
                // Any other command is taken as the next state itself; a number that no case
                // handles ends the loop through the default branch.
                title->state = static_cast<std::int32_t>(command);
            }
        }
        break;
    }
    case TITLE_STATE_CONFIRM:
        if (title->prompt.state == TITLE_PROMPT_DONE) {
            FadeOut(title);
        }
        break;
    case TITLE_STATE_CHOOSER:
        Title_UpdateChooser(title);
        break;
    case TITLE_STATE_FADING_OUT:
        if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            title->state = TITLE_STATE_DONE;
        }
        break;
    default:
        title->state = TITLE_STATE_DONE;
        break;
    }
    return title->state;
}

// Shown only while port 1 holds no standard pad. The early returns also skip the movement, so the
// text stands still while it is hidden.
void Title_DrawNotice(TitleScreen* title) {
    if (Pad_IsPort1Standard() != 0) {
        return;
    }
    const char* text = Message_Get(kNoticeGroup, 0);
    if (text == nullptr) {
        return;
    }
    if (title->bandWidth > 0 && title->bandHeight > 0) {
        Gfx_FillRect(&gDlCursor, title->bandX, title->bandY, title->bandWidth, title->bandHeight, 1);
        // Clips the text to the band, so the two copies slide in and out at its edges.
        Gfx_SetScissor(&gDlCursor, title->bandX, title->bandY, title->bandWidth, title->bandHeight);
    }
    const std::int32_t width = Text_Measure(kNoticeFont, 0, text);
    Text_Begin();
    Text_SetFont(kNoticeFont, 0);
    Text_Print(gTitleNoticeX, title->lineY, "%s", text);
    // A second copy follows one text width plus the gap behind, filling the band while the first
    // one leaves.
    Text_Print(gTitleNoticeX + width + kNoticeGap, title->lineY, "%s", text);
    Text_End();
    gTitleNoticeX -= 2;
    // With a width of 400 the wrap comes at x -398 and adds 520, giving 122. That is exactly where
    // the second copy stood, so the jump cannot be seen.
    if (gTitleNoticeX - 2 <= -width) {
        gTitleNoticeX += width + kNoticeGap;
    }
    // Restores the full screen; otherwise the chooser drawn next would be clipped to the band.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

// Draws from back to front: picture, reveal tiles, layout, prompt, notice and, when open, the
// chooser on top.
void Title_Draw(TitleScreen* title) {
    TitleReveal& reveal = title->reveal;
    Screen_BeginFrame();
    if (BattleMode_IsVariantEnabled(kSwitchPictures) != 0 && (Port1().pressed & PAD_BUTTON_C_DOWN) != 0) {
        // Steps 0, 1, 2 and back to 0. Only the shown picture changes; nothing is saved here.
        reveal.current = static_cast<std::int16_t>((reveal.current + 1) % TITLE_PICTURES);
    }
    if (reveal.pictures[reveal.current] != nullptr) {
        Gfx_DrawFullScreenImage(reveal.pictures[reveal.current]);
    }
    if (reveal.state == 1) {
        Title_DrawRevealTiles(&reveal);
    }
    if (title->tree != nullptr) {
        UiNode_Draw(title->tree);
    }
    DrawPrompt(title->prompt);
    Title_DrawNotice(title);
    if (title->chooserOpen != 0) {
        DrawChooser(*title);
    }
    Screen_EndFrame();
}

// Returns 0 to go on after a press and 1 when the title was left without one; with no screen to
// open, Title_NoRoom gives the answer.
uint32_t Title_Main(uint32_t /*argument*/, void* /*pointer*/) {
    TitleScreen& title = gTitle;
    // gTitle outlives the visit, so old tile levels, flags and selection must be cleared before
    // anything is set or bound.
    title = TitleScreen{};
    title.lineY = 368;
    Heap_PushTag(kTag);
    Save_EnsureBankLoaded(kBank);
    // The bank must be loaded first; these flags later supply the stored picture number.
    Save_GetUnlockFlags(title.unlockFlags);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Both ways out pop the tag pushed above, keeping the pair balanced.
        Heap_PopTag(kTag);
        return Title_NoRoom();
    }
    sTitleFoundNoRoom = false;
    Assets_Init(0x107);
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    Image_LoadGroup(kPromptGroup);
    Text_Init(24, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    // 40 frames at 60 per second; while it runs, Title_UpdatePrompt uses the longer confirm blink.
    title.startCountdown = Video_GetFramesPerSecond() / 2 + 10;
    title.tree = BuildTree(kLayout);
    BindNode(title.tree, UI_NAME('t', 'i', 't', 'l'), Title_BindPicture, 0);
    BindNode(title.tree, UI_NAME('k', 'u', 'r', 'o'), Title_BindBand, 0);
    BindNode(title.tree, UI_NAME('m', 'o', 'j', 'i'), Title_BindLine, 0);
    BindNode(title.tree, UI_NAME('E', 'X', 'P', 'A'), Title_BindExpansion, 0);
    TitleReveal& reveal = title.reveal;
    reveal.current = Title_PictureIndex(title.unlockFlags[6]);
    // The picture earned so far; a reveal starts only if it exceeds the current one.
    reveal.target = static_cast<std::int16_t>(Save_GetPlayerEntryFlagLevel());
    for (std::int32_t i = 0; i < TITLE_PICTURES; ++i) {
        reveal.pictures[i] = static_cast<const std::uint8_t*>(Assets_GetEntry8(kPictureEntries[i]));
    }
    title.prompt.x = 320;
    title.prompt.y = static_cast<std::int16_t>(Lang_IsEnglish() != 0 ? 321 : 376);
    // Decided once per visit, here at set-up, whereas Title_DrawNotice asks about the pad every
    // frame.
    if (Pad_IsPort1Standard() != 0) {
        title.prompt.flags |= TITLE_PROMPT_STANDARD;
    }
    title.chooserCount = ChooserEntryCount();
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(10);
    for (std::int32_t state = TITLE_STATE_WAIT_FADE_IN; state != TITLE_STATE_DONE;) {
        // Pads are read first so that drawing and Title_Step see this frame's presses. The step
        // comes last, so a state change takes effect from the next frame.
        Pad_Update();
        Title_UpdateReveal(&title);
        Title_UpdatePrompt(&title);
        Title_Draw(&title);
        if (title.startCountdown != 0) {
            --title.startCountdown;
        }
        state = Title_Step(&title, state);
    }
    Screen_Close();
    Text_Free();
    Gfx_FreeDynamicBuffers();
    // Sealing and writing come after the loop, when Title_UpdateReveal has put any new picture
    // number into the flags. Sealing comes before the write so that the banks go out with the
    // record sealed.
    Save_SealRecord(20, 0);
    Save_WriteAllBanks();
    Heap_PopTag(kTag);
    return title.selection == -1 ? 1 : 0;
}

} // extern "C"
