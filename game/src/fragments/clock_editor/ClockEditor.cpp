// The cartridge clock editor: the cartridge's clock read on entry and kept running, the edited time
// written back with A, the clock face with its three hands and the weekday picture.

#include "game/fragments/clock_editor/ClockEditor.h"

#include "../../core/FormatCheck.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/DebugTools.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Scheduler.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/clock_scene/ClockScene.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// While its fields are zero, Text and Format return null and FadeFrames returns 0, so the editor
// still runs, without words or fades.
ClockEditorData gClockEditorData;

namespace {

constexpr DebugToolFrame kFrame = {GAME_TAG('C', 'L', 'E', 'D'), 0x10000, 1, 0, 2, 0, 2, 3, {}, {}, 24, 0, 0};
constexpr std::int32_t kPort = 0;
constexpr std::int32_t kFaceGroup = 451;
constexpr std::int32_t kHandGroup = 449;
constexpr std::int32_t kWeekdayGroup = 453;
constexpr std::int32_t kTickCue = 341;
constexpr float kDegrees = 3.14159265f / 180.0f;

// The last first-generation edition: those cartridges have no clock.
constexpr std::int32_t kLastFirstGeneration = 4;

// Input is handled only in kEditing, and the tick sounds only there; the clock itself advances in
// all three.
enum Phase : std::int32_t { kFadingIn, kEditing, kFadingOut };

// Returns null for an empty field or one with no terminator inside its array. DrawLine takes null
// as nothing to draw.
template <std::size_t N>
const char* Text(const char (&field)[N]) {
    // The search for the terminator stays within N bytes, so an unterminated field is never handed
    // on as a string.
    return std::memchr(field, 0, N) != nullptr && field[0] != 0 ? field : nullptr;
}

// The format strings come from data, so one is used only if it suits a single integer argument; a
// mismatched conversion would read arguments that were not passed.
template <std::size_t N>
const char* Format(const char (&field)[N]) {
    const char* format = Text(field);
    return format != nullptr && Game::FormatTakes(format, "i") ? format : nullptr;
}

void DrawLine(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

// Begins a new second from now and drops any part of a second already counted. Called whenever the
// running time is replaced.
void NoteRetraces(ClockEditorState& s) {
    s.retraceNoted = Sched_GetRetraceCount();
    s.retraces = 0;
}

// The day's limits depend on the cartridge and come from the state; the other fields have fixed
// ones. Minutes and seconds share the default.
std::int32_t FieldMax(const ClockEditorState& s, std::int32_t field) {
    switch (field) {
    case CLOCK_EDITOR_DAY:
        return s.highestDay;
    case CLOCK_EDITOR_HOUR:
        return 23;
    default:
        return 59;
    }
}

std::int32_t FieldMin(const ClockEditorState& s, std::int32_t field) {
    return field == CLOCK_EDITOR_DAY ? s.lowestDay : 0;
}

std::int32_t Field(const ClockTime& t, std::int32_t field) {
    switch (field) {
    case CLOCK_EDITOR_DAY:
        return t.day;
    case CLOCK_EDITOR_HOUR:
        return t.hour;
    case CLOCK_EDITOR_MINUTE:
        return t.minute;
    default:
        return t.second;
    }
}

// The day takes 16 bits and the others 8, and the casts cut whatever does not fit, so the value
// must already be in range. The input code clamps it first.
void SetField(ClockTime& t, std::int32_t field, std::int32_t value) {
    switch (field) {
    case CLOCK_EDITOR_DAY:
        t.day = static_cast<std::uint16_t>(value);
        break;
    case CLOCK_EDITOR_HOUR:
        t.hour = static_cast<std::uint8_t>(value);
        break;
    case CLOCK_EDITOR_MINUTE:
        t.minute = static_cast<std::uint8_t>(value);
        break;
    default:
        t.second = static_cast<std::uint8_t>(value);
        break;
    }
}

// Carries from seconds upwards and stops at the first field that does not overflow: 10:59:59
// becomes 11:00:00, and 23:59:59 goes on to change the day. The edited time is left alone.
void AdvanceSecond(ClockEditorState& s) {
    ClockTime& t = s.running;
    if (++t.second < 60) {
        return;
    }
    t.second = 0;
    if (++t.minute < 60) {
        return;
    }
    t.minute = 0;
    if (++t.hour < 24) {
        return;
    }
    t.hour = 0;
    t.day = t.day >= s.highestDay ? 0 : static_cast<std::uint16_t>(t.day + 1);
}

// Half a second of frames for a factor of 1: 60 frames per second give 30. A result of zero or
// less, of 600 or more, or one that is not a number gives 0, meaning no fade frames.
std::int32_t FadeFrames(float factor) {
    const float n = static_cast<float>(Video_GetFramesPerSecond()) * factor * 0.5f;
    return n > 0.0f && n < 600.0f ? static_cast<std::int32_t>(n) : 0;
}

// Pads are updated but not acted on during fades. Each draw also ticks the clock, so no time is
// lost meanwhile.
void RunFrames(ClockEditorState& s, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        Pad_Update();
        ClockEditor_Draw(&s);
    }
}

// The smaller unit is included so the hour and minute hands creep between marks: 3:30 puts the
// hour hand at 105 degrees. Hours past twelve need no reduction, since 13:00 gives 390 degrees,
// the same direction as 30.
void DrawHands(const ClockEditorState& s, std::int32_t cx, std::int32_t cy) {
    const ClockTime& t = s.running;
    // Clockwise on the screen, from twelve o'clock.
    const float angles[3] = {(t.hour + t.minute / 60.0f) * 30.0f * kDegrees,
                             (t.minute + t.second / 60.0f) * 6.0f * kDegrees, t.second * 6.0f * kDegrees};
    for (std::int32_t i = 0; i < 3; ++i) {
        Clock_DrawHandImage(Image_Get(kHandGroup, i + 1), angles[i], cx, cy, 0);
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gClockEditorFragment = {CLOCK_EDITOR_ROM_START, CLOCK_EDITOR_CONSOLE_BASE,
                                                    ClockEditor_Main, CLOCK_EDITOR_NAME,
                                                    CLOCK_EDITOR_ROM_END};

// Opens the tool, its screen and the state, then runs fade-in, editing and fade-out in turn, and
// releases everything in reverse order. The state belongs to this function and has to outlive the
// last ClockEditor_Draw.
uint32_t ClockEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    GameScreen* screen = DebugTool_Open(&kFrame);
    auto* s = screen != nullptr ? static_cast<ClockEditorState*>(Pool_AllocSystem(sizeof(ClockEditorState)))
                                : nullptr;
    if (s == nullptr) {
        // Reached either with no screen or with a screen but no memory for the state, so only an
        // opened screen is closed. The tool frame is closed in both cases.
        if (screen != nullptr) {
            Screen_Close();
        }
        DebugTool_Close(&kFrame);
        return 0;
    }
    *s = ClockEditorState{};
    const DebugToolCartlink* cartlink = DebugTools_Cartlink();
    // The cartridge data is loaded before ClockEditor_Setup, which asks for the game's id and its
    // clock.
    cartlink->loadMainData(kPort);
    cartlink->loadExtraBlock(kPort);
    for (const std::int32_t group : {kFaceGroup, kHandGroup, kWeekdayGroup}) {
        Image_LoadGroup(group);
    }
    ClockEditor_Setup(s);
    Screen_Activate(screen);

    s->phase = kFadingIn;
    const std::int32_t fadeIn = FadeFrames(gClockEditorData.fadeIn);
    Screen_StartFadeIn(fadeIn);
    RunFrames(*s, fadeIn);

    s->phase = kEditing;
    for (bool leaving = false; !leaving;) {
        Pad_Update();
        // The frame in which B is pressed is still drawn before the loop ends.
        leaving = ClockEditor_HandleInput(s, PadStatePtrs[0], Pad_GetRepeatedDpad(), PadStatePtrs[1]) != 0;
        ClockEditor_Draw(s);
    }

    s->phase = kFadingOut;
    const std::int32_t fadeOut = FadeFrames(gClockEditorData.fadeOut);
    // FadeFrames halves its result, so doubling gives the music the full length: at 60 frames per
    // second and a factor of 1, the picture fades for 30 frames and the music for 60.
    Sound_StopMusic(2 * fadeOut);
    Screen_StartFadeOut(fadeOut);
    RunFrames(*s, fadeOut);

    Screen_Close();
    Pool_FreeSystem(s);
    DebugTool_Close(&kFrame);
    return 0;
}

// Settles the mode first, because the day range and the starting time follow from it. On return
// the running and edited times are equal and the cursor is on the day.
void ClockEditor_Setup(ClockEditorState* state) {
    ClockEditorState& s = *state;
    s.mode = CLOCK_EDITOR_HAS_CLOCK;
    s.cursor = CLOCK_EDITOR_DAY;
    s.chosen = 0;
    const std::int32_t game = DebugTools_Cartlink()->gameId(kPort);
    ClockTime& t = s.running;
    // Ids 1 to 4 skip the read. Any other id tries it, and a nonzero result means that it failed.
    if (game >= 1 && game <= kLastFirstGeneration) {
        s.mode = CLOCK_EDITOR_NO_CLOCK;
    } else if (Cartlink_GetLatchedClock(kPort, &s.raw, &t) != 0) {
        s.mode = CLOCK_EDITOR_READ_FAILED;
    } else {
        // The offset's day and the hours' carry in full: with an offset of 255 days a carry makes
        // 256, which a byte would take for 0, and the range would end below the day read.
        s.lowestDay = static_cast<std::uint16_t>(t.day - s.raw.day);
        // The raw day counts from the cartridge's own zero and t.day has the game's offset added,
        // so their difference is the lowest day that can be shown: day 30 with raw day 10 gives a
        // range starting at 20.
        s.highestDay = static_cast<std::uint16_t>(s.lowestDay + CLOCK_EDITOR_DAY_SPAN);
    }
    // Replaces whatever a failed read left behind with day 1, 1:00:00 and a range starting at 0.
    if (s.mode != CLOCK_EDITOR_HAS_CLOCK) {
        s.lowestDay = 0;
        s.highestDay = CLOCK_EDITOR_DAY_SPAN;
        t = ClockTime{1, 1, 0, 0};
    }
    s.edited = t;
    NoteRetraces(s);
    Pad_SetRepeatSource(PadStatePtrs[0]);
}

// Returns 1 when B asks to leave, otherwise 0. The tests form one chain, so a single action is
// taken per frame, with B ahead of A, A ahead of Start, and the pad directions last.
int32_t ClockEditor_HandleInput(ClockEditorState* state, const PadState* pad, uint16_t dpad,
                                const PadState* second) {
    ClockEditorState& s = *state;
    // Without a cartridge clock nothing is written, but A still sets the clock shown on screen.
    const bool writes = s.mode != CLOCK_EDITOR_NO_CLOCK;
    if ((pad->pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        return 1;
    }
    if ((pad->pressed & PAD_BUTTON_A) != 0) {
        const ClockTime& e = s.edited;
        // A refused time (one before the game's offset, or a failed write) leaves the clock as it runs.
        // A clock that could not be read is written only a time the player chose: the start value
        // is nobody's time.
        if (writes && ((s.mode == CLOCK_EDITOR_READ_FAILED && s.chosen == 0) ||
                       Cartlink_PutGameTime(kPort, e.day, e.hour, e.minute, e.second) != 0)) {
            Sound_PlayCue(5);
        } else {
            Sound_PlayCue(2);
            // The running clock takes the new time only once it has been accepted, and its first
            // second starts in full.
            s.running = s.edited;
            NoteRetraces(s);
        }
    } else if ((pad->pressed & PAD_BUTTON_START) != 0) {
        Sound_PlayCue(2);
        // Only the edited day jumps to the top of its range; nothing reaches the cartridge until A
        // is pressed.
        s.edited.day = s.highestDay;
        s.chosen = 1;
    } else if (second != nullptr && (second->pressed & PAD_BUTTON_START) != 0) {
        // Writes the raw clock directly, so the day is the bare span without the offset. On screen
        // the same moment is highestDay: with an offset of 20, the span plus 20.
        if (writes && Cartlink_PutClockTimeRaw(kPort, CLOCK_EDITOR_DAY_SPAN, 23, 59, 59) != 0) {
            Sound_PlayCue(5);
        } else {
            Sound_PlayCue(2);
            s.running = s.edited = ClockTime{s.highestDay, 23, 59, 59};
            s.chosen = 1;
            NoteRetraces(s);
        }
    } else if ((dpad & (PAD_BUTTON_D_RIGHT | PAD_BUTTON_D_LEFT)) != 0) {
        // Only the field a press changes is kept to its range: a value read stays as it was read, so
        // that A with nothing edited writes back the time the editor showed.
        const std::int32_t field = s.cursor;
        const std::int32_t v = Field(s.edited, field);
        const std::int32_t step = (dpad & PAD_BUTTON_D_RIGHT) != 0 ? 1 : -1;
        // At a limit the value stays put, with no sound and without counting as chosen. A field
        // read above its range comes back into it on the first press: 63 minutes less one is 62,
        // which clamps to 59.
        const std::int32_t next = std::clamp(v + step, FieldMin(s, field), FieldMax(s, field));
        if (next != v) {
            SetField(s.edited, field, next);
            s.chosen = 1;
            Sound_PlayCue(1);
        }
    } else if ((dpad & PAD_BUTTON_D_DOWN) != 0) {
        // The cursor wraps: down from the seconds goes to the day, and up from the day to the
        // seconds.
        s.cursor =
            static_cast<std::uint16_t>(s.cursor == CLOCK_EDITOR_SECOND ? CLOCK_EDITOR_DAY : s.cursor + 1);
        Sound_PlayCue(1);
    } else if ((dpad & PAD_BUTTON_D_UP) != 0) {
        s.cursor =
            static_cast<std::uint16_t>(s.cursor == CLOCK_EDITOR_DAY ? CLOCK_EDITOR_SECOND : s.cursor - 1);
        Sound_PlayCue(1);
    }
    return 0;
}

// Keeps time by counted retraces and not by calls, so slow drawing does not slow the clock.
// ClockEditor_Draw calls it once per frame.
void ClockEditor_Tick(ClockEditorState* state) {
    ClockEditorState& s = *state;
    const std::uint32_t now = Sched_GetRetraceCount();
    if (now != s.retraceNoted) {
        // The unsigned difference stays correct when the retrace counter wraps past zero.
        s.retraces = static_cast<std::uint16_t>(s.retraces + (now - s.retraceNoted));
        s.retraceNoted = now;
    }
    const std::int32_t fps = Video_GetFramesPerSecond();
    // A rate of 0 would make the second test true on every call, so it is ruled out first.
    if (fps > 0 && s.retraces >= fps) {
        // The surplus is kept for the next second: 62 retraces at a rate of 60 leave 2. At most
        // one second passes per call, so a longer delay is caught up over the following frames.
        s.retraces = static_cast<std::uint16_t>(s.retraces - fps);
        AdvanceSecond(s);
        if (s.phase == kEditing) {
            Sound_PlayCue(kTickCue);
        }
    }
}

// The face and the weekday picture show the running time, while the rows of numbers show the
// edited one; they may differ until A is pressed.
void ClockEditor_Draw(ClockEditorState* state) {
    ClockEditorState& s = *state;
    const ClockEditorData& d = gClockEditorData;
    ClockEditor_Tick(&s);
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 0x0001);
    Gfx_CallList(g2dSetupList);
    Image_Draw(451, 45, Image_Get(kFaceGroup, 0), 0, 0);
    const ImageRecord* cap = Image_Get(kHandGroup, 0);
    // With no cap image its size counts as 0, and the hands turn about the cap's top left corner
    // instead.
    const std::int32_t capW = cap != nullptr ? cap->width : 0;
    const std::int32_t capH = cap != nullptr ? cap->height : 0;
    // The hands turn about the cap's middle, so a cap 10 pixels wide puts the pivot at x 520. They
    // are drawn before the cap so that it covers their inner ends.
    DrawHands(s, 515 + capW / 2, 92 + capH / 2);
    Image_Draw(515, 92, cap, 0, 0);
    const std::int32_t weekday = s.running.day % 7;
    Image_Draw(478, 155, Image_Get(kWeekdayGroup, d.weekdayImages[weekday]), 0, 0);

    Gfx_FillRect(&gDlCursor, 50, 90, 293, 155, 0x7C67);
    Text_Begin();
    Text_SetFont(16, 0);
    Text_SetColor(50, 128, 255, 255);
    DrawLine(60, 100, 0, Text(d.title));
    Text_SetColor(255, 255, 255, 255);
    DrawLine(40, 260, 0, Text(d.lines[0]));
    if (const char* format = Format(d.lines[1])) {
        Text_Print(40, 290, format, static_cast<int>(s.highestDay));
    }
    DrawLine(40, 320, 0, Text(d.lines[2]));
    Text_SetColor(255, 100, 100, 255);
    DrawLine(50, 360, 0, Text(d.instructions[0]));
    DrawLine(50, 390, 0, Text(d.instructions[1]));
    Text_SetFont(8, 0);
    if (s.mode == CLOCK_EDITOR_READ_FAILED) {
        Text_SetColor(255, 0, 0, 255);
        DrawLine(590, 200, 2, Text(d.errors[0]));
        DrawLine(590, 220, 2, Text(d.errors[1]));
    }
    const char* dayFormat = Format(d.dayFormat);
    const char* fieldFormat = Format(d.fieldFormat);
    for (std::int32_t field = CLOCK_EDITOR_DAY; field <= CLOCK_EDITOR_SECOND; ++field) {
        // The field number is both the row and the label index: 25 pixels a row puts field number
        // 2 at y 190.
        const std::int32_t y = 140 + 25 * field;
        DebugTool_SetEntryColor(field == s.cursor ? 1 : 0);
        DrawLine(60, y, 0, Text(d.labels[field]));
        const char* format = field == CLOCK_EDITOR_DAY ? dayFormat : fieldFormat;
        if (format != nullptr) {
            Text_PrintAligned(190, y, 2, format, static_cast<int>(Field(s.edited, field)));
        }
    }
    // The weekday name is derived from the edited day and cannot be chosen by itself, so it lights
    // up together with the day row.
    DebugTool_SetEntryColor(s.cursor == CLOCK_EDITOR_DAY ? 1 : 0);
    DrawLine(200, 140, 0, Text(d.weekdays[s.edited.day % 7]));
    Text_End();
    Screen_EndFrame();
}

} // extern "C"
