// The team entry's choice popup: a notice or a short menu laid out from a constant definition,
// unfolding from its centre line, answered with A, B and the d-pad of one controller.
//
//   1. layout / 2. asking and closing / 3. update / 4. drawing

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/core/Pads.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Lays out a popup from a constant definition and takes it through opening, open, closing,
// answered and closed. A caller repeats Popup_Run with the same definition until it gets a result,
// while Popup_Update moves the unfolding and reads the controller, and Popup_Draw paints what the
// dirty list marked. The answer is kept as the cursor until the popup has folded shut; Popup_Run
// then turns it into a result and hands it out once. The definition's address is what identifies
// the question, so definitions must outlive the popup.
constexpr float kOpen = 16.0f;
constexpr std::int32_t kUnfoldCurve = 10;
// The contents wait for nine tenths of the eased height, so text is not drawn into a frame still
// too low for it.
constexpr float kContentsFrom = 0.9f;
constexpr std::int32_t kCursorGap = 42;
constexpr std::int32_t kIconGroup = 283;
constexpr std::int32_t kCueMove = 1;

// The line's text, expanded with the number in slot 3 when there is one.
const char* LineText(const ChoicePopup* p, std::int32_t line, char* buffer, std::int32_t size) {
    // A negative number means there is no argument, and the stored message is returned as it is.
    // Otherwise the result points into buffer and lives only as long as buffer does. A missing
    // message gives an empty text either way.
    const ChoicePopupDef* d = p->def;
    const std::int32_t index = d->lines[line].message;
    if (p->number < 0) {
        const char* text = Message_Get(d->messageGroup, index);
        return text != nullptr ? text : "";
    }
    Message_SetArgNumber(3, p->number);
    if (Message_Expand(buffer, size, d->messageGroup, index) == nullptr) {
        buffer[0] = '\0';
    }
    return buffer;
}

void Layout(ChoicePopup* p, const ChoicePopupDef* d, std::int32_t number) {
    p->def = d;
    p->number = number;
    std::int32_t widest = 0;
    std::int32_t lines = 0;
    p->hasCursor = 0;
    for (std::int32_t i = 0; i < d->lineCount; ++i) {
        char buffer[256];
        const char* text = LineText(p, i, buffer, sizeof buffer);
        // The spacing + 2 must match the one Popup_Draw sets, or the measured width would not fit
        // the drawn text.
        widest = std::max(widest, Game::UiLib::TextMeasure(d->font, d->spacing + 2, text));
        lines += std::max<std::int32_t>(1, Text_CountLines(text));
        // Lines that share one result form a notice with nothing to choose. Results 1 and -1 on
        // neighbouring lines make it a menu with a cursor.
        if (i > 0 && d->lines[i].result != d->lines[i - 1].result) {
            p->hasCursor = 1;
        }
    }
    const std::int32_t w = d->marginLeft + widest + d->marginRight;
    const std::int32_t h = d->textHeight + d->marginTop + d->marginBottom + d->linePitch * (std::max(lines, 1) - 1);
    // Zero centres the box on the anchor, a negative value starts it there and a positive one ends
    // it there. An anchor of 320 and a width of 200 give x as 220, 320 or 120.
    const std::int32_t x = d->alignX == 0 ? d->anchorX - w / 2 : d->alignX < 0 ? d->anchorX : d->anchorX - w;
    const std::int32_t y = d->alignY == 0 ? d->anchorY - h / 2 : d->alignY < 0 ? d->anchorY : d->anchorY - h;
    p->x = static_cast<std::int16_t>(x);
    p->y = static_cast<std::int16_t>(y);
    p->width = static_cast<std::int16_t>(w);
    p->height = static_cast<std::int16_t>(h);
}

float Unfolded(const ChoicePopup* p) {
    return UiLib_Ease(kUnfoldCurve, p->progress / kOpen);
}

void Input(ChoicePopup* p) {
    // A controller number such as 255 makes a popup that no pad can answer; it stays up until
    // Popup_Close.
    if (p->controller > 3 || PadStatePtrs[p->controller] == nullptr) {
        return;
    }
    const std::uint16_t buttons = PadStatePtrs[p->controller]->repeated;
    const ChoicePopupDef* d = p->def;
    // A is tested before B, so pressing both accepts. The cursor is left where it is, because it
    // is the answer that Popup_Run reads later.
    if ((buttons & PAD_BUTTON_A) != 0) {
        p->state = POPUP_CLOSING;
        if (p->cursor >= 0 && p->cursor < d->lineCount) {
            Game::UiLib::PlayCue(d->lines[p->cursor].cue);
        }
        return;
    }
    if ((buttons & PAD_BUTTON_B) != 0) {
        Game::UiLib::PlayCue(d->backCue);
        p->state = POPUP_CLOSING;
        // A cursor of -1 stands for backing out and makes Popup_Run return the definition's
        // backResult.
        p->cursor = -1;
        return;
    }
    if (p->hasCursor == 0 || d->lineCount <= 0) {
        return;
    }
    if ((buttons & PAD_BUTTON_D_UP) != 0) {
        // The cursor wraps at both ends: with three lines, up from 0 goes to 2 and down from 2
        // goes to 0.
        p->cursor = static_cast<std::int8_t>(p->cursor <= 0 ? d->lineCount - 1 : p->cursor - 1);
        Game::UiLib::PlayCue(kCueMove);
    } else if ((buttons & PAD_BUTTON_D_DOWN) != 0) {
        p->cursor = static_cast<std::int8_t>(p->cursor >= d->lineCount - 1 ? 0 : p->cursor + 1);
        Game::UiLib::PlayCue(kCueMove);
    }
}

} // namespace

extern "C" {

// ---- 2. Asking and closing ---------------------------------------------------------------------------

void Popup_Reset(ChoicePopup* popup) {
    popup->def = nullptr;
    popup->progress = 0.0f;
    popup->state = POPUP_CLOSED;
    popup->cursor = -1;
    popup->controller = 0;
}

// Returns the state from before the call. Only a different definition is laid out. A closed or
// answered popup starts folded, one caught while closing unfolds again from its present height,
// and one already open keeps its cursor and controller.
int32_t Popup_Open(ChoicePopup* popup, const ChoicePopupDef* def, int32_t controller, int32_t number) {
    const std::int32_t before = popup->state;
    if (popup->def != def) {
        Layout(popup, def, number);
    }
    if (popup->state == POPUP_CLOSED || popup->state == POPUP_ANSWERED) {
        popup->progress = 0.0f;
    }
    if (popup->state != POPUP_OPEN) {
        popup->state = POPUP_OPENING;
        popup->cursor = 0;
        popup->controller = static_cast<std::uint8_t>(controller);
    } else {
        popup->progress = kOpen;
    }
    return before;
}

int32_t Popup_Run(ChoicePopup* popup, const ChoicePopupDef* def, int32_t controller, int32_t number) {
    if (popup->def == def && def != nullptr) {
        if (popup->state == POPUP_ANSWERED) {
            // Moving to closed in the same call is what makes an answer come out only once.
            popup->state = POPUP_CLOSED;
            return popup->cursor >= 0 && popup->cursor < def->lineCount ? def->lines[popup->cursor].result
                                                                        : def->backResult;
        }
        // Falling through to Popup_Open here would turn the closing around and lose the answer.
        if (popup->state == POPUP_CLOSING) {
            return 0;
        }
    }
    Popup_Open(popup, def, controller, number);
    return 0;
}

void Popup_Close(ChoicePopup* popup) {
    // Dropping the cursor means a Popup_Run that still collects this popup gets the back result,
    // not a line's. The popup then folds shut through Popup_Update; a closed or answered one keeps
    // its state.
    popup->cursor = -1;
    if (popup->state == POPUP_OPEN) {
        popup->progress = kOpen;
    }
    if (popup->state >= POPUP_OPENING && popup->state <= POPUP_CLOSING) {
        popup->state = POPUP_CLOSING;
    }
}

// ---- 3. Update ------------------------------------------------------------------------------------------

void Popup_Update(ChoicePopup* popup, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    switch (popup->state) {
    case POPUP_OPENING:
        popup->progress += s;
        if (popup->progress >= kOpen) {
            popup->progress = kOpen;
            popup->state = POPUP_OPEN;
        }
        break;
    case POPUP_OPEN:
        Input(popup);
        // Progress stays full even when Input has just asked to close, so folding starts from full
        // height on the next update.
        popup->progress = kOpen;
        break;
    case POPUP_CLOSING:
        popup->progress -= s;
        if (popup->progress <= 0.0f) {
            popup->progress = 0.0f;
            popup->state = POPUP_ANSWERED;
        }
        break;
    case POPUP_ANSWERED:
        popup->progress = 0.0f;
        break;
    default:
        // A closed popup forgets its definition, so the next Popup_Open lays it out afresh even
        // when the definition is the same.
        popup->def = nullptr;
        popup->progress = 0.0f;
        break;
    }
    if (popup->def != nullptr && popup->state != POPUP_CLOSED && list != nullptr) {
        UiRect r;
        Popup_GetRect(popup, &r);
        // A moving popup and an open menu, with its bouncing cursor, ask for a redraw on each
        // update; a settled notice only registers its place.
        const bool moving = popup->state == POPUP_OPENING || popup->state == POPUP_CLOSING;
        const bool menu = popup->state == POPUP_OPEN && popup->hasCursor != 0;
        UiLib_AddDirtyRect(list, reinterpret_cast<std::uintptr_t>(popup), moving || menu ? 1 : 0, r.x, r.y, r.width,
                           r.height);
    }
}

void Popup_GetRect(const ChoicePopup* popup, UiRect* rect) {
    const float e = Unfolded(popup);
    // The height shrinks around the centre line: a height of 100 at half unfolding is 50, starting
    // 25 below y.
    const float h = static_cast<float>(popup->height) * e;
    UiLib_SetRect(rect, popup->x, static_cast<std::int32_t>(popup->y + (popup->height - h) * 0.5f), popup->width,
                  static_cast<std::int32_t>(h));
}

// ---- 4. Drawing ---------------------------------------------------------------------------------------------

void Popup_Draw(ChoicePopup* popup, UiDirtyRectList* list) {
    const ChoicePopupDef* d = popup->def;
    // The key is the popup's address, the same one Popup_Update registered.
    if (d == nullptr || popup->state == POPUP_CLOSED ||
        UiLib_IsDirty(list, reinterpret_cast<std::uintptr_t>(popup)) == 0) {
        return;
    }
    const float e = Unfolded(popup);
    UiRect r;
    Popup_GetRect(popup, &r);
    UiLib_DrawWindowFrame(r.x, r.y, r.width, r.height);
    UiLib_DrawWindowPanel(r.x + 8, r.y + 8, r.width - 19, r.height - 19, UiLib_GetIndexColor(d->colour), 1.0f - e);
    if (e < kContentsFrom) {
        return;
    }
    // The scissor is set only after the early returns, so each path that sets it also reaches the
    // reset at the end.
    UiLib_SetWindowScissor(&r);
    Game::UiLib::TextBegin();
    Game::UiLib::TextFont(d->font, d->spacing + 2);
    Game::UiLib::TextLineHeight(d->linePitch);
    const std::int32_t left = r.x + d->marginLeft;
    for (std::int32_t i = 0; i < d->lineCount; ++i) {
        char buffer[256];
        const char* text = LineText(popup, i, buffer, sizeof buffer);
        if (popup->hasCursor != 0 && i == popup->cursor) {
            Game::UiLib::TextColor(255, 255, 0, 255);
        } else {
            Game::UiLib::TextColor(255, 255, 255, 255);
        }
        const std::int32_t y = r.y + d->marginTop + d->linePitch * i;
        const std::int32_t align = d->lines[i].align;
        // Alignment 0 starts at the left margin; other values are placed from the middle of the
        // box.
        Game::UiLib::TextPrint(align == 0 ? left : r.x + r.width / 2, y, align, text);
    }
    Game::UiLib::TextEnd();
    if (popup->hasCursor != 0 && popup->cursor >= 0 && popup->cursor < d->lineCount) {
        UiLib_DrawBouncingCursor(left - kCursorGap, r.y + d->marginTop + d->linePitch * popup->cursor,
                                 &popup->cursorPhase);
    }
    if (d->icon != 0) {
        if (const ImageRecord* icon = Image_Get(kIconGroup, 0); icon != nullptr) {
            Image_Draw(r.x + 17, r.y + r.height / 2 - Image_GetHeight(icon), icon, 0, 0);
        }
    }
    UiLib_ResetScissor();
}

} // extern "C"
