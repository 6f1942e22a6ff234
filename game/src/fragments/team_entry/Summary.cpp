// The creature summary in the lower part of the pick screen: name, level, species, types, stats,
// the four moves on the C buttons, the held item, the turning model with the hue picker, and for
// the grid and the party a small menu (enter, back, held item). Its answer is read by the opener.
//
//   1. items and geometry / 2. the calls / 3. input / 4. update / 5. drawing

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiDrawWords.h"
#include "../ui_library/UiLibraryHooks.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Shows one creature at a time and lets the player confirm it, go back, change its item or inspect
// a move. Summary_Show fills the panel; Summary_Update then runs the current state, steps the
// model and queues the window, and Summary_Draw paints from what Update left behind. openProgress
// drives the window and detailProgress the move detail. The item chooser is opened and polled here
// but neither updated nor drawn. When the state is CLOSED again, Summary_GetResult reports the
// cursor and the held item.
constexpr float kDetail = 12.0f;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueAccept = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCueMoveDetail = 145;
constexpr std::int32_t kCueMemberItem = 150;
constexpr std::uint8_t kNoMove = 0xFF;
constexpr std::int16_t kOriginX = 47;
constexpr std::int16_t kOriginY = 255;
// The view's clear colour of the overlay data, (2, 0, 0) as 5-5-5-1 with the alpha bit: black.
constexpr std::uint16_t kClearColour = static_cast<std::uint16_t>((2 >> 3) << 11 | 1);
// The index is the move slot: up, right, down, left are moves 0 to 3. The name and arrow tables in
// DrawContents use the same order and must change together with this one.
constexpr std::uint16_t kCButtons[4] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_DOWN, PAD_BUTTON_C_LEFT};

// ---- 1. Items and geometry -------------------------------------------------------------------------------

bool ItemAllowed(const MonSummaryPanel* p) {
    // Holding nothing is allowed. Any other item needs a held-item class and a clear bit in
    // itemSet, which Summary_Show fills with the taken items and those marked for the species.
    const std::int32_t item = p->heldItem;
    return item == 0 ||
           (UiLib_GetHeldItemClass(item) != UI_ITEM_CLASS_NONE && UiLib_TestBit(p->itemSet, static_cast<std::uint32_t>(item)) == 0);
}

// Not allowed, outside the party member's own view: the confirm line cannot be taken.
bool ConfirmBlocked(const MonSummaryPanel* p) {
    // Used to grey the confirm line and the item's name. Summary_Show makes the same test when it
    // places the cursor.
    return p->kind != SUMMARY_KIND_MEMBER && !ItemAllowed(p);
}

std::int32_t LastLine(const MonSummaryPanel* p) {
    return p->kind == SUMMARY_KIND_MEMBER ? 1 : p->itemChooser != nullptr ? 2 : 1;
}

const MonRecord* Mon(const MonSummaryPanel* p) {
    return p->creature != nullptr ? &p->creature->monster : nullptr;
}

// Any slot outside 0 to 3 answers false, so kNoMove can be passed in without a separate test.
bool HasMove(const MonSummaryPanel* p, std::int32_t k) {
    const MonRecord* m = Mon(p);
    return m != nullptr && k >= 0 && k < 4 && m->moves[k] != 0;
}

// A controller number above 3 gives null, which the input code treats as no buttons.
const PadState* Pad(const MonSummaryPanel* p) {
    return p->controller <= 3 ? PadStatePtrs[p->controller] : nullptr;
}

UiRect At(const MonSummaryPanel* p, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return UiRect{static_cast<std::int16_t>(p->originX + x), static_cast<std::int16_t>(p->originY + y),
                  static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)};
}

float OpenEase(const MonSummaryPanel* p) {
    return UiLib_Ease(8, std::clamp(p->openProgress, 0.0f, 1.0f));
}

UiRect WindowRect(const MonSummaryPanel* p) {
    const UiRect open = At(p, 0, 0, 548, 199);
    // A confirmed panel shrinks into the target rectangle and any other closing returns to the
    // source. The cursor decides, so it must be set by the time closing starts.
    const bool confirmed = p->state == SUMMARY_CLOSING && p->cursor == 0;
    const UiRect far = confirmed ? p->target : p->source;
    UiRect r{};
    UiLib_LerpWindowRect(&r, &far, &open, OpenEase(p));
    return r;
}

float DetailEase(const MonSummaryPanel* p) {
    return UiLib_Ease(10, std::clamp(p->detailProgress / kDetail, 0.0f, 1.0f));
}

bool InDetail(const MonSummaryPanel* p) {
    return p->state >= SUMMARY_DETAIL_OPENING && p->state <= SUMMARY_DETAIL_CLOSING;
}

// The model box grows about its centre to 73 x 73.
UiRect ModelBox(const MonSummaryPanel* p) {
    // The size follows the opening and the corner is worked out from the centre at 63.5, 73.5.
    // Fully open, the corner is 27, 37; at an ease of 0.5 the side is 36 and the corner 45, 55.
    const auto side = static_cast<std::int32_t>(73.0f * OpenEase(p));
    const float centreX = 27.0f + 36.5f, centreY = 37.0f + 36.5f;
    return At(p, static_cast<std::int32_t>(centreX - side / 2.0f), static_cast<std::int32_t>(centreY - side / 2.0f), side,
              side);
}

// The menu box grows out of a point beside its title; the move detail pushes its bottom down.
UiRect MenuBox(const MonSummaryPanel* p) {
    const bool menu = p->kind == SUMMARY_KIND_GRID || p->kind == SUMMARY_KIND_MEMBER;
    // The starting point is the middle of the finished box: 401 + 73 = 474 across, and half of 146
    // or 49 down.
    const UiRect from = At(p, 474, menu ? 73 : 24, 0, 0);
    UiRect to = At(p, 401, 0, 147, menu ? 146 : 49);
    if (InDetail(p)) {
        // At full detail a 146-high menu box reaches 199, the height of the whole panel.
        to.height = static_cast<std::int16_t>(to.height + static_cast<std::int32_t>(53.0f * DetailEase(p)));
    }
    UiRect r{};
    UiLib_LerpWindowRect(&r, &from, &to, OpenEase(p));
    return r;
}

std::uint64_t Key(const MonSummaryPanel* p, std::int32_t n) {
    return reinterpret_cast<std::uintptr_t>(p) + static_cast<std::uint64_t>(n);
}

} // namespace

extern "C" {

// ---- 2. The calls --------------------------------------------------------------------------------------------

void Summary_Init(MonSummaryPanel* panel, ItemChooser* chooser, ModelView* view) {
    // The kind, creature and rectangles get their real values in Summary_Show. The chooser and the
    // view may both be null, and the code that uses them tests for that.
    panel->state = SUMMARY_CLOSED;
    panel->kind = SUMMARY_KIND_GRID;
    panel->creature = nullptr;
    panel->itemChooser = chooser;
    panel->modelView = view;
    panel->modelImage = nullptr;
    panel->originX = kOriginX;
    panel->originY = kOriginY;
    panel->cursorPhase = 0.0f;
    panel->openProgress = 1.0f;
    panel->detailProgress = 0.0f;
    panel->modelCountdown = 0;
    panel->selectedMove = kNoMove;
    if (view != nullptr) {
        // Flag bits 1 and 2 off; bit 8 (the request waits for the model and attaches it) on.
        view->viewFlags = static_cast<std::uint8_t>(view->viewFlags & ~0x06u);
        view->waitFlag = static_cast<std::uint8_t>(view->waitFlag | 0x01u);
        ModelView_SetClearColor(view, kClearColour);
    }
}

void Summary_Show(MonSummaryPanel* panel, int32_t controller, const UiPartySlot* entry, int32_t kind,
                  const uint32_t* takenItems, const UiRect* from, const UiRect* to, int32_t confirmCue) {
    panel->confirmCue = confirmCue;
    // A missing creature or species 0 shuts the panel at once, without a closing animation. A
    // chooser that is still open is closed first, as nothing would poll it afterwards.
    if (entry == nullptr || entry->monster.species == 0) {
        if (panel->state == SUMMARY_ITEMS && panel->itemChooser != nullptr) {
            ItemChooser_Close(panel->itemChooser);
        }
        panel->detailProgress = 0.0f;
        panel->creature = nullptr;
        panel->state = SUMMARY_CLOSED;
        panel->openProgress = 0.0f;
        return;
    }
    // A panel caught opening or closing turns to opening from its present size, and a closed one
    // starts at 0. In the remaining states the state is kept, so a new creature appears in the
    // open window.
    if (panel->state == SUMMARY_OPENING || panel->state == SUMMARY_CLOSING) {
        panel->state = SUMMARY_OPENING;
    } else if (panel->state == SUMMARY_CLOSED) {
        panel->state = SUMMARY_OPENING;
        panel->openProgress = 0.0f;
        panel->selectedMove = kNoMove;
    }
    panel->kind = static_cast<std::uint8_t>(kind);
    panel->controller = static_cast<std::uint8_t>(controller);
    if (from != nullptr) {
        panel->source = *from;
    }
    if (to != nullptr) {
        panel->target = *to;
    }
    if (takenItems != nullptr) {
        std::memcpy(panel->itemSet, takenItems, sizeof panel->itemSet);
    } else {
        std::memset(panel->itemSet, 0, sizeof panel->itemSet);
    }
    // The identity is compared as well, because the same slot may now hold another creature. For
    // an unchanged creature heldItem is kept, so an item picked in the chooser is not replaced by
    // the one in the record.
    if (entry != panel->creature || entry->identity != panel->identity) {
        panel->creature = entry;
        panel->identity = entry->identity;
        panel->changed = 1;
        panel->heldItem = entry->monster.heldItem;
        // Delays the model request to the second update from now. Clearing the image keeps the
        // previous creature's picture from being drawn in the meantime.
        panel->modelCountdown = 2;
        panel->modelImage = nullptr;
    }
    // This adds to itemSet, so it must follow the copy above and come before the ItemAllowed test
    // below.
    UiLib_MarkUnusableSpeciesItems(panel->itemSet, entry->monster.species);
    panel->cursor = 0;
    if (kind != SUMMARY_KIND_MEMBER && !ItemAllowed(panel)) {
        // With confirming blocked, the cursor starts on the held-item line, or on the back line if
        // there is no chooser.
        panel->cursor = panel->itemChooser != nullptr ? 2 : 1;
    }
}

// The cursor stays as it is, so it settles which way the window shrinks and what Summary_GetResult
// will report.
void Summary_Close(MonSummaryPanel* panel) {
    if (panel->state < SUMMARY_INPUT || panel->state > SUMMARY_DETAIL_CLOSING) {
        return;
    }
    if (panel->state == SUMMARY_ITEMS && panel->itemChooser != nullptr) {
        ItemChooser_Close(panel->itemChooser);
    }
    if (InDetail(panel)) {
        panel->detailProgress = 0.0f;
    }
    panel->state = SUMMARY_CLOSING;
    panel->openProgress = 1.0f;
}

// The panel borrows the slot it was given and does not copy it. This drops the pointer and leaves
// the state alone.
void Summary_Forget(MonSummaryPanel* panel) {
    panel->creature = nullptr;
}

// Answers 0 until the panel is closed, then 1 for confirm and 2 for back. The item comes from the
// panel and not from the creature's record, which is not written here; storing it is up to the
// opener.
int32_t Summary_GetResult(const MonSummaryPanel* panel, int32_t* item) {
    if (panel->state != SUMMARY_CLOSED) {
        return 0;
    }
    if (item != nullptr) {
        *item = panel->heldItem;
    }
    return panel->cursor + 1;
}

} // extern "C"

// ---- 3. Input --------------------------------------------------------------------------------------------------

namespace {

void StartClosing(MonSummaryPanel* p, std::int32_t cursor) {
    p->cursor = static_cast<std::uint8_t>(cursor);
    p->state = SUMMARY_CLOSING;
    p->openProgress = 1.0f;
}

void Hue(MonSummaryPanel* p) {
    // Input may already have started a closing, the chooser or a move detail in this same update,
    // so the state is tested again. While the model countdown runs there is no current model to
    // recolour.
    if (p->state != SUMMARY_INPUT || p->modelCountdown != 0 || Mon(p) == nullptr) {
        return;
    }
    if (Game::Ask(&GameApplication::Hue_StoreChoice, 0, Mon(p), Pad(p)) != 0 && p->modelView != nullptr &&
        p->modelView->object != nullptr) {
        // Showing the creature again starts its animation over; the new hue must not restart it.
        SceneObject* object = p->modelView->object;
        const std::int32_t time = object->animTime;
        const std::int32_t speed = object->animSpeed;
        ModelView_ShowCreature(p->modelView, Mon(p));
        object->animTime = time;
        object->animSpeed = speed;
        // Loads the model data kept in the shared team entry state again too, so that it is built
        // from the same record as the panel's view.
        Species_LoadModelData(gTeamEntryState.model, Mon(p)->species, Mon(p));
        p->changed = 1;
    }
}

// Which buttons count depends on the kind: PLAIN reads none of the menu buttons and VIEW only the
// C buttons. Neither can close itself from here, so their opener has to do it. The hue picker runs
// for every kind.
void Input(MonSummaryPanel* p) {
    Game::Tell(&GameApplication::Hue_BeginPicker);
    const PadState* pad = Pad(p);
    // The C buttons look at fresh presses alone, while A, B and the D-pad also accept repeats.
    const std::uint16_t pressed = pad != nullptr ? pad->pressed : 0;
    const std::uint16_t b = pad != nullptr ? static_cast<std::uint16_t>(pad->pressed | pad->repeated) : 0;
    const bool cOnly = p->kind == SUMMARY_KIND_VIEW;
    if (p->kind != SUMMARY_KIND_PLAIN) {
        if (!cOnly && (b & PAD_BUTTON_A) != 0) {
            // Leaving through the menu clears the chosen move, so its arrow stops blinking.
            p->selectedMove = kNoMove;
            if (p->cursor == 1) {
                Game::UiLib::PlayCue(kCueBack);
                StartClosing(p, 1);
            } else if (p->cursor == 2) {
                if (p->itemChooser != nullptr) {
                    // Not kept: nothing closes it after the panel has read its answer.
                    ItemChooser_Open(p->itemChooser, p->heldItem, p->itemSet, 0);
                }
                Game::UiLib::PlayCue(p->kind == SUMMARY_KIND_MEMBER ? kCueMemberItem : kCueAccept);
                p->state = SUMMARY_ITEMS;
            } else {
                Game::UiLib::PlayCue(p->confirmCue);
                StartClosing(p, 0);
            }
        } else if (!cOnly && (b & PAD_BUTTON_B) != 0) {
            Game::UiLib::PlayCue(kCueBack);
            StartClosing(p, 1);
        } else if (!cOnly && (b & PAD_BUTTON_D_UP) != 0) {
            if (p->cursor - 1 >= (ItemAllowed(p) ? 0 : 1)) {
                --p->cursor;
                Game::UiLib::PlayCue(kCueMove);
            }
        } else if (!cOnly && (b & PAD_BUTTON_D_DOWN) != 0) {
            if (p->cursor < LastLine(p)) {
                ++p->cursor;
                Game::UiLib::PlayCue(kCueMove);
            }
        } else if (!ItemAllowed(p) && p->cursor == 0) {
            p->cursor = 1;
        } else {
            for (std::int32_t k = 0; k < 4; ++k) {
                if ((pressed & kCButtons[k]) != 0) {
                    if (HasMove(p, k)) {
                        Game::UiLib::PlayCue(kCueMoveDetail);
                        p->selectedMove = static_cast<std::uint8_t>(k);
                        p->state = SUMMARY_DETAIL_OPENING;
                    } else {
                        Game::UiLib::PlayCue(kCueRefused);
                    }
                    break;
                }
            }
        }
    }
    Hue(p);
    // Opening a move detail was at most requested above, so the next update starts it from 0.
    p->detailProgress = 0.0f;
}

// A or B leaves the detail, and so does a selected slot without a move. Another C button switches
// the shown move in place; an empty slot or the move already shown is refused.
void DetailInput(MonSummaryPanel* p) {
    p->detailProgress = kDetail;
    const PadState* pad = Pad(p);
    const std::uint16_t pressed = pad != nullptr ? pad->pressed : 0;
    const bool aOrB = (pressed & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0;
    if (!HasMove(p, p->selectedMove) || aOrB) {
        Game::UiLib::PlayCue(kCueBack);
        p->state = SUMMARY_DETAIL_CLOSING;
        return;
    }
    for (std::int32_t k = 0; k < 4; ++k) {
        if ((pressed & kCButtons[k]) != 0) {
            if (HasMove(p, k) && k != p->selectedMove) {
                Game::UiLib::PlayCue(kCueAccept);
                p->selectedMove = static_cast<std::uint8_t>(k);
            } else {
                Game::UiLib::PlayCue(kCueRefused);
            }
            return;
        }
    }
}

void RunChooser(MonSummaryPanel* p) {
    if (p->itemChooser == nullptr) {
        p->state = SUMMARY_CLOSING;
        return;
    }
    // -1 means the player is still choosing and -2 that they backed out to the menu. Anything else
    // is an item, including 0 for none.
    const std::int32_t r = ItemChooser_GetResult(p->itemChooser);
    if (r == -1) {
        return;
    }
    if (r == -2) {
        p->state = SUMMARY_INPUT;
        return;
    }
    p->heldItem = static_cast<std::uint8_t>(r);
    StartClosing(p, 0);
    Game::UiLib::PlayCue(p->confirmCue);
}

void StepModel(MonSummaryPanel* p, float s) {
    // Counts 2, 1, 0 and asks for the creature once, on reaching 0. Later updates fail the first
    // test, so the request is not repeated.
    if (p->modelCountdown > 0 && --p->modelCountdown == 0 && p->modelView != nullptr && Mon(p) != nullptr) {
        ModelView_ShowCreature(p->modelView, Mon(p));
    }
    // The model is rendered only while the panel is fully open. During opening and closing the
    // last image, if there is one, is left in place.
    const bool shows = p->state == SUMMARY_INPUT || (p->state >= SUMMARY_ITEMS && p->state <= SUMMARY_DETAIL_CLOSING);
    if (!shows || p->modelCountdown != 0 || p->modelView == nullptr) {
        return;
    }
    if (SceneObject* object = p->modelView->object; object != nullptr) {
        // Ties the animation speed to the frame step, so slower frames advance it further: a step
        // of 1 gives 32768 and a step of 2 gives 65536.
        Obj_SetAnimSpeed(object, static_cast<std::int32_t>(s * 32768.0f));
    }
    p->modelImage = ModelView_Draw(p->modelView);
}

} // namespace

extern "C" {

// ---- 4. Update -------------------------------------------------------------------------------------------------------

void Summary_Update(MonSummaryPanel* panel, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    switch (panel->state) {
    case SUMMARY_CLOSED:
        // Dropping the creature makes the next Summary_Show treat its entry as new and read its
        // held item afresh. Cursor and heldItem survive, so the result can still be read.
        panel->creature = nullptr;
        break;
    case SUMMARY_INPUT:
        Input(panel);
        break;
    case SUMMARY_OPENING:
        panel->openProgress += s;
        if (panel->openProgress >= 1.0f) {
            panel->openProgress = 1.0f;
            panel->state = SUMMARY_INPUT;
            panel->selectedMove = kNoMove;
        }
        break;
    case SUMMARY_CLOSING:
        // A confirmed panel closes fifty times as fast: a step of 0.02 is already enough to finish
        // it in one update, where going back would take fifty.
        panel->openProgress -= panel->cursor == 0 ? s * 50.0f : s;
        if (panel->openProgress <= 0.0f) {
            panel->openProgress = 0.0f;
            panel->state = SUMMARY_CLOSED;
            panel->selectedMove = kNoMove;
        }
        break;
    case SUMMARY_ITEMS:
        RunChooser(panel);
        break;
    case SUMMARY_DETAIL_OPENING:
        panel->detailProgress += s;
        if (panel->detailProgress >= kDetail) {
            panel->detailProgress = kDetail;
            panel->state = SUMMARY_DETAIL;
        }
        break;
    case SUMMARY_DETAIL:
        DetailInput(panel);
        break;
    case SUMMARY_DETAIL_CLOSING:
        panel->detailProgress -= s;
        if (panel->detailProgress <= 0.0f) {
            panel->detailProgress = 0.0f;
            panel->state = SUMMARY_INPUT;
        }
        break;
    default:
        break;
    }
    // Runs after the state has been advanced, so a panel that has just opened can render its model
    // in the same update, and before Summary_Draw uses the image.
    StepModel(panel, s);
    panel->blink += s;
    // A panel that closed in this update queues nothing more, so Summary_Draw has no work for it.
    if (list == nullptr || panel->state == SUMMARY_CLOSED) {
        return;
    }
    const UiRect w = WindowRect(panel);
    UiLib_AddDirtyRect(list, Key(panel, 0), 1, w.x, w.y, w.width, w.height);
    panel->changed = 0;
}

} // extern "C"

// ---- 5. Drawing -----------------------------------------------------------------------------------------------------------

namespace {

const char* Text(std::int32_t group, std::int32_t index) {
    const char* text = Message_Get(group, index);
    return text != nullptr ? text : "";
}

void Colour(const UiColor* c) {
    Game::UiLib::TextColor(c != nullptr ? c->r : 255, c != nullptr ? c->g : 255, c != nullptr ? c->b : 255, 255);
}

void DrawImage(std::int32_t index, std::int32_t x, std::int32_t y, std::uint8_t level = 255) {
    Game::UiLib::DrawTintedImage(Image_Get(51, index), x, y, level, level, level, 1.0f);
}

void DrawContents(MonSummaryPanel* p, const MonRecord& m) {
    const std::int32_t ox = p->originX, oy = p->originY;
    const bool choosing = p->state == SUMMARY_ITEMS;
    UiLib_DrawBorderBox(ox + 149, oy + 116, 64, 64, 0);
    if (p->itemChooser != nullptr) {
        UiLib_DrawBorderBox(ox + 402, oy + 139, 137, 51, 0);
    }
    UiLib_DrawBorderBox(ox + 102, oy + 36, 152, 75, 0);
    UiLib_DrawBorderBox(ox + 259, oy + 32, 131, 108, 0);
    UiLib_DrawBorderBoxHorizontal(ox + 6, oy + 10, 533, 32);
    char line[64];
    Game::UiLib::TextBegin();
    // The moves as a diamond matching the C buttons.
    struct Place {
        std::int16_t x, y, align;
    };
    // Position and alignment of each name around the C buttons, in slot order.
    constexpr Place kMoves[4] = {{169, 116, 2}, {244, 140, 0}, {220, 164, 0}, {145, 140, 2}};
    Game::UiLib::TextFont(4, 1);
    for (std::int32_t k = 0; k < 4; ++k) {
        if (m.moves[k] == 0) {
            continue;
        }
        const std::int32_t type = Move_GetType(m.moves[k]);
        Colour(UiLib_GetTypeColor(type));
        const char* name = Move_GetName(m.moves[k]);
        Game::UiLib::TextPrint(ox + kMoves[k].x, oy + kMoves[k].y, kMoves[k].align, name != nullptr ? name : "");
    }
    // The record's name field is copied whole and ended here, so a name that fills it without a
    // terminator is still printed correctly.
    char nickname[sizeof m.nickname + 1];
    std::memcpy(nickname, m.nickname, sizeof m.nickname);
    nickname[sizeof m.nickname] = '\0';
    Game::UiLib::TextColor(255, 255, 255, 255);
    Game::UiLib::TextFont(8, 1);
    std::snprintf(line, sizeof line, "%s%s", nickname, UiLib_GetGenderMark(&m));
    Game::UiLib::TextPrint(ox + 14, oy + 14, 0, line);
    Game::UiLib::TextFont(4, 1);
    Game::UiLib::TextPrint(ox + 137, oy + 18, 0, Text(13, 21));
    Game::UiLib::TextFont(8, 1);
    std::snprintf(line, sizeof line, "%d", m.level);
    Game::UiLib::TextPrint(ox + 152, oy + 14, 0, line);
    Game::UiLib::TextFont(4, 1);
    // While the item chooser is up, the species line and the stats are left out; name, level, HP,
    // moves and types stay.
    if (!choosing) {
        std::snprintf(line, sizeof line, "%s%03d", Text(13, 17), Species_GetDexNumber(m.species));
        Game::UiLib::TextPrint(ox + 226, oy + 18, 0, line);
        Game::UiLib::TextPrint(ox + 314, oy + 18, 0, Species_GetNameOrDefault(m.species));
    }
    std::snprintf(line, sizeof line, "%s%s", Text(13, 2), Text(13, 28));
    Game::UiLib::TextPrint(ox + 110, oy + 44, 0, line);
    Game::UiLib::TextFont(8, 1);
    std::snprintf(line, sizeof line, "%d", m.maxHp);
    Game::UiLib::TextPrint(ox + 152, oy + 40, 0, line);
    if (!choosing) {
        constexpr std::int32_t kLabels[5] = {3, 4, 6, 7, 5};
        // The two tables are read in step, and the order on screen differs from the record's:
        // stats[2] is printed last, with label 5.
        constexpr std::int32_t kStats[5] = {0, 1, 3, 4, 2};
        Game::UiLib::TextFont(4, 1);
        for (std::int32_t k = 0; k < 5; ++k) {
            Game::UiLib::TextPrint(ox + 267, oy + 40 + 19 * k, 0, Text(13, kLabels[k]));
            std::snprintf(line, sizeof line, "%d", m.stats[kStats[k]]);
            Game::UiLib::TextPrint(ox + 382, oy + 40 + 19 * k, 2, line);
        }
    }
    Game::UiLib::TextFont(4, 1);
    if (p->itemChooser != nullptr) {
        Game::UiLib::TextPrint(ox + 473, oy + 147, 1, Text(13, 8));
        if (ConfirmBlocked(p)) {
            Game::UiLib::TextColor(128, 128, 128, 255);
        }
        // Item names are stored from index 0, so item 1 reads entry 0. The panel's own heldItem is
        // shown, which may differ from the one in the record.
        Game::UiLib::TextPrint(ox + 472, oy + 165, 1, p->heldItem != 0 ? Text(8, p->heldItem - 1) : "");
        Game::UiLib::TextColor(255, 255, 255, 255);
    }
    const std::int32_t t1 = Species_GetType1(m.species), t2 = Species_GetType2(m.species);
    std::snprintf(line, sizeof line, "%s%s", Text(13, 18), Text(13, 22));
    Game::UiLib::TextPrint(ox + 110, oy + 68, 0, line);
    Colour(UiLib_GetTypeColor(t1));
    // The type name starts where its label ends. The label is measured in font 4, 1, the font that
    // is set at this point, so the two must stay the same.
    Game::UiLib::TextPrint(ox + 110 + Game::UiLib::TextMeasure(4, 1, line), oy + 68, 0, Type_GetName(t1));
    // A creature with a single type has the same value in both fields, and the second line is
    // skipped.
    if (t2 != t1) {
        std::snprintf(line, sizeof line, "%s%s", Text(13, 19), Text(13, 22));
        Game::UiLib::TextColor(255, 255, 255, 255);
        Game::UiLib::TextPrint(ox + 110, oy + 87, 0, line);
        Colour(UiLib_GetTypeColor(t2));
        Game::UiLib::TextPrint(ox + 110 + Game::UiLib::TextMeasure(4, 1, line), oy + 87, 0, Type_GetName(t2));
    }
    Game::UiLib::TextEnd();
    // The C-button arrows; the selected move's blinks grey.
    constexpr std::int32_t kArrows[4] = {6, 5, 3, 4};
    constexpr std::int16_t kArrowAt[4][2] = {{24, 0}, {48, 24}, {24, 48}, {0, 24}};
    for (std::int32_t k = 0; k < 4; ++k) {
        // The blink counter runs in cycles of 32: at 40 the remainder is 8 and the arrow is
        // bright, at 50 it is 18 and the arrow is grey.
        const bool grey = k == p->selectedMove && static_cast<std::int32_t>(p->blink) % 32 > 16;
        DrawImage(kArrows[k], ox + 145 + kArrowAt[k][0], oy + 116 + kArrowAt[k][1], grey ? 128 : 255);
    }
}

void DrawMenu(MonSummaryPanel* p) {
    const std::int32_t ox = p->originX, oy = p->originY;
    // The hint line moves down by up to 28 pixels as the detail opens, from 112 to 140, while the
    // one at 166 keeps its place.
    const std::int32_t d = InDetail(p) ? static_cast<std::int32_t>(28.0f * DetailEase(p)) : 0;
    Game::UiLib::TextBegin();
    Game::UiLib::TextFont(4, 1);
    Game::UiLib::TextColor(255, 255, 255, 255);
    if (p->kind == SUMMARY_KIND_VIEW || p->kind == SUMMARY_KIND_PLAIN) {
        Game::UiLib::TextPrint(ox + 440, oy + 15, 0, Text(15, 7));
        Game::UiLib::TextEnd();
        DrawImage(2, ox + 415, oy + 11);
        return;
    }
    Game::UiLib::TextPrint(ox + 474, oy + 14, 1, Text(15, p->kind + 1));
    // Must agree with LastLine, which limits the cursor: three lines with a chooser outside the
    // member view, otherwise two.
    const std::int32_t lines = p->kind != SUMMARY_KIND_MEMBER && p->itemChooser != nullptr ? 3 : 2;
    for (std::int32_t i = 0; i < lines; ++i) {
        // The cursor's colour is tested first, so a selected line is yellow even if it is blocked.
        if (i == p->cursor) {
            Game::UiLib::TextColor(255, 255, 0, 255);
        } else if (i == 0 && ConfirmBlocked(p)) {
            Game::UiLib::TextColor(128, 128, 128, 255);
        } else {
            Game::UiLib::TextColor(255, 255, 255, 255);
        }
        Game::UiLib::TextPrint(ox + 470, oy + 38 + 21 * i, 0, Text(15, 4 + i));
    }
    Game::UiLib::TextColor(255, 255, 255, 255);
    Game::UiLib::TextPrint(ox + 440, oy + 112 + d, 0, Text(15, 7));
    Game::UiLib::TextPrint(ox + 440, oy + 166, 0, Text(15, 8));
    Game::UiLib::TextEnd();
    UiLib_DrawBouncingCursor(ox + 420, oy + 38 + 21 * p->cursor, &p->cursorPhase);
    DrawImage(2, ox + 415, oy + 108 + d);
    DrawImage(1, ox + 415, oy + 162);
}

} // namespace

extern "C" {

void Summary_Draw(MonSummaryPanel* panel, UiDirtyRectList* list) {
    if (panel->state == SUMMARY_CLOSED || UiLib_IsDirty(list, Key(panel, 0)) == 0) {
        return;
    }
    const UiRect w = WindowRect(panel);
    UiLib_DrawWindow(w.x, w.y, w.width, w.height, std::clamp(panel->openProgress, 0.0f, 1.0f));
    const MonRecord* m = Mon(panel);
    // Until the opening reaches 0.9 the window is drawn empty. The species range keeps the name,
    // type and number lookups to 1 to 251. Returning here comes before the scissor is set, so
    // nothing has to be reset.
    if (panel->openProgress < 0.9f || m == nullptr || m->species < 1 || m->species > 251) {
        return;
    }
    Gfx_SetScissor(&gDlCursor, w.x + 8, w.y + 8, std::max(w.width - 19, 0), std::max(w.height - 19, 0));
    DrawContents(panel, *m);
    const std::int32_t ox = panel->originX, oy = panel->originY;
    const UiRect model = ModelBox(panel);
    UiLib_DrawWindow(model.x, model.y, model.width, model.height, std::clamp(panel->openProgress, 0.0f, 1.0f));
    if (panel->modelImage != nullptr) {
        // The 56 x 56 view centred in the 73 x 73 model box.
        Gfx_DrawImage16(ox + 27 + 8, oy + 37 + 8, 56, 56, panel->modelImage, 56, 0);
    }
    Game::Tell(&GameApplication::Hue_DrawPicker, ox + 35, oy + 45, 54, 54, m);
    // Drawn after the contents and the model, so the menu box lies over the title bar.
    const UiRect menu = MenuBox(panel);
    UiLib_DrawWindow(menu.x, menu.y, menu.width, menu.height, std::clamp(panel->openProgress, 0.0f, 1.0f));
    DrawMenu(panel);
    if (InDetail(panel) && panel->selectedMove < 4) {
        const float e = DetailEase(panel);
        const auto dw = static_cast<std::int32_t>(302.0f * e);
        const auto dh = static_cast<std::int32_t>(135.0f * e);
        // Comes last to lie on top of everything else. It grows from its centre and ends flush
        // with the panel's right edge, 246 + 302 = 548. At an ease of 0.5 it is 151 by 67 at
        // offset 321, 34.
        UiLib_DrawMoveInfoWindow(ox + 246 + (302 - dw) / 2, oy + (135 - dh) / 2, dw, dh, m->moves[panel->selectedMove], e);
    }
    // Gives the full drawing area back to whatever is painted after the panel.
    UiLib_ResetScissor();
}

} // extern "C"
