// The Lab's message panel and the helpers of the storage PC's panels: yes/no selector, move list,
// coloured move names and a creature's move slots.
//
//   1. Message panel
//   2. Selectors and the move list
//   3. Move slots

#include "game/fragments/evolution_panel/PanelHelpers.h"

#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Runs a message panel kept in gMsgPanel and gives other panels their text, option, move list and
// move slot helpers. MsgPanel_Open takes the panel from the system pool and hands its input, draw
// and closed handlers to a widget. A button press asks the widget to close, and MsgPanel_Closed
// then reports, frees the panel and calls the caller's callback. Its state is reported through the
// caller's pointers or, when no dismissed pointer is given, through the storage PC's shared
// globals.
constexpr std::int32_t kFont = 8;
constexpr std::int32_t kSmallFont = 4;
constexpr std::int16_t kMode = 1;
constexpr std::int16_t kLineGap = 6;
constexpr std::int32_t kLineHeight = 26;
// A (0x8000) and B (0x4000) are the two highest bits of the pad word, so a value of 0x4000 or more
// has at least one of them set, whatever the lower bits hold.
constexpr std::uint16_t kAOrB = 0x4000;
constexpr std::int32_t kTexts = 69;
constexpr std::uint8_t kPlaceholderMove = 252;
constexpr std::uint8_t kPlaceholderType = 19;
constexpr std::int32_t kSettleFrames = 2;
// The Lab's bitmap font.
constexpr std::int32_t kDigitsGroup = 239;


const char* MoveName(std::int32_t move) {
    // The placeholder's name comes from the message table, so Move_GetName is not asked about it.
    return move == kPlaceholderMove ? LabPc_Message(kTexts, 19) : Move_GetName(move);
}

// The placeholder move takes colour id 0 (and type 19 where a type is named).
std::uint8_t MoveType(std::int32_t move) {
    return move == kPlaceholderMove ? kPlaceholderType : Move_GetType(move);
}

void TypeColor(std::uint8_t out[3], std::int32_t move) {
    LabLib_LookupColor(out, move == kPlaceholderMove ? 0 : Move_GetType(move));
}

// Needs a live gMsgPanel. The target is the same one that MsgPanel_Open chose by its dismissedOut
// argument.
void SetDismissed(std::int32_t value) {
    if (gMsgPanel->dismissedOut != nullptr) {
        *gMsgPanel->dismissedOut = value;
    } else {
        gLabPcScreenFocus = value;
    }
}

} // namespace

MsgPanel* gMsgPanel;

extern "C" {

// ---- 1. Message panel ---------------------------------------------------------------------------

void MsgPanel_Open(const char* text, int16_t x, int16_t y, uint32_t anchor, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t openDelay, uint8_t layer, int32_t* closedOut, int32_t* dismissedOut,
                   LabCallback onOpened, LabCallback onClosed) {
    auto* panel = static_cast<MsgPanel*>(Pool_AllocSystem(sizeof(MsgPanel)));
    // Without memory the call leaves the out flags as they were, and neither callback runs.
    if (panel == nullptr) {
        std::fprintf(stderr, "[storage] no room for a message panel: \"%s\" is not shown\n", text != nullptr ? text : "");
        return;
    }
    panel->closedOut = closedOut;
    panel->dismissedOut = dismissedOut;
    // The text is copied, so the caller's string may go away after the call. Longer text is cut to
    // the buffer, and null becomes an empty message.
    std::snprintf(panel->text, sizeof panel->text, "%s", text != nullptr ? text : "");
    panel->label = panel->text;
    LabLib_OptionInit(&panel->selector, 0, &panel->label, 1, kFont, kMode, kLineGap, 15, 18, 13, 16, 0, 0, nullptr);
    // Set before the widget is pushed, because the handlers find their panel through this pointer
    // alone.
    gMsgPanel = panel;
    const std::uint8_t slot =
        LabLib_PushWidget(&panel->selector, 0, x, y, anchor, 1, r, g, b, MsgPanel_Input, MsgPanel_Draw, onOpened,
                          MsgPanel_Closed, openDelay, layer);
    // An index at or beyond LAB_WIDGET_SLOTS is no slot; the null is what MsgPanel_Input tests
    // for.
    panel->slot = slot < LAB_WIDGET_SLOTS ? &gLabWidgets[slot] : nullptr;
    panel->onClosed = onClosed;
    if (closedOut != nullptr) {
        *closedOut = 0;
    }
    // Without a dismissed pointer the panel takes over the storage PC's focus and list mode.
    // MsgPanel_Closed makes the same test to hand the list mode back.
    if (dismissedOut == nullptr) {
        gLabPcScreenFocus = 1;
        gLabListMode = LAB_LIST_MODE_MESSAGE;
    }
}

void MsgPanel_OnOpenedDefault(void) {
    if (gMsgPanel != nullptr) {
        SetDismissed(0);
    }
}

void MsgPanel_Input(void) {
    if (gMsgPanel == nullptr || gMsgPanel->slot == nullptr || PadStatePtrs[0]->pressed < kAOrB) {
        return;
    }
    // Dismissal is reported at the press, whereas closedOut stays 0 until MsgPanel_Closed runs.
    LabLib_CloseWidget(gMsgPanel->slot->index, 0);
    SetDismissed(1);
}

void MsgPanel_Draw(void) {
    if (gMsgPanel == nullptr) {
        return;
    }
    const LabOptionSelector& sel = gMsgPanel->selector;
    Text_Begin();
    Text_SetFont(static_cast<std::int32_t>(sel.font), sel.spacing);
    Text_SetLineHeight(kLineHeight);
    Text_DrawAligned(sel.textX, sel.textY, static_cast<std::int32_t>(sel.alignment), sel.labels[0]);
    Text_End();
}

void MsgPanel_Closed(void) {
    MsgPanel* panel = gMsgPanel;
    Pad_SetRepeatSource(PadStatePtrs[0]);
    LabLib_ResetKeyRepeat();
    if (panel == nullptr) {
        return;
    }
    if (panel->closedOut != nullptr) {
        *panel->closedOut = 1;
    }
    if (panel->dismissedOut == nullptr) {
        gLabPcSettle = kSettleFrames;
        gLabListMode = 0;
    }
    // The callback is read out before the panel is freed, and called after gMsgPanel is cleared,
    // so it can open the next message without that pointer being wiped afterwards.
    const LabCallback onClosed = panel->onClosed;
    gMsgPanel = nullptr;
    Pool_FreeSystem(panel);
    if (onClosed != nullptr) {
        onClosed();
    }
}

// Forgets the panel without freeing it or running its callback.
void MsgPanel_ResetForTests(void) {
    gMsgPanel = nullptr;
}

// ---- 2. Selectors and the move list -------------------------------------------------------------

void PanelText_Draw(const LabOptionSelector* selector) {
    Text_Begin();
    Text_SetFont(static_cast<std::int32_t>(selector->font), selector->spacing);
    Text_SetLineHeight(kLineHeight);
    Text_DrawAligned(selector->textX, selector->textY, static_cast<std::int32_t>(selector->alignment),
                     selector->labels[0]);
    Text_End();
}

void OptionList_Draw(const LabWidgetSlot* slot, const LabOptionSelector* selector) {
    const std::int32_t h = Text_GetCurrentFontHeight(static_cast<std::int32_t>(selector->font));
    Text_Begin();
    Text_SetFont(static_cast<std::int32_t>(selector->font), selector->spacing);
    LabLib_DrawOptions(selector->textX, selector->textY, static_cast<std::int8_t>(selector->alignment),
                       selector->labels, selector->count, selector->lineGap, &selector->mask);
    Text_End();
    // The box is placed by row: with a line gap of 6 and a font height of 20, current 2 puts it 52
    // below the first option.
    LabLib_DrawHighlightBox(slot->updateOn != 0 ? 1 : 0, slot->target.x + selector->padLeft,
                            slot->target.y + selector->padTop + (selector->lineGap + h) * selector->current,
                            selector->widestLabel, h, 8, 6);
}

void YesNo_Init(YesNoBox* box) {
    box->labels[0] = LabPc_Message(kTexts, 0);
    box->labels[1] = LabPc_Message(kTexts, 1);
    LabLib_OptionInit(&box->selector, 0, box->labels, 2, kFont, kMode, kLineGap, 15, 16, 13, 16, 0, 0, nullptr);
    box->reopenList = 0;
}

void MoveSelect_Init(MoveSelect* list, MonRecord* mon, int16_t x, int16_t y) {
    list->x = x;
    list->y = y;
    list->mon = mon;
    list->cursor = 0;
    // The count is taken once. After a change to the creature's moves the list must be set up
    // again, as MoveList_Draw goes by this number.
    list->count = static_cast<std::uint8_t>(Mon_CountMoves(mon));
}

void MoveList_Draw(const MoveSelect* list) {
    const std::int32_t ox = list->x;
    const std::int32_t oy = list->y;
    const MonRecord& mon = *list->mon;
    const std::uint8_t white[3] = {255, 255, 255};
    LabLib_DrawSeparator(ox + 354, oy + 269, 157);
    Text_Begin();
    Text_SetFont(kFont, kMode);
    std::uint8_t color[3];
    for (std::int32_t i = 0; i < list->count; ++i) {
        TypeColor(color, mon.moves[i]);
        LabLib_SetTextColor(color);
        Text_Print(ox + 354, oy + 165 + 26 * i, "%s", MoveName(mon.moves[i]));
    }
    LabLib_SetTextColor(white);
    Text_SetFont(kSmallFont, kMode);
    const char* typeLabel = LabPc_Message(kTexts, 2);
    Text_Print(ox + 354, oy + 277, "%s", typeLabel);
    // A cursor outside 0 to 3 reads as move 0 rather than reaching past the four slots.
    const std::uint8_t move = list->cursor >= 0 && list->cursor < 4 ? mon.moves[list->cursor] : 0;
    // The placeholder move has no power or accuracy lines, but its type line is still drawn below.
    if (move != kPlaceholderMove && list->count > 0) {
        const std::int32_t power = Move_GetPower(move);
        // Powers of 0 and 1 are shown as a text from the message table instead of a number.
        if (power <= 1) {
            Text_Print(ox + 354, oy + 297, "%s%s", LabPc_Message(kTexts, 3), LabPc_Message(kTexts, 5));
        } else {
            Text_Print(ox + 354, oy + 297, "%s%3d", LabPc_Message(kTexts, 3), power);
        }
        // Accuracy is scaled from 255 to percent and rounded: 255 gives 100, 242 gives 95 and 128
        // gives 50.
        const auto accuracy = static_cast<std::int32_t>(std::lround(Move_GetAccuracy(move) * 100.0 / 255.0));
        Text_Print(ox + 354, oy + 317, "%s%d", LabPc_Message(kTexts, 4), accuracy);
    }
    if (list->count > 0) {
        TypeColor(color, move);
        LabLib_SetTextColor(color);
        // The type name starts where the label ends, so its position follows the measured width of
        // the label in the current language.
        Text_Print(ox + 354 + Text_Measure(kSmallFont, kMode, typeLabel), oy + 277, "%s", Type_GetName(MoveType(move)));
        LabLib_SetTextColor(white);
    }
    Text_End();
    BitmapFont_Select(kDigitsGroup, 0);
    BitmapFont_SetSpacing(1);
    for (std::int32_t i = 0; i < list->count; ++i) {
        // The mask keeps the low six bits, so the number drawn lies between 0 and 63.
        const std::int32_t maxPp = Move_GetMaxPP(mon.moves[i], mon.pp[i]) & 0x3F;
        BitmapFont_Printf(ox + 494, oy + 171 + 26 * i, 0, "%d", maxPp);
    }
    LabLib_DrawHighlightBox(list->slot != nullptr && list->slot->updateOn != 0 ? 1 : 0, ox + 354,
                            oy + 165 + 26 * list->cursor, 157, 20, 6, 6);
}

// The buffer must have room for the name and both colour tags, as no length is passed. A red move
// gives <COL1,PUSH,255,0,0,255>name<COL1,POP>. The buffer is returned so that the call can be used
// directly as a text argument.
char* Move_FormatColoured(char* buffer, int32_t move) {
    std::uint8_t color[3];
    TypeColor(color, move);
    std::sprintf(buffer, "<COL1,PUSH,%d,%d,%d,255>%s<COL1,POP>", color[0], color[1], color[2], MoveName(move));
    return buffer;
}

// ---- 3. Move slots ------------------------------------------------------------------------------

int32_t Mon_CountMoves(const MonRecord* mon) {
    // Counts up to the first empty slot, so moves must be packed from the front: {33, 45, 0, 0}
    // gives 2, and four moves without a zero give 4.
    const auto* end = std::find(std::begin(mon->moves), std::end(mon->moves), 0);
    return static_cast<std::int32_t>(end - std::begin(mon->moves));
}

int32_t Mon_HasMove(const MonRecord* mon, int32_t move) {
    // Only the low byte is compared, since slots are bytes. Asking for move 0 tells whether there
    // is an empty slot.
    const auto low = static_cast<std::uint8_t>(move);
    return std::find(std::begin(mon->moves), std::end(mon->moves), low) != std::end(mon->moves) ? 1 : 0;
}

void Mon_LearnMove(MonRecord* mon, int32_t move) {
    // A free slot is used first. With four moves known, the one chosen in gLabPcMoveIndex is
    // overwritten, and the mask keeps that index within 0 to 3. A move the creature already knows
    // is not detected here, so callers check with Mon_HasMove.
    std::int32_t slot = Mon_CountMoves(mon);
    if (slot >= 4) {
        slot = gLabPcMoveIndex & 3;
    }
    mon->moves[slot] = static_cast<std::uint8_t>(move);
    // The whole PP byte is replaced, so nothing of the forgotten move's count carries over.
    mon->pp[slot] = Move_GetPP(move);
}

} // extern "C"
