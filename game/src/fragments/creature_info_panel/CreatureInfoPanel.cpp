// The creature info panel: opening with its built texts and questions, the input of the panel and
// of its move box, and the move swap transition. Every text is formatted into its own buffer with
// its size: names and messages come from the cartridge and may be longer than the lines.
//
//   1. Helpers
//   2. Opening
//   3. Input
//   4. Move box
//   5. Move swap
//   6. Drawing

#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Utilities.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

// Keeps one creature panel alive behind a global pointer and runs it through callbacks of the
// widget library. MonInfo_Init must come first and MonInfo_Free last; between them MonInfo_Open
// fills the panel for one record and pushes a widget whose input and draw callbacks work on that
// shared state. The mode field decides which handler takes the pad: the panel itself for viewing
// and questions, or the move box, a second widget one layer higher. A swap chosen in the box goes
// out through a caller's callback, and the shared transition then exchanges the moves in the
// record while the draw code steps and fades it.
MonInfoPanel* gMonInfoPanel;
// Points at the caller's own record and is no copy, so the record must stay in place while the
// panel is open; the move swap writes to it.
MonRecord* MonInfo_Shown;
// Set to 1 when A is pressed on yes, and cleared when a question is built. Opening in view mode
// leaves the old value.
int32_t MonInfo_Confirmed;

namespace {

// Pushed by MonInfo_Init and popped by MonInfo_Free, so the two calls must stay paired.
constexpr std::int32_t kTag = GAME_TAG('Z', 'T', 'I', 'N');
constexpr std::int32_t kTypeIcons = 332;
constexpr std::int32_t kFrameImages = 58;
constexpr std::int32_t kConditionTexts = 14;
constexpr std::int32_t kMoveDescriptions = 7;
constexpr std::int32_t kT = MON_INFO_TEXTS;
constexpr std::int32_t kViewW = 138;
constexpr std::int32_t kViewH = 110;
constexpr std::uint32_t kFont8 = 8;
constexpr std::uint32_t kFont16 = 16;
constexpr std::int16_t kSpacing = 1;
// The PP digits stand a glyph apart.
constexpr std::int32_t kDigitGap = 8;

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kStart = 0x1000;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint16_t kCUp = 8;
constexpr std::uint16_t kCDown = 4;
constexpr std::uint16_t kCLeft = 2;
constexpr std::uint16_t kCRight = 1;

// Indexes into the panel's cue list; the order must match the two cue tables in MonInfo_Open.
enum { kCueMove = 0, kCueSelect = 1, kCueCancel = 2, kCueRefuse = 3 };

// The transition's block: the library compares the first two bytes with a row.
struct SwapBlock {
    // These two row numbers must stay the first two bytes, because RowInTransition relies on the
    // library comparing a row with them.
    std::uint8_t from;
    std::uint8_t to;
    std::uint16_t rowWidth;
};

// ---- 1. Helpers --------------------------------------------------------------------------------

ModelLoader* sLoader;

std::int32_t Fps() {
    return Video_GetFramesPerSecond();
}

// Rounds halves away from zero and then narrows to 8 bits, so callers must keep the value within 0
// to 255.
std::uint8_t Nearest(double x) {
    return static_cast<std::uint8_t>(std::lround(x));
}

// Turns a length in 60 Hz frames into frames at the running video rate. At 50 frames per second, 8
// becomes 6.67 and so 7, and 30 becomes 25.
std::uint8_t Timing(std::int32_t frames60) {
    return Nearest(Fps() * frames60 / 60.0);
}

// Gives an empty string where the message is absent, so the result can go straight into formatting
// and measuring.
const char* Text(std::int32_t group, std::int32_t index) {
    const char* text = Message_Get(group, index);
    return text != nullptr ? text : "";
}

const char* T(std::int32_t index) {
    return Text(kT, index);
}

// Measures with the same spacing that Say draws with; otherwise the computed positions would drift
// from the drawn text.
std::int16_t Width(std::uint32_t font, const char* text) {
    return static_cast<std::int16_t>(Text_Measure(static_cast<std::int32_t>(font), kSpacing, text));
}

void Cue(std::uint32_t cue) {
    Sound_PlayCue(static_cast<std::int32_t>(cue));
}

void PanelCue(const MonInfoPanel* p, int which) {
    Cue(p->cues[which]);
}

std::uint16_t Pressed() {
    return gPadStates[0].pressed;
}

// Bit 0 of the flags marks an egg. Most builders and draw steps branch on it, because an egg shows
// neither level, stats nor moves.
bool IsEgg(const MonRecord* mon) {
    return (mon->flags & 1) != 0;
}

// Bounded copy of a game text of a record (not always terminated there).
void NameOf(char* out, std::size_t size, const std::uint8_t* name, std::size_t length) {
    // The search stops at the field's length, so a name that fills its field without a terminator
    // is not read past its end.
    std::size_t n = strnlen(reinterpret_cast<const char*>(name), length);
    // Leaves room for the terminator, so size must be at least 1. Callers pass the field length
    // plus one, which lets a full name through uncut.
    if (n > size - 1) {
        n = size - 1;
    }
    std::memcpy(out, name, n);
    out[n] = '\0';
}

// Stops at the first empty slot, so moves have to be packed from the front: 33, 0, 45, 0 counts as
// 1.
std::int32_t CountMoves(const MonRecord* mon) {
    std::int32_t n = 0;
    while (n < 4 && mon->moves[n] != 0) {
        ++n;
    }
    return n;
}

// C-right 1, C-down 2, C-left 3, C-up 0; -1 for none. The first that matches wins.
std::int32_t MoveRow(std::uint16_t pressed) {
    if ((pressed & kCRight) != 0) {
        return 1;
    }
    if ((pressed & kCDown) != 0) {
        return 2;
    }
    if ((pressed & kCLeft) != 0) {
        return 3;
    }
    if ((pressed & kCUp) != 0) {
        return 0;
    }
    return -1;
}

void RestartKeyRepeat() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
}

void Dismiss(MonInfoPanel* p, std::uint32_t cue) {
    Cue(cue);
    // Without a slot of its own the panel must not touch slot 0's window.
    if (p->slotIndex < LAB_WIDGET_SLOTS) {
        // MonInfo_HandleInput cleared this flag after the still frames; it is set again as the
        // closing begins.
        LabLib_CloseWidget(p->slotIndex, 0)->visible = 1;
    }
    // Runs last, so the caller's callback already sees the final MonInfo_Confirmed and a close
    // that has been requested.
    if (p->onDismiss != nullptr) {
        p->onDismiss();
    }
}

// Only asks for the close. The mode and the box slot are reset in MonInfo_MoveBoxClosed, which
// hands the input back to the panel.
void CloseMoveBox(MonInfoPanel* p) {
    if (p->boxSlotIndex < LAB_WIDGET_SLOTS) {
        LabLib_CloseWidget(p->boxSlotIndex, 0);
    }
}

// ---- 2. Opening --------------------------------------------------------------------------------

void BuildIncompat(MonInfoPanel* p, const MonRecord* mon) {
    // Bit 0 stands for the creature itself and bits 1 to 4 for its move rows 0 to 3. A species of
    // 152 whose second move is 200 gives 1 + 4 = 5.
    p->incompat = 0;
    for (int n = 1; n <= 4; ++n) {
        // The same limit appears as "above 165" in DrawMoves and DrawPulse. They must change
        // together, or a row would be drawn twice or left out.
        if (mon->moves[n - 1] >= 166) {
            p->incompat = static_cast<std::uint8_t>(p->incompat | (1u << n));
        }
    }
    // An egg counts as unfit whatever its species, as does a species outside 1 to 151.
    if (mon->species == 0 || mon->species > 151 || IsEgg(mon)) {
        p->incompat = static_cast<std::uint8_t>(p->incompat | 1u);
    }
    if (p->incompat != 0) {
        // The pulse draws names in a changing colour, so the name line has to be drawn again after
        // the still frames too.
        p->nameRedraw = 1;
        const std::uint8_t delay = Timing(5);
        const std::uint8_t rise = Timing(8);
        const std::uint8_t hold = Timing(30);
        const std::uint8_t fall = Timing(8);
        // Starts at the end of the hold, where the fall begins: frame 5 + 8 + 30 = 43 at 60 Hz.
        // MonInfo_RestartBlink returns to the same point.
        LabLib_TweenInit(&p->blinkTween, static_cast<std::int16_t>(delay + rise + hold), 255, 0, delay, rise,
                         hold, fall);
    }
}

// Finds the width that the row highlights in MonInfo_Draw are built on, taken from the widest move
// name of this creature.
void BuildMoveWidth(MonInfoPanel* p, const MonRecord* mon) {
    const char* names[4];
    const std::int32_t n = CountMoves(mon);
    for (std::int32_t i = 0; i < n; ++i) {
        const char* name = mon->moves[i] == 252 ? T(42) : Move_GetName(mon->moves[i]);
        names[i] = name != nullptr ? name : "";
    }
    // The added 24 is the step from the icon at x 111 to the name at x 135. A widest name of 60
    // gives 84, and a creature without moves gives 24.
    p->moveNameWidth = static_cast<std::uint16_t>(
        (n > 0 ? LabLib_MaxTextWidth(names, static_cast<std::uint16_t>(n), kFont8, kSpacing) : 0) + 24);
}

// Reads the incompat bits, so BuildIncompat must have run for the same record first.
void BuildQuestion(MonInfoPanel* p, std::uint32_t kind, const MonRecord* mon) {
    const char* question = nullptr;
    p->blocked = 0;
    if (kind == MON_INFO_RELEASE) {
        // A release starts on no (1) while an exchange starts on yes (0), so a hasty A does not
        // release the creature.
        p->cursor = 1;
        // In the question modes MonInfo_HandleInput returns before it counts this down, so the 1
        // stays and the question is drawn every frame.
        p->promptFrames = 1;
        question = T(mon->heldItem != 0 ? 36 : 32);
    } else {
        p->cursor = 0;
        p->promptFrames = 1;
        const bool mail = Item_IsMail(mon->heldItem) != 0;
        // Nothing is blocked unless the exchange crosses generations; then either an incompat bit
        // or held mail is enough.
        if (Exchange_CrossGeneration != 0 && (p->incompat != 0 || mail)) {
            p->blocked = 1;
            // The creature itself is named before its moves, and mail comes last. Bits 5 give text
            // 34, bits 4 give text 35, and mail alone gives text 37.
            const std::int32_t why = (p->incompat & 1) != 0 ? 34 : p->incompat != 0 ? 35 : 37;
            std::snprintf(p->questionText, sizeof p->questionText, "%s", T(why));
        } else {
            question = T(31);
        }
    }
    if (question != nullptr) {
        // The three spaces before yes and the two before no are repeated in the measured prefixes
        // below; changing one without the other misplaces the highlight.
        std::snprintf(p->questionText, sizeof p->questionText, "%s   %s  %s", question, T(25), T(26));
    }
    p->questionX = static_cast<std::int16_t>(320 - Width(kFont8, p->questionText) / 2);
    if (p->blocked == 0) {
        char part[MON_INFO_QUESTION_BYTES];
        p->yesWidth = Width(kFont8, T(25));
        p->noWidth = Width(kFont8, T(26));
        // Measures everything in front of the answer to find where it starts. With the line at 220
        // and a prefix 120 wide, yes starts at 340.
        std::snprintf(part, sizeof part, "%s   ", question);
        p->yesX = static_cast<std::int16_t>(p->questionX + Width(kFont8, part));
        std::snprintf(part, sizeof part, "%s   %s  ", question, T(25));
        p->noX = static_cast<std::int16_t>(p->questionX + Width(kFont8, part));
    }
    // Clears the answer to an earlier question, so leaving with B or no reads as not confirmed.
    MonInfo_Confirmed = 0;
}

void BuildCaught(MonInfoPanel* p, const MonRecord* mon) {
    p->caughtText[0] = '\0';
    // Two zero bytes mean there is no catch data, and the line stays empty.
    if (mon->caught[0] == 0 && mon->caught[1] == 0) {
        return;
    }
    // The first byte holds a text choice in its top two bits and the level in its low six. 0x85
    // picks text 46 + 2 = 48 and level 5. The arguments must be set before the expansion below.
    Message_SetArgString(81, T(46 + (mon->caught[0] >> 6)));
    const std::int32_t place = mon->caught[1] & 0x7F;
    // Places 0 to 95 map to texts 50 to 145; a higher place falls back to text 50, the one for
    // place 0.
    Message_SetArgString(82, T(place <= 95 ? place + 50 : 50));
    const std::int32_t level = mon->caught[0] & 0x3F;
    if (level != 0) {
        // A stored level of 1 is shown as 5. Level 0 sets no number, and the expansion then uses
        // text 44 instead of 45.
        Message_SetArgNumber(2, level == 1 ? 5 : level);
    }
    if (Message_Expand(p->caughtText, sizeof p->caughtText, kT, level != 0 ? 45 : 44) == nullptr) {
        p->caughtText[0] = '\0';
    }
}

void BuildDetails(MonInfoPanel* p, const MonRecord* mon) {
    // The egg branch returns early, so these lines are emptied first and cannot keep the text of a
    // creature shown before.
    p->expLine[0] = p->nextLevelLine[0] = p->itemLine[0] = '\0';
    if (IsEgg(mon)) {
        std::snprintf(p->idLine, sizeof p->idLine, "%s%s", T(14), T(19));
        std::snprintf(p->trainerLine, sizeof p->trainerLine, "%s%s", T(15), T(19));
        return;
    }
    const std::int32_t place = mon->caught[1] & 0x7F;
    // The top bit picks text 0 or 1, but places 0 and 127 show no mark. 0x85 means place 5 with
    // text 1, while 0x80 shows nothing.
    const char* trainerGender = place != 0 && place != 127 ? T(mon->caught[1] >> 7) : "";
    char trainer[sizeof mon->trainerName + 1];
    NameOf(trainer, sizeof trainer, mon->trainerName, sizeof mon->trainerName);
    std::snprintf(p->idLine, sizeof p->idLine, "%s%05d", T(14), mon->trainerId);
    std::snprintf(p->trainerLine, sizeof p->trainerLine, "%s%s%s", T(15), trainer, trainerGender);
    std::snprintf(p->expLine, sizeof p->expLine, "%s%u", T(16), static_cast<unsigned>(mon->experience));
    if (mon->species != 252) {
        // From level 100 on there is no next level to look up, so the line shows 0 points to level
        // 100.
        if (mon->level >= 100) {
            Message_SetArgNumber(6, 0);
            Message_SetArgNumber(7, 100);
        } else {
            // The difference is taken in 64 bits, so experience beyond the threshold gives a
            // negative number instead of wrapping round to a huge one.
            const std::int64_t toNext =
                static_cast<std::int64_t>(Mon_ExpForLevel(mon->species, mon->level + 1)) - mon->experience;
            Message_SetArgNumber(6, static_cast<std::int32_t>(toNext));
            Message_SetArgNumber(7, mon->level + 1);
        }
        if (Message_Expand(p->nextLevelLine, sizeof p->nextLevelLine, kT, 17) == nullptr) {
            p->nextLevelLine[0] = '\0';
        }
    }
    const char* item = Item_GetName(mon->heldItem);
    std::snprintf(p->itemLine, sizeof p->itemLine, "%s%s", T(18), item != nullptr ? item : "");
}

void BuildNameLine(MonInfoPanel* p, const MonRecord* mon) {
    // Empties the three texts first, since an egg returns here and a creature without a gender
    // writes no mark.
    p->genderText[0] = p->levelText[0] = p->numberText[0] = '\0';
    if (IsEgg(mon)) {
        return;
    }
    char nickname[sizeof mon->nickname + 1];
    NameOf(nickname, sizeof nickname, mon->nickname, sizeof mon->nickname);
    // The nickname is drawn from x 77, so 87 leaves a gap of 10 behind it. A name 100 wide puts
    // the mark at 187.
    p->genderX = static_cast<std::int16_t>(Width(kFont16, nickname) + 87);
    if (mon->species == 252) {
        std::snprintf(p->levelText, sizeof p->levelText, "%s%s", T(2), T(43));
        std::snprintf(p->numberText, sizeof p->numberText, "%s%s", T(3), T(43));
    } else {
        const std::int32_t gender = Species_GetGender(mon->species, mon->dvWord);
        // 0 means no gender; 1 and 2 become texts 0 and 1.
        if (gender != 0) {
            std::snprintf(p->genderText, sizeof p->genderText, "%s", T(gender - 1));
        }
        std::snprintf(p->levelText, sizeof p->levelText, "%s%d", T(2), mon->level);
        std::snprintf(p->numberText, sizeof p->numberText, "%s%d", T(3), mon->species);
    }
    // Uses the width of text 0 whichever mark is shown, or none, so the level's place depends on
    // the nickname alone. With the mark at 187 and a width of 8, the level stands at 205.
    p->levelX = static_cast<std::int16_t>(p->genderX + Width(kFont8, T(0)) + 10);
}

}  // namespace

extern "C" {

// Allocates the panel and loads what later openings share. If the allocation fails, gMonInfoPanel
// is not set and the other entry points return early on null.
void MonInfo_Init(void) {
    Heap_PushTag(kTag);
    auto* p = static_cast<MonInfoPanel*>(Pool_AllocSystem(sizeof(MonInfoPanel)));
    if (p == nullptr) {
        std::fprintf(stderr, "[creature info] no room for the panel: it does not open\n");
        return;
    }
    std::memset(p, 0, sizeof *p);
    gMonInfoPanel = p;
    // Zero is a valid slot number, so the cleared memory is not enough: without this value a close
    // before an open would reach slot 0.
    p->slotIndex = LAB_WIDGET_NONE;
    p->boxSlotIndex = LAB_WIDGET_NONE;
    // Row 0 can be picked, so -1 stands for no pick.
    p->pickA = p->pickB = -1;
    Image_LoadGroup(kTypeIcons);
    // TypeIcon returns numbers from 0 to 17, which this array must cover.
    for (std::int32_t i = 0; i < 18; ++i) {
        p->typeIcons[i] = Image_Get(kTypeIcons, i);
    }
    Image_LoadGroup(kFrameImages);
    Message_LoadGroup(kT);
    Message_LoadGroup(kConditionTexts);
    Message_LoadGroup(kMoveDescriptions);
    sLoader = gLabPcModelLoader != nullptr ? gLabPcModelLoader : nullptr;
    // Without a loader there is no view; the panel still opens and its picture is left out.
    p->view = sLoader != nullptr ? ModelView_Create(sLoader, kViewW, kViewH) : nullptr;
    if (p->view != nullptr) {
        ModelView_SetDrawCallback(p->view, LabLib_ModelViewBackground);
        p->view->viewFlags = static_cast<std::uint8_t>(p->view->viewFlags & ~MODEL_VIEW_MANUAL);
    }
    // Made even upwards: 16 at 60 Hz, 14 at 50.
    const std::uint8_t period = Nearest(Fps() * 16 / 60.0);
    p->blinkPeriod = static_cast<std::uint8_t>(period + (period & 1));
}

void MonInfo_Free(void) {
    if (gMonInfoPanel != nullptr) {
        Pool_FreeSystem(gMonInfoPanel);
        // The widget callbacks test this pointer, so a late call after the free returns at once.
        gMonInfoPanel = nullptr;
    }
    // Popped even when no panel was made, because MonInfo_Init pushes the tag before it allocates.
    Heap_PopTag(kTag);
}

// Prepares the panel for one creature. The swap callback and the move box layer are stored only in
// view mode, and the question only in the other modes.
void MonInfo_Open(uint32_t kind, MonRecord* mon, LabCallback onOpened, LabCallback onClosed,
                  LabCallback onDismiss, MonInfoSwapMoves onSwapMoves, uint8_t openDelay, uint8_t layer) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr || mon == nullptr) {
        return;
    }
    if (p->view != nullptr) {
        ModelView_ShowCreature(p->view, mon);
    }
    const bool exchange = kind == MON_INFO_EXCHANGE;
    const std::uint8_t exchangeColour[3] = {230, 255, 240};
    const std::uint8_t otherColour[3] = {220, 220, 180};
    // An exchange has its own colour and cues; viewing and releasing share the other set. Both are
    // copied before the widget is pushed, as the push reads the colour.
    std::memcpy(p->colour, exchange ? exchangeColour : otherColour, 3);
    const std::uint32_t exchangeCues[4] = {1, 2, 3, 5};
    const std::uint32_t otherCues[4] = {70, 71, 72, 73};
    std::memcpy(p->cues, exchange ? exchangeCues : otherCues, sizeof p->cues);

    p->slotIndex = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 61, 79, 0, 1, p->colour[0], p->colour[1],
                                     p->colour[2], MonInfo_HandleInput, MonInfo_Draw, onOpened, onClosed,
                                     openDelay, layer);
    p->slot = nullptr;
    // Without a slot of its own the pointer stays null, and later steps test it before they touch
    // the window.
    if (p->slotIndex < LAB_WIDGET_SLOTS) {
        p->slot = &gLabWidgets[p->slotIndex];
        p->slot->target.w = 520;
        p->slot->target.h = 368;
    }
    p->onDismiss = onDismiss;
    MonInfo_Shown = mon;

    p->mode = kind;
    // While this is above zero MonInfo_Draw draws the still parts and the input is ignored.
    // MonInfo_HandleInput counts it down.
    p->staticFrames = 3;
    p->detailsShown = 1;
    // Must come before BuildIncompat, which sets it again for a creature that pulses.
    p->nameRedraw = 0;
    BuildIncompat(p, mon);
    const std::uint8_t r = Timing(10);
    LabLib_TweenInit(&p->shinyTween, 0, 255, 100, 0, r, 0, r);
    LabLib_TweenInit(&p->virusTween, 0, 255, 0, 0, r, 0, r);
    // The library's background pulse is the Lab's shared highlight pulse.
    LabLib_InitBackgroundPulse();
    p->blinkCounter = 0;
    p->pickA = p->pickB = -1;

    if (kind == MON_INFO_VIEW) {
        p->cursor = 0;
        p->promptFrames = 0;
        p->disable.inUse = 1;
        // The option list points at the panel's own row flags, so later changes to moveDisabled
        // reach LabLib_CycleOption without another setup.
        p->disable.disabled = p->moveDisabled;
        std::memset(p->moveDisabled, 0, sizeof p->moveDisabled);
        BuildMoveWidth(p, mon);
        p->onSwapMoves = onSwapMoves;
        // The move box opens one layer above the panel.
        p->subLayer = static_cast<std::uint8_t>(layer + 1);
    } else {
        BuildQuestion(p, kind, mon);
    }
    BuildCaught(p, mon);
    BuildDetails(p, mon);
    BuildNameLine(p, mon);
    // Kind 0 with empty callbacks leaves no swap in place from an earlier opening; DrawSwapRows
    // draws only for kind 2.
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

// ---- 3. Input ----------------------------------------------------------------------------------

void MonInfo_HandleInput(void) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr || MonInfo_Shown == nullptr) {
        return;
    }
    const MonRecord* mon = MonInfo_Shown;
    const std::uint16_t pressed = Pressed();
    // Three calls run this from 3 to 0 without looking at the pad. The last one hides the window
    // and, for a question, also drops the details box.
    if (p->staticFrames > 0) {
        if (--p->staticFrames == 0) {
            if (p->slot != nullptr) {
                p->slot->visible = 0;
            }
            if (p->mode >= MON_INFO_EXCHANGE) {
                p->detailsShown = 0;
            }
        }
        return;
    }
    // Relies on the order of the mode values: the question modes are MON_INFO_EXCHANGE and above,
    // the view and move box modes below it.
    if (p->mode >= MON_INFO_EXCHANGE) {
        if ((pressed & (kA | kB)) == 0) {
            if (p->blocked == 0) {
                // The cursor stops at both ends: left on yes or right on no does nothing and plays
                // no cue.
                if ((pressed & kLeft) != 0 && p->cursor == 1) {
                    p->cursor = 0;
                    PanelCue(p, kCueMove);
                } else if ((pressed & kRight) != 0 && p->cursor == 0) {
                    p->cursor = 1;
                    PanelCue(p, kCueMove);
                }
            }
            return;
        }
        // A is tested before B, so A wins when both arrive together. On a blocked question A does
        // nothing, and B is the way out.
        if ((pressed & kA) != 0) {
            if (p->blocked != 0) {
                return;
            }
            if (p->cursor == 0) {
                // Must be set before Dismiss, which calls the caller's callback.
                MonInfo_Confirmed = 1;
                Dismiss(p, 146);
            } else {
                Dismiss(p, p->cues[kCueCancel]);
            }
            return;
        }
        Dismiss(p, p->cues[kCueCancel]);
        return;
    }
    if (p->promptFrames > 0) {
        --p->promptFrames;
        return;
    }
    // While the box is still opening the mode is view, so the animation test is what keeps a
    // second press from opening another box. Once the box is open, the mode test leaves the pad to
    // MonInfo_MoveBoxInput.
    if (LabLib_CountAnimatingWidgets() != 0 || p->mode != MON_INFO_VIEW) {
        return;
    }
    if ((pressed & kB) != 0) {
        Dismiss(p, p->cues[kCueCancel]);
        return;
    }
    // An egg has no moves to show or rearrange, so B is the only button it answers.
    if (IsEgg(mon)) {
        return;
    }
    const std::int32_t row = MoveRow(pressed);
    if (row >= 0) {
        if (mon->moves[row] == 0) {
            PanelCue(p, kCueRefuse);
            return;
        }
        // Set before the box opens, since MonInfo_MoveBoxDraw takes the row to describe from it.
        p->pickA = static_cast<std::int8_t>(row);
        MonInfo_OpenMoveBox(MON_INFO_MOVE_DETAILS);
        return;
    }
    if ((pressed & kStart) != 0) {
        p->pickA = p->pickB = -1;
        for (int i = 0; i < 4; ++i) {
            // Empty rows are closed to the cursor. Moves 33, 45, 0, 0 give the flags 0, 0, 1, 1.
            p->moveDisabled[i] = mon->moves[i] == 0 ? 1 : 0;
        }
        MonInfo_OpenMoveBox(MON_INFO_REARRANGE);
    }
}

// ---- 4. Move box -------------------------------------------------------------------------------

void MonInfo_OpenMoveBox(uint32_t pendingMode) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr) {
        return;
    }
    // Held back until MonInfo_MoveBoxOpened makes it the mode. Until then the box has no row to
    // draw and its input handler does nothing.
    p->pendingMode = pendingMode;
    p->boxSlotIndex = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 292, 244, 0, 1, p->colour[0], p->colour[1],
                                        p->colour[2], MonInfo_MoveBoxInput, MonInfo_MoveBoxDraw,
                                        MonInfo_MoveBoxOpened, MonInfo_MoveBoxClosed, 0, p->subLayer);
    p->boxSlot = nullptr;
    if (p->boxSlotIndex < LAB_WIDGET_SLOTS) {
        p->boxSlot = &gLabWidgets[p->boxSlotIndex];
        p->boxSlot->target.w = 279;
        p->boxSlot->target.h = 129;
    }
    PanelCue(p, kCueSelect);
}

void MonInfo_MoveBoxOpened(void) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr) {
        return;
    }
    p->mode = p->pendingMode;
    // Has DrawPrompt write the new mode's line for the next frames; the line depends on the mode
    // set just above.
    p->promptFrames = 2;
    // The box spans x 292 to 571 and so covers the details frame at 336 to 565, which need not be
    // drawn beneath it.
    p->detailsShown = 0;
    if (p->mode == MON_INFO_REARRANGE) {
        RestartKeyRepeat();
    } else if (p->mode == MON_INFO_MOVE_DETAILS) {
        p->blinkCounter = static_cast<std::uint8_t>(p->blinkPeriod / 2);
    }
}

void MonInfo_MoveBoxClosed(void) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr) {
        return;
    }
    // Gives the pad back to MonInfo_HandleInput, whose view branch runs only in this mode.
    p->mode = MON_INFO_VIEW;
    p->promptFrames = 2;
    p->boxSlotIndex = LAB_WIDGET_NONE;
    p->boxSlot = nullptr;
}

namespace {

void LeaveRearrange(MonInfoPanel* p) {
    PanelCue(p, kCueCancel);
    CloseMoveBox(p);
    // Brings the details back, as the box no longer stands over them.
    p->detailsShown = 1;
    p->pickA = p->pickB = -1;
}

// Looks forward with wrap-around: from row 2 with row 3 disabled it goes 3, then 0, and stays on
// 0. If every row is disabled the cursor does not move.
void NextEnabledRow(MonInfoPanel* p) {
    for (int step = 1; step <= 4; ++step) {
        const int row = (p->cursor + step) % 4;
        if (p->moveDisabled[row] == 0) {
            p->cursor = static_cast<std::int16_t>(row);
            return;
        }
    }
}

void RearrangeInput(MonInfoPanel* p, const MonRecord* mon, std::uint16_t pressed) {
    // Holds the pad while a swap runs, so the picks and the record cannot change under it.
    if (gLabTransition.framesLeft != 0) {
        return;
    }
    // Start leaves at any point, while B leaves only when no row is picked; with a pick, B takes
    // the pick back below.
    if ((pressed & kStart) != 0 || ((pressed & kB) != 0 && p->pickA < 0)) {
        LeaveRearrange(p);
        return;
    }
    if ((pressed & kB) != 0) {
        PanelCue(p, kCueCancel);
        p->promptFrames = 3;
        // Uses the picked row as an index, so it must come before pickA is reset to -1.
        p->moveDisabled[p->pickA] = 0;
        p->pickA = -1;
        return;
    }
    if ((pressed & kA) != 0) {
        // One move has nothing to change places with. The range test protects the row flags
        // indexed by the cursor below.
        if (CountMoves(mon) <= 1 || p->cursor < 0 || p->cursor > 3) {
            return;
        }
        if (p->pickA < 0) {
            PanelCue(p, kCueSelect);
            p->promptFrames = 3;
            p->pickA = static_cast<std::int8_t>(p->cursor);
            // Closes the first row to the cursor, so it cannot be picked again as the second. With
            // four moves and the cursor on 1, row 1 is disabled and the cursor goes to 2.
            p->moveDisabled[p->pickA] = 1;
            NextEnabledRow(p);
        } else if (p->pickB < 0) {
            Cue(93);
            Cue(99);
            p->promptFrames = 3;
            // Stays set until MonInfo_RestartBlink clears it when the swap ends; meanwhile
            // MonInfo_Draw shows no row highlight.
            p->pickB = static_cast<std::int8_t>(p->cursor);
            p->moveDisabled[p->pickA] = 0;
            p->moveDisabled[p->pickB] = 0;
            // The rows are only handed on here. The record itself changes later, in
            // MonInfo_SwapMovesStep.
            if (p->onSwapMoves != nullptr) {
                p->onSwapMoves(static_cast<std::uint8_t>(p->pickA), static_cast<std::uint8_t>(p->pickB),
                               p->moveNameWidth);
            }
        }
        return;
    }
    LabLib_CycleOption(&p->cursor, 4, &p->disable);
}

void DetailsInput(MonInfoPanel* p, const MonRecord* mon, std::uint16_t pressed) {
    if ((pressed & kB) != 0) {
        PanelCue(p, kCueCancel);
        CloseMoveBox(p);
        p->detailsShown = 1;
        p->blinkCounter = 0;
        p->pickA = -1;
        return;
    }
    const std::int32_t row = MoveRow(pressed);
    if (row >= 0) {
        // Asking for the row already shown is refused just like an empty one.
        if (row == p->pickA || mon->moves[row] == 0) {
            PanelCue(p, kCueRefuse);
        } else {
            p->pickA = static_cast<std::int8_t>(row);
            PanelCue(p, kCueSelect);
            p->blinkCounter = static_cast<std::uint8_t>(p->blinkPeriod / 2);
        }
    }
    p->blinkCounter = static_cast<std::uint8_t>(p->blinkCounter + 1);
    // Keeps the counter below the period: with 16 it runs from 0 to 15.
    if (p->blinkCounter >= p->blinkPeriod) {
        p->blinkCounter = 0;
    }
}

}  // namespace

// Chooses by mode, so presses do nothing while the box is opening or after it has closed, when the
// mode is view.
void MonInfo_MoveBoxInput(void) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr || MonInfo_Shown == nullptr) {
        return;
    }
    if (p->mode == MON_INFO_MOVE_DETAILS) {
        DetailsInput(p, MonInfo_Shown, Pressed());
    } else if (p->mode == MON_INFO_REARRANGE) {
        RearrangeInput(p, MonInfo_Shown, Pressed());
    }
}

// ---- 5. Move swap ------------------------------------------------------------------------------

void MonInfo_SwapMovesAnim(uint8_t from, uint8_t to, uint16_t rowWidth) {
    // Kind 2 is the one RowInTransition and DrawSwapRows look for; it tells them that the target
    // is a SwapBlock.
    LabLib_SetTransition(2, LabLib_NoOp, MonInfo_SwapMovesStep, MonInfo_SwapMovesEnd);
    auto* block = static_cast<SwapBlock*>(Pool_AllocSystem(sizeof(SwapBlock)));
    if (block == nullptr) {
        // Without its block the transition names no row; it still swaps at its midpoint.
        std::fprintf(stderr, "[creature info] no room for the move swap\n");
        LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
        return;
    }
    *block = SwapBlock{from, to, rowWidth};
    // The step, the fading rows and the row test all read the swap from here.
    gLabTransition.target = block;
}

void MonInfo_SwapMovesStep(void) {
    const auto* block = static_cast<const SwapBlock*>(gLabTransition.target);
    MonRecord* mon = MonInfo_Shown;
    // The rows index the record's four moves, so a number above 3 stops the step before anything
    // is written.
    if (block == nullptr || mon == nullptr || block->from > 3 || block->to > 3) {
        return;
    }
    const std::int32_t half = gLabTransition.length / 2;
    // Equality makes the exchange happen on one frame only; a "less or equal" test would swap back
    // and forth. With a length of 20 it falls on 10 frames left, where DrawSwapRows has faded the
    // names to nothing.
    if (gLabTransition.framesLeft == half) {
        // The PP bytes move with their moves, otherwise each move would take over the other's
        // points.
        std::swap(mon->pp[block->from], mon->pp[block->to]);
        std::swap(mon->moves[block->from], mon->moves[block->to]);
    }
}

void MonInfo_RestartBlink(void) {
    MonInfoPanel* p = gMonInfoPanel;
    if (p == nullptr) {
        return;
    }
    // Clearing both picks ends the swap for the panel: the cursor highlight returns and the next A
    // picks a first row again.
    p->pickA = p->pickB = -1;
    p->promptFrames = 3;
    if (p->incompat != 0) {
        // Puts the pulse back to the start of its fall, the same point it has at opening.
        LabLib_TweenSetFrame(&p->blinkTween, static_cast<std::int16_t>(p->blinkTween.delay + p->blinkTween.duration +
                                                                       p->blinkTween.hold));
    }
}

void MonInfo_SwapMovesEnd(void) {
    Cue(94);
    RestartKeyRepeat();
    MonInfo_RestartBlink();
    // The record has changed, so the storage box that holds it is marked. A creature without a box
    // has nothing to mark.
    if (gLabPcCurrentMon != nullptr && gLabPcCurrentMon->box != nullptr) {
        gLabPcCurrentMon->box->changed = 1;
    }
}

// ---- 6. Drawing --------------------------------------------------------------------------------

namespace {

// Type icon of a move type code; -1 for a code without one.
std::int32_t TypeIcon(std::uint8_t type) {
    static constexpr std::int8_t kIcons[28] = {12, 5, 7, 13, 10, 15, -1, 0,  8,  16, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, 3, 6,  17, 9, 2,  14, 11, 1,  4};
    // Codes from 28 up lie outside the table and get -1, the same answer as its gaps, so callers
    // need one test.
    return type < 28 ? kIcons[type] : -1;
}

bool RowInTransition(std::int32_t row) {
    // Narrowed to one byte because the library compares bytes; the address is needed only during
    // the call.
    const std::uint8_t r = static_cast<std::uint8_t>(row);
    return LabLib_IsTransitionTarget(2, reinterpret_cast<std::uintptr_t>(&r)) != 0;
}

void Colour(const std::uint8_t rgb[3], std::uint8_t alpha = 255) {
    Text_SetColor(rgb[0], rgb[1], rgb[2], alpha);
}

void TypeColour(std::uint8_t type, std::uint8_t alpha = 255) {
    std::uint8_t rgb[3];
    LabLib_LookupColor(rgb, type);
    Colour(rgb, alpha);
}

// Draws in whatever colour was set last, so the colour has to be chosen before each change of text
// kind.
void Say(std::uint32_t font, std::int32_t x, std::int32_t y, const char* text, std::int32_t align = 0) {
    Text_SetFont(static_cast<std::int32_t>(font), kSpacing);
    Text_DrawAligned(x, y, align, text);
}

const char* MoveName(std::uint8_t move) {
    const char* name = move == 252 ? T(42) : Move_GetName(move);
    return name != nullptr ? name : "";
}

void DrawIcon(const MonInfoPanel* p, std::int32_t x, std::int32_t y, std::uint8_t move) {
    // Move 252 has no entry to look up here and takes type code 19, the same one used for its
    // name's colour.
    const std::int32_t icon = TypeIcon(move == 252 ? 19 : Move_GetType(move));
    if (icon < 0 || p->typeIcons[icon] == nullptr) {
        return;
    }
    LabLib_SetEnvColor(255, 255, 255);
    Image_Draw(x, y, static_cast<const ImageRecord*>(p->typeIcons[icon]), 0, 0);
}

// Draws the frames, types, stats and caught line that do not change while the panel is open; it
// runs only during the still frames.
void DrawStatic(MonInfoPanel* p, const MonRecord* mon) {
    LabLib_DrawFrame(74, 120, 144, 116, 3);
    LabLib_DrawFrame(226, 120, 198, 116, 3);
    LabLib_DrawFrame(432, 120, 133, 116, 3);
    LabLib_DrawShadowFrame(61, 79, 520, 327);
    LabLib_DrawShadowFrame(61, 402, 520, 45);
    LabLib_DrawSeparator(235, 175, 180);
    LabLib_DrawSeparator(235, 205, 180);
    const std::uint8_t white[3] = {255, 255, 255};
    Colour(white);
    if (!IsEgg(mon)) {
        const bool placeholder = mon->species == 252;
        const std::uint8_t type1 = Species_GetType1(mon->species);
        const std::uint8_t type2 = Species_GetType2(mon->species);
        p->scratch[0] = type1;
        p->scratch[1] = type2;
        TypeColour(type1);
        const char* name1 = placeholder ? Text(12, 9) : Type_GetName(type1);
        Say(kFont8, 311, 127, name1 != nullptr ? name1 : "");
        // A creature with one type carries the same code twice, so equal codes mean no second
        // line.
        if (type2 != type1 && !placeholder) {
            TypeColour(type2);
            const char* name2 = Type_GetName(type2);
            Say(kFont8, 311, 151, name2 != nullptr ? name2 : "");
        }
        Colour(white);
        Say(4, 235, 131, T(4));
        if (type2 != type1 && !placeholder) {
            Say(4, 235, 155, T(5));
        }
        Say(4, 235, 185, T(6));
        char line[MON_INFO_LINE_BYTES];
        if (placeholder) {
            std::snprintf(line, sizeof line, "%s%s%s", T(43), T(7), T(43));
        } else {
            std::snprintf(line, sizeof line, "%d%s%d", mon->hp, T(7), mon->maxHp);
        }
        Say(4, 281, 181, line);
        const std::int32_t virus = Mon_GetStatusClass(mon->virus);
        // A virus class of 1 goes before any other condition; the usual status is looked up only
        // for a creature that is not species 252.
        const char* condition = virus == 1 ? T(20) : placeholder ? Text(14, 0) : Mon_GetStatusName(mon->hp, mon->status);
        std::snprintf(line, sizeof line, "%s%s", T(8), condition);
        Say(4, 235, 211, line);
        // Attack, defence, special attack, special defence, speed.
        static constexpr int kOrder[5] = {0, 1, 3, 4, 2};
        // The labels run in display order and kOrder finds the matching stat. The third line shows
        // text 11 with stats[3], and the last shows text 13 with stats[2].
        for (int k = 0; k < 5; ++k) {
            Say(4, 441, 130 + 20 * k, T(9 + k));
            if (placeholder) {
                Say(4, 555, 130 + 20 * k, T(43), 2);
            } else {
                std::snprintf(line, sizeof line, "%d", mon->stats[kOrder[k]]);
                Say(4, 555, 130 + 20 * k, line, 2);
            }
        }
    }
    Colour(white);
    Say(4, 319, 376, p->caughtText, 1);
}

void DrawNameLine(const MonInfoPanel* p, const MonRecord* mon, bool pulse) {
    const std::uint8_t white[3] = {255, 255, 255};
    Colour(white);
    char nickname[sizeof mon->nickname + 1];
    NameOf(nickname, sizeof nickname, mon->nickname, sizeof mon->nickname);
    // With the pulse on, DrawPulse draws the nickname, so drawing it here as well would put white
    // text under the pulsing one. The number and species below follow the same rule for bit 0.
    if (!pulse) {
        Say(kFont16, 77, 90, nickname);
    }
    if (IsEgg(mon)) {
        return;
    }
    Say(kFont8, p->genderX, 94, p->genderText);
    Say(kFont8, p->levelX, 94, p->levelText);
    if (!(pulse && (p->incompat & 1) != 0)) {
        Say(4, 368, 98, p->numberText);
        const char* species = Species_GetNameOrDefault(mon->species);
        Say(kFont8, 465, 94, species != nullptr ? species : "");
    }
}

void DrawPrompt(const MonInfoPanel* p, const MonRecord* mon) {
    const std::uint8_t white[3] = {255, 255, 255};
    Colour(white);
    switch (p->mode) {
    case MON_INFO_VIEW:
        if (!IsEgg(mon)) {
            Say(kFont8, 188, 413, T(27));
            Say(kFont8, 328, 413, T(28));
        }
        break;
    case MON_INFO_MOVE_DETAILS:
        Say(kFont8, 188, 413, T(27));
        Say(kFont8, 328, 413, T(33));
        break;
    case MON_INFO_REARRANGE:
        // Before a first pick the line is text 29, after it text 30.
        Say(kFont8, 320, 413, T(p->pickA < 0 ? 29 : 30), 1);
        break;
    default:
        // A blocked text for another reason than the mail alone is drawn by the pulse.
        if (p->blocked == 0 || p->incompat == 0) {
            Say(kFont8, p->questionX, 413, p->questionText);
        }
        break;
    }
}

void DrawMoves(const MonRecord* mon, bool pulse) {
    if (IsEgg(mon)) {
        const std::int32_t cycles = mon->friendship;
        // For an egg the friendship field serves as a countdown. Values up to 5 give stage 1, up
        // to 10 stage 2, up to 40 stage 3 and more stage 4, so 10 shows text 39.
        const std::int32_t stage = cycles < 6 ? 1 : cycles <= 10 ? 2 : cycles <= 40 ? 3 : 4;
        const std::uint8_t white[3] = {255, 255, 255};
        Colour(white);
        Text_SetLineHeight(27);
        Say(kFont8, 201, 256, T(37 + stage), 1);
        return;
    }
    const std::int32_t n = CountMoves(mon);
    for (std::int32_t row = 0; row < n; ++row) {
        const std::uint8_t move = mon->moves[row];
        // These rows are drawn elsewhere: a row being swapped by DrawSwapRows, and one above the
        // limit by DrawPulse.
        if (RowInTransition(row) || (pulse && move > 165)) {
            continue;
        }
        TypeColour(move == 252 ? 19 : Move_GetType(move));
        Say(kFont8, 135, 256 + 27 * row, MoveName(move));
    }
}

void DrawPulse(const MonInfoPanel* p, const MonRecord* mon) {
    std::uint8_t rgb[3];
    // One tween value colours everything drawn here, so all pulsing texts brighten and fade
    // together.
    LabLib_BlendColor(rgb, static_cast<std::uint8_t>(LabLib_TweenValue(&gMonInfoPanel->blinkTween)));
    Colour(rgb);
    if (!IsEgg(mon)) {
        for (std::int32_t row = 0; row < CountMoves(mon); ++row) {
            if (mon->moves[row] > 165) {
                Say(kFont8, 135, 256 + 27 * row, MoveName(mon->moves[row]));
            }
        }
    }
    if ((p->incompat & 1) != 0) {
        if (IsEgg(mon)) {
            const char* egg = Species_GetNameOrDefault(253);
            Say(kFont8, 465, 94, egg != nullptr ? egg : "");
        } else {
            Say(4, 368, 98, p->numberText);
            const char* species = Species_GetNameOrDefault(mon->species);
            Say(kFont8, 465, 94, species != nullptr ? species : "");
        }
    }
    // Takes over the blocked text that DrawPrompt leaves out when an incompat bit is set.
    if (p->mode >= MON_INFO_EXCHANGE && p->blocked != 0) {
        Say(kFont8, p->questionX, 413, p->questionText);
    }
    char nickname[sizeof mon->nickname + 1];
    NameOf(nickname, sizeof nickname, mon->nickname, sizeof mon->nickname);
    Say(kFont16, 77, 90, nickname);
}

void DrawSwapRows(const MonInfoPanel* p, const MonRecord* mon) {
    const auto* block = static_cast<const SwapBlock*>(gLabTransition.target);
    if (block == nullptr || gLabTransition.kind != 2 || block->from > 3 || block->to > 3) {
        return;
    }
    const std::int32_t t = gLabTransition.framesLeft;
    const std::int32_t half = gLabTransition.length / 2;
    // Runs from 255 through 0 at the midpoint to -255, and the size of it is the alpha. With a
    // length of 20, 20 frames left give 255, 15 give 128, 10 give 0 and 0 give 255 again. An odd
    // length of 21 would start at 281, hence the clamp; a half of 0 skips the division.
    const std::int32_t fade =
        half > 0 ? std::clamp(static_cast<std::int32_t>(std::lround((t - half) * 255.0 / half)), -255, 255) : 255;
    const auto alpha = static_cast<std::uint8_t>(fade < 0 ? -fade : fade);
    for (const std::uint8_t row : {block->from, block->to}) {
        const std::uint8_t move = mon->moves[row];
        if (move == 0) {
            continue;
        }
        DrawIcon(p, 111, 256 + 27 * row, move);
        TypeColour(move == 252 ? 19 : Move_GetType(move), alpha);
        Say(kFont8, 135, 256 + 27 * row, MoveName(move));
    }
}

}  // namespace

void MonInfo_Draw(void) {
    MonInfoPanel* p = gMonInfoPanel;
    const MonRecord* mon = MonInfo_Shown;
    if (p == nullptr || mon == nullptr) {
        return;
    }
    // Cleared on each frame, so no old picture is drawn when there is no view.
    p->picture = nullptr;
    if (p->view != nullptr) {
        ModelView_Update(p->view);
        p->picture = ModelView_Draw(p->view);
    }
    const bool still = p->staticFrames > 0;
    // The pulse rests during a swap. DrawMoves then draws the rows above the limit itself, except
    // for the two that are fading.
    const bool pulse = p->incompat != 0 && gLabTransition.framesLeft == 0;
    if (!IsEgg(mon)) {
        for (std::int32_t row = 0; row < CountMoves(mon); ++row) {
            const std::uint8_t move = mon->moves[row];
            if (move != 252 && !RowInTransition(row)) {
                // The low six bits are the points left, so 0xC5 shows 5. The whole byte goes to
                // Move_GetMaxPP, as its upper bits are no part of the count.
                LabLib_DrawNumberPair(273, 259 + 27 * row, kDigitGap, kDigitGap, mon->pp[row] & 0x3F,
                                      Move_GetMaxPP(move, mon->pp[row]) & 0x3F);
            }
        }
    }
    LabLib_DrawFrame(74, 244, 254, 126, 3);
    if (p->detailsShown != 0) {
        LabLib_DrawFrame(336, 244, 229, 126, 3);
        LabLib_DrawSeparator(345, 293, 211);
        LabLib_DrawSeparator(345, 339, 211);
    }
    // During the still frames DrawStatic draws this same frame.
    if (!still && p->mode >= MON_INFO_EXCHANGE) {
        LabLib_DrawShadowFrame(61, 402, 520, 45);
    }
    Text_Begin();
    if (still) {
        DrawStatic(p, mon);
    }
    if (p->detailsShown != 0) {
        const std::uint8_t white[3] = {255, 255, 255};
        Colour(white);
        Say(4, 345, 253, p->idLine);
        Say(4, 345, 273, p->trainerLine);
        if (!IsEgg(mon)) {
            Say(4, 345, 299, p->expLine);
            if (mon->species != 252) {
                Say(4, 345, 319, p->nextLevelLine);
            }
            Say(4, 345, 345, p->itemLine);
        }
    }
    if (still || p->nameRedraw != 0) {
        DrawNameLine(p, mon, pulse);
    }
    // Outside the still frames the line is written only while promptFrames lasts, so a change of
    // mode or pick must raise that count to show its new text.
    if (still || p->promptFrames > 0) {
        DrawPrompt(p, mon);
    }
    DrawMoves(mon, pulse);
    if (pulse) {
        DrawPulse(p, mon);
    }
    DrawSwapRows(p, mon);
    Text_End();
    if (p->picture != nullptr) {
        LabLib_DrawImageStrips(77, 123, kViewW, kViewH, p->picture, 0, 2, 0);
    }
    if (!IsEgg(mon)) {
        for (std::int32_t row = 0; row < CountMoves(mon); ++row) {
            if (!RowInTransition(row)) {
                DrawIcon(p, 111, 256 + 27 * row, mon->moves[row]);
            }
        }
    }
    // Comes after all the rows, so the whole frame is drawn from one transition state. Stepping
    // earlier could exchange the moves between two parts of the same frame.
    LabLib_StepTransition();
    if (p->mode == MON_INFO_REARRANGE && LabLib_CountAnimatingWidgets() == 0 && p->pickB < 0) {
        // Adds 6 on each side: the highlight starts at 105, before the icons at 111. A row width
        // of 84 gives 96, which reaches to 201.
        const std::int32_t w = p->moveNameWidth + 12;
        // The picked row is marked first, in its own colour, and the cursor's highlight follows
        // it.
        if (p->pickA >= 0) {
            UiHighlight_DrawColored(105, 250 + 27 * p->pickA, w, 32, 150, 150, 90, 1);
        }
        UiHighlight_DrawDefault(105, 250 + 27 * p->cursor, w, 32);
    }
    if (p->mode >= MON_INFO_EXCHANGE && p->blocked == 0) {
        // The highlight starts 6 before the chosen answer and is 12 wider. A blocked question has
        // no measured answers, so it gets none.
        const bool yes = p->cursor == 0;
        UiHighlight_DrawDefault((yes ? p->yesX : p->noX) - 6, 407, (yes ? p->yesWidth : p->noWidth) + 12, 32);
    }
}

void MonInfo_MoveBoxDraw(void) {
    MonInfoPanel* p = gMonInfoPanel;
    const MonRecord* mon = MonInfo_Shown;
    if (p == nullptr || mon == nullptr) {
        return;
    }
    std::int32_t row = -1;
    if (p->mode == MON_INFO_MOVE_DETAILS) {
        row = p->pickA;
    } else if (p->mode == MON_INFO_REARRANGE && gLabTransition.framesLeft == 0) {
        row = p->cursor;
    }
    if (row < 0 || row > 3) {
        return;
    }
    const std::uint8_t move = mon->moves[row];
    // Empty rows and moves above 251, such as 252, have no details to look up.
    if (move == 0 || move > 251) {
        return;
    }
    const std::uint8_t white[3] = {255, 255, 255};
    char line[MON_INFO_LINE_BYTES];
    Text_Begin();
    Text_SetLineHeight(20);
    Colour(white);
    Say(4, 443, 259, T(21));
    const std::uint8_t power = Move_GetPower(move);
    // A power of 0 or 1 is no real strength, so text 24 takes the place of the number.
    if (power <= 1) {
        std::snprintf(line, sizeof line, "%s%s", T(22), T(24));
    } else {
        std::snprintf(line, sizeof line, "%s%3d", T(22), power);
    }
    Say(4, 303, 279, line);
    // Accuracy is stored on a scale of 255 and shown in percent: 255 gives 100 and 229 gives 90.
    std::snprintf(line, sizeof line, "%s%3d", T(23), static_cast<int>(std::lround(Move_GetAccuracy(move) * 100.0 / 255)));
    Say(4, 429, 279, line);
    // The descriptions count from 0 and the moves from 1, so move 1 reads text 0. Move 0 has been
    // turned away above.
    Say(4, 303, 303, Text(kMoveDescriptions, move - 1));
    const std::uint8_t type = Move_GetType(move);
    TypeColour(type);
    const char* typeName = Type_GetName(type);
    // The type name starts where its label ends, so the label must be measured in the font 4 it
    // was drawn with.
    Say(4, 443 + Width(4, T(21)), 259, typeName != nullptr ? typeName : "");
    Colour(white);
    Say(kFont8, 303, 255, MoveName(move));
    Text_End();
}

}  // extern "C"
