// The registration road's menu: register a new team, view or delete the registered teams, or go
// back. It grows out of the window it was opened from, refuses registering with a notice while all
// ten team slots are used, and shrinks toward the next step's window.

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>

namespace {

// Drives one window through opening, input, an optional notice, closing and done.
// RegisterMenu_Open records where the window grows from, Update advances one timer or reads the
// pad, and Draw turns that timer into the window's size and its contents' opacity. The cursor is
// both the selected line and the answer, and while closing it also picks the rectangle the window
// shrinks to. It must therefore be final before Close runs. RegisterMenu_GetResult answers 0 until
// the closing has ended.
constexpr float kOpen = 16.0f;
constexpr std::int32_t kMessages = 15;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCueChosen = 163;
constexpr std::int32_t kOpenLayout = 2;
constexpr std::int32_t kBackLine = 3;
constexpr std::int32_t kTeamSlots = 10;

constexpr ChoicePopupLine kFullLine[1] = {{34, 2, 1, 0}};
constexpr ChoicePopupDef kFullNotice = {0, {}, 0, {}, 320, 240, 0, 0, 16, 19, 16, 19, 16, 24, 32, -1, 1, 2, 1, kMessages,
                                        kFullLine};

const char* Text(std::int32_t index) {
    const char* text = Message_Get(kMessages, index);
    return text != nullptr ? text : "";
}

// The INPUT state counts as fully open whatever the timer holds; the other states follow it from 0
// to 16.
float Progress(const RegisterMenu* m) {
    return m->state == REGISTER_MENU_INPUT ? 1.0f : std::clamp(m->timer / kOpen, 0.0f, 1.0f);
}

// Where the window shrinks to: the source menu's window for register and back, the team list's for
// view and delete; while opening, where it came from.
UiRect Far(const RegisterMenu* m) {
    // The notice state also takes the cursor's branch, but its timer is held at full, so the far
    // rectangle has no weight there.
    if (m->state == REGISTER_MENU_OPENING || m->state == REGISTER_MENU_INPUT) {
        return m->from;
    }
    return *UiLib_GetLayoutRect(m->cursor == 0 || m->cursor == kBackLine ? 0 : 1);
}

UiRect RectAt(const RegisterMenu* m, float t) {
    const UiRect far = Far(m);
    UiRect r{};
    // Doubling the progress finishes the size change at half time. At timer 8 the window is full
    // size, and the second half is left for fading in the contents.
    UiLib_LerpWindowRect(&r, &far, UiLib_GetLayoutRect(kOpenLayout), std::min(2.0f * t, 1.0f));
    return r;
}

// The state must change first, because Far, reached through RectAt, picks the end rectangle by
// state and cursor.
void Close(RegisterMenu* m) {
    m->state = REGISTER_MENU_CLOSING;
    const UiRect open = *UiLib_GetLayoutRect(kOpenLayout);
    const UiRect closed = RectAt(m, 0.0f);
    UiLib_UpdateWindowMotionFlags(&open, &closed);
}

void Input(RegisterMenu* m) {
    const PadState* pad = m->controller <= 3 ? PadStatePtrs[m->controller] : nullptr;
    const std::uint16_t b = pad != nullptr ? static_cast<std::uint16_t>(pad->pressed | pad->repeated) : 0;
    // Holding the timer at full makes a closing that starts in this call run its whole length.
    m->timer = kOpen;
    if ((b & PAD_BUTTON_A) != 0) {
        // Only the register line needs a free slot; viewing, deleting and going back work with all
        // ten in use. The count reads the owner, so it must be set before input runs.
        if (m->cursor == 0 && TeamEntry_CountRegisteredTeams(m->owner) >= kTeamSlots) {
            Game::UiLib::PlayCue(kCueRefused);
            m->state = REGISTER_MENU_NOTICE;
        } else {
            Game::UiLib::PlayCue(m->cursor == kBackLine ? kCueBack : kCueChosen);
            Close(m);
        }
    } else if ((b & PAD_BUTTON_B) != 0) {
        // B answers as if the back line had been chosen, so the cursor has to move there before
        // Close and RegisterMenu_GetResult look at it.
        m->cursor = kBackLine;
        Game::UiLib::PlayCue(kCueBack);
        Close(m);
    } else if ((b & PAD_BUTTON_D_DOWN) != 0) {
        if (m->cursor < kBackLine) {
            ++m->cursor;
            Game::UiLib::PlayCue(kCueMove);
        }
    } else if ((b & PAD_BUTTON_D_UP) != 0) {
        if (m->cursor > 0) {
            --m->cursor;
            Game::UiLib::PlayCue(kCueMove);
        }
    }
}

std::uint64_t Key(const RegisterMenu* m) {
    return reinterpret_cast<std::uintptr_t>(m);
}

} // namespace

extern "C" {

void RegisterMenu_Init(RegisterMenu* menu, TeamEntryState* owner, int32_t controller) {
    menu->owner = owner;
    menu->controller = static_cast<std::uint8_t>(controller);
    menu->state = REGISTER_MENU_CLOSED;
    menu->timer = 0.0f;
}

// A null rectangle keeps the one from an earlier call. Reopening in the middle of a closing keeps
// the timer, so the window turns round from its current size.
void RegisterMenu_Open(RegisterMenu* menu, const UiRect* from) {
    if (from != nullptr) {
        menu->from = *from;
    }
    if (menu->state == REGISTER_MENU_CLOSED || menu->state == REGISTER_MENU_DONE) {
        menu->timer = 0.0f;
    }
    // Set before RectAt is asked, so that the start rectangle is the one the window grows from and
    // not the one chosen by the old cursor.
    menu->state = REGISTER_MENU_OPENING;
    menu->cursor = 0;
    const UiRect closed = RectAt(menu, 0.0f);
    const UiRect open = *UiLib_GetLayoutRect(kOpenLayout);
    UiLib_UpdateWindowMotionFlags(&closed, &open);
}

void RegisterMenu_GetRect(const RegisterMenu* menu, UiRect* rect) {
    *rect = RectAt(menu, Progress(menu));
}

int32_t RegisterMenu_GetResult(const RegisterMenu* menu) {
    if (menu->state != REGISTER_MENU_DONE) {
        return 0;
    }
    return menu->cursor == kBackLine ? REGISTER_MENU_BACK : menu->cursor + 1;
}

void RegisterMenu_Update(RegisterMenu* menu, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    switch (menu->state) {
    case REGISTER_MENU_OPENING:
        menu->timer += s;
        if (menu->timer >= kOpen) {
            menu->timer = kOpen;
            menu->state = REGISTER_MENU_INPUT;
        }
        break;
    case REGISTER_MENU_INPUT:
        Input(menu);
        break;
    case REGISTER_MENU_NOTICE:
        menu->timer = kOpen;
        // Runs the popup on each update until it returns something other than 0. The cursor is
        // unchanged, so input resumes on the register line.
        if (Popup_Run(&menu->owner->popup, &kFullNotice, menu->controller, -1) != 0) {
            menu->state = REGISTER_MENU_INPUT;
        }
        break;
    case REGISTER_MENU_CLOSING:
        menu->timer -= s;
        if (menu->timer <= 0.0f) {
            menu->timer = 0.0f;
            menu->state = REGISTER_MENU_DONE;
        }
        break;
    default:
        menu->timer = 0.0f;
        break;
    }
    if (list == nullptr || menu->state == REGISTER_MENU_CLOSED) {
        return;
    }
    UiRect r{};
    RegisterMenu_GetRect(menu, &r);
    const bool moving = menu->state >= REGISTER_MENU_OPENING && menu->state <= REGISTER_MENU_CLOSING;
    UiLib_AddDirtyRect(list, Key(menu), moving ? 1 : 0, r.x, r.y, r.width, r.height);
}

void RegisterMenu_Draw(RegisterMenu* menu, UiDirtyRectList* list) {
    if (menu->state == REGISTER_MENU_CLOSED || UiLib_IsDirty(list, Key(menu)) == 0) {
        return;
    }
    const float t = Progress(menu);
    // The contents use the second half of the timer: at 12 of 16, t is 0.75 and a is 0.5, which
    // gives a title bar of 17 and a lower band of 61 pixels.
    const float a = t > 0.5f ? 2.0f * t - 1.0f : 0.0f;
    UiRect r{};
    RegisterMenu_GetRect(menu, &r);
    const std::int32_t x = r.x, y = r.y, w = r.width, h = r.height;
    UiLib_DrawWindow(x, y, w, h, 1.0f);
    // Early in the opening the window can be narrower than its margins, so the clip size is held
    // at 0 or more.
    Gfx_SetScissor(&gDlCursor, x + 8, y + 8, std::max(w - 19, 0), std::max(h - 19, 0));
    const std::int32_t title = static_cast<std::int32_t>(34.0f * a);
    const std::int32_t band = static_cast<std::int32_t>(122.0f * a);
    UiLib_DrawBorderBoxHorizontal(x + 7, y + 7, w - 17, title);
    Gfx_FillRectRgb(x + 7, y + h - band - 12, w - 17, band, 120, 160, 255);
    UiLib_DrawIcon(106, 185, 9, -1, a);
    const auto alpha = static_cast<std::uint8_t>(255.0f * a);
    Game::UiLib::TextBegin();
    Game::UiLib::TextFont(8, 1);
    Game::UiLib::TextLineHeight(28);
    Game::UiLib::TextColor(255, 255, 255, alpha);
    if (title > 3) {
        // The title line slides down from 34 pixels above its resting place as the contents fade
        // in.
        const std::int32_t ty = y + 14 - static_cast<std::int32_t>(34.0f * (1.0f - a));
        Game::UiLib::TextPrint(x + 20, ty, 0, Text(75));
        const EntryRecord* block = menu->owner != nullptr ? menu->owner->block : nullptr;
        Game::UiLib::TextPrint(x + w - 24, ty, 2, block != nullptr ? TeamEntry_GetRulesName(block) : "");
        Game::UiLib::TextPrint(x + 53, y + h - band, 0, Text(74));
    }
    Game::UiLib::TextFont(16, 1);
    for (std::int32_t i = 0; i < 4; ++i) {
        Game::UiLib::TextPrint(x + w - 323, y + 53 + 32 * i, 0, Text(70 + i));
    }
    Game::UiLib::TextEnd();
    // The cursor waits until the contents have practically finished fading in, so it does not
    // appear beside faint lines.
    if (a > 0.99f) {
        UiLib_DrawBouncingCursor(x + w - 363, y + 53 + 32 * menu->cursor, &menu->blink);
    }
    UiLib_ResetScissor();
}

} // extern "C"
