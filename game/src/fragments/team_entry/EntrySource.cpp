// The source menu: where a player's team comes from, on seven positions (the cartridges of the four
// controller ports, the registered teams, the registration road and the rental creatures), with a
// d-pad that follows the layout's neighbours and else the nearest position in the pressed
// direction, notices for cartridges that cannot be used, and a title bar and contents window that
// grow from and go back to the windows of the steps around it.
//
//   1. positions and notices / 2. statuses and cursor / 3. opening and closing / 4. update /
//   5. rectangles / 6. drawing

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/cartlink/CartlinkData.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/graphics/Messages.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
// Entries 0 and 1 are the two colours of the title box and entry 2 that of its corner bracket.
// They are read only while registerForm is set; otherwise the title uses the player's colours.
UiColor gEntrySourceRegisterColours[3];
}

namespace {

// Upper end of progress. Opening adds the frame step until it reaches this value and closing
// subtracts it down to 0, so the rectangles and fades can all be derived from progress alone.
constexpr float kOpen = 16.0f;
constexpr float kPi = 3.14159265f;
constexpr std::int32_t kMessages = 15;
constexpr std::int32_t kPortIconNone = 7;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCueChosen = 143;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueOpen = 165;
constexpr std::int32_t kPartyStripLayout = 3;

// ---- 1. Positions and notices ------------------------------------------------------------------------

struct Position {
    // The coordinates are absolute screen positions, not offsets in the window. Icon is -1 for the
    // ports, whose icon comes from portIcon instead. The label point also serves as the position's
    // place in the nearest-position search of EntrySource_Move.
    std::int16_t iconX, iconY, icon, labelX, labelY;
    // -1 means no neighbour. The order has to match kAngles and kDirections, because one direction
    // index is used for all three.
    std::int16_t next[4]; // up, right, down, left
};
// Rows are indexed by position, ports first. Links need not be mutual: down from 1 and from 2 both
// lead to 5, while up from 5 leads to 1.
constexpr Position kPositions[ENTRY_SOURCE_POSITIONS] = {
    {104, 193, -1, 134, 265, {-1, 1, 4, -1}}, {228, 193, -1, 258, 265, {-1, 2, 5, 0}},
    {352, 193, -1, 382, 265, {-1, 3, 5, 1}},  {476, 193, -1, 506, 265, {-1, -1, 6, 2}},
    {126, 322, 9, 164, 385, {0, 5, -1, -1}},  {276, 322, 9, 314, 385, {1, 6, -1, 4}},
    {423, 320, 8, 471, 385, {2, -1, -1, 5}},
};
// The pressed direction's screen angle.
constexpr float kAngles[4] = {-kPi / 2.0f, 0.0f, kPi / 2.0f, kPi};
constexpr std::uint16_t kDirections[4] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT};

constexpr ChoicePopupLine kNothingLine[1] = {{96, 2, -1, 0}};
constexpr ChoicePopupLine kUnusableLine[1] = {{57, 2, -1, 0}};
constexpr ChoicePopupLine kNoSaveLine[1] = {{58, 2, -1, 0}};

// The notices differ only in the line array passed in; placement and all other settings are
// shared, so a change here affects all three.
constexpr ChoicePopupDef Notice(const ChoicePopupLine* line) {
    return ChoicePopupDef{0, {}, 0, {}, 320, 240, 0, 0, 16, 19, 16, 19, 16, 24, 32, -1, -1, 2, 1, kMessages, line};
}

// A status outside this list still counts as occupied, since only kPortEmpty disables a port. The
// cursor can rest on such a port, but A does nothing there.
enum : std::uint8_t {
    kPortReady = 0,
    kPortEmpty = 2,
    kPortUnusable = 3,
    kPortNoSave = 6,
};

// The cursor value -1, used for backing out, is not a port, so this test also guards the
// portStatus lookups against a negative index.
bool IsPort(std::int32_t position) {
    return position >= 0 && position <= 3;
}

// ---- 2. Statuses and cursor ----------------------------------------------------------------------------

void ReadPorts(EntrySourceMenu* m) {
    for (std::int32_t port = 0; port < 4; ++port) {
        const std::int32_t status = UiLib_CheckCartridge(port, UI_CART_CHECK_READABLE);
        m->portStatus[port] = static_cast<std::uint8_t>(status);
        // Name, ID and icon are cleared before the status is looked at, so a cartridge that was
        // removed or swapped leaves nothing behind from the previous read.
        std::memset(m->names[port], 0, sizeof m->names[port]);
        m->trainerIds[port] = -1;
        m->portIcon[port] = kPortIconNone;
        if (status == kPortReady) {
            std::uint8_t card[16] = {};
            Cartlink_GetTrainerCard(port, card);
            std::memcpy(&m->trainerIds[port], card, sizeof m->trainerIds[port]);
            // One byte fewer than the field is copied, which keeps the zero from the memset above
            // as the terminator.
            std::memcpy(m->names[port], card + 2, sizeof m->names[port] - 1);
            m->portIcon[port] = UiLib_GetCartridgeGame(port);
        } else if (status == kPortNoSave) {
            // Without a save there is no trainer card to read, but the cartridge still shows its
            // game's icon.
            m->portIcon[port] = UiLib_GetCartridgeGame(port);
        }
    }
}

// Has to agree with EntrySource_IsEnabled: selectable is 1 exactly when at least one position is
// enabled. A single unusable cartridge is enough, so the player can move to it and be told what is
// wrong with it. Reads portStatus and registerForm, so both must be set first.
void ComputeSelectable(EntrySourceMenu* m) {
    bool any = (m->registeredOffered != 0 && m->registerForm == 0) || m->rentalOffered != 0;
    for (const std::uint8_t status : m->portStatus) {
        any = any || status != kPortEmpty;
    }
    m->selectable = any ? 1 : 0;
}

// Wraps an angle into the range above -pi up to pi, so that differences across the left direction
// come out small. A target at -3.0 compared with left (pi) gives -6.14, which wraps to about 0.14.
float Angle(float a) {
    while (a > kPi) {
        a -= 2.0f * kPi;
    }
    while (a <= -kPi) {
        a += 2.0f * kPi;
    }
    return a;
}

// ---- 5. Rectangles ------------------------------------------------------------------------------------------

UiRect Rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    UiRect r;
    UiLib_SetRect(&r, x, y, w, h);
    return r;
}

UiRect Layout(std::int32_t n) {
    const UiRect* r = UiLib_GetLayoutRect(n);
    // A layout number without a rectangle yields an empty one at the origin, so callers need no
    // null check.
    return r != nullptr ? *r : Rect(0, 0, 0, 0);
}

bool Leaving(const EntrySourceMenu* m) {
    // DONE counts as leaving too, so the contents window keeps its closing target in the frames
    // after the animation instead of jumping back to openFrom.
    return m->state == SOURCE_MENU_CLOSING || m->state == SOURCE_MENU_DONE;
}

// Whether the title bar slides across the screen (else it grows from and into the party panel).
bool TitleSlides(const EntrySourceMenu* m) {
    if (m->state == SOURCE_MENU_OPENING && m->firstOpen == 0) {
        return false;
    }
    if (!Leaving(m)) {
        return true;
    }
    // Backing out and the two registration positions slide the title away; a port or the rental
    // position makes it change height in place.
    return m->cursor == -1 || m->cursor == TEAM_SOURCE_REGISTERED || m->cursor == TEAM_SOURCE_REGISTER;
}

float TitleFactor(const EntrySourceMenu* m, float progress) {
    if (TitleSlides(m)) {
        return UiLib_Ease(4, progress / kOpen);
    }
    // The growing title waits: it stays at its far shape up to progress 9 and uses the remaining 7
    // units to open. Progress 12.5 feeds (12.5 - 9) / 7 = 0.5 into the ease. When closing, it is
    // therefore back at its far shape before the contents window has finished.
    return progress <= 9.0f ? 0.0f : UiLib_Ease(10, (progress - 9.0f) / 7.0f);
}

UiRect TitleRect(const EntrySourceMenu* m, float progress) {
    const UiRect open = Rect(85, 91, 473, 61);
    UiRect far = Rect(85, 91, 473, 143);
    if (TitleSlides(m)) {
        // The bar enters from one full width left of the screen edge and leaves to the right at x
        // 640. The choice depends on state, which must already be CLOSING when the closing motion
        // is noted.
        far = Rect(m->state == SOURCE_MENU_CLOSING ? 640 : -473, 91, 473, 61);
    }
    UiRect r;
    UiLib_LerpWindowRect(&r, &far, &open, TitleFactor(m, progress));
    return r;
}

// The window's rectangle at progress 0. When opening it is the one the caller handed in; when
// leaving it depends on the chosen position, so the cursor must have its final value before
// closing starts.
UiRect ContentsFar(const EntrySourceMenu* m) {
    if (!Leaving(m)) {
        return m->openFrom;
    }
    switch (m->cursor) {
    case TEAM_SOURCE_REGISTERED:
        return Layout(1);
    case TEAM_SOURCE_REGISTER:
        return Layout(2);
    case -1:
        return m->registerForm != 0 ? Layout(2) : m->backOut;
    default:
        return Layout(kPartyStripLayout);
    }
}

UiRect ContentsRect(const EntrySourceMenu* m, float progress) {
    const UiRect open = Layout(0);
    const UiRect far = ContentsFar(m);
    UiRect r;
    UiLib_LerpWindowRect(&r, &far, &open, UiLib_Ease(2, progress / kOpen));
    return r;
}

// Both parts' moves, from their far places to the open ones or back.
void NoteMotion(const EntrySourceMenu* m, bool opening) {
    // Both ends are computed from the menu's current state and cursor, so callers set these first.
    // Swapping the arguments below gives the reverse motion.
    const UiRect farTitle = TitleRect(m, 0.0f), openTitle = TitleRect(m, kOpen);
    const UiRect farContents = ContentsRect(m, 0.0f), openContents = ContentsRect(m, kOpen);
    if (opening) {
        UiLib_UpdateWindowMotionFlags(&farTitle, &openTitle);
        UiLib_UpdateWindowMotionFlags(&farContents, &openContents);
    } else {
        UiLib_UpdateWindowMotionFlags(&openTitle, &farTitle);
        UiLib_UpdateWindowMotionFlags(&openContents, &farContents);
    }
}

// Closing from OPENING keeps the progress reached, so the windows turn round where they are: from
// 6 they need 6 units back, not 16. From CLOSED, progress starts at 0 and the next update goes
// straight to DONE. In NOTICE and DONE the call has no effect.
void StartClosing(EntrySourceMenu* m) {
    if (m->state == SOURCE_MENU_CLOSED) {
        m->progress = 0.0f;
    }
    if (m->state == SOURCE_MENU_CLOSED || m->state == SOURCE_MENU_OPENING || m->state == SOURCE_MENU_WAITING ||
        m->state == SOURCE_MENU_CLOSING) {
        m->state = SOURCE_MENU_CLOSING;
        NoteMotion(m, false);
    }
}

const ChoicePopupDef* NoticeFor(const EntrySourceMenu* m) {
    // Tested first because with nothing to select the cursor is -1 and says nothing about a port.
    if (m->selectable == 0) {
        return &gEntrySourceNoticeNothing;
    }
    if (IsPort(m->cursor) && m->portStatus[m->cursor] == kPortNoSave) {
        return &gEntrySourceNoticeNoSave;
    }
    return &gEntrySourceNoticeUnusable;
}

void Input(EntrySourceMenu* m) {
    Game::Tell(&GameApplication::Enh_ShowMemoryScreen, static_cast<std::int32_t>(m->controller));
    // With nothing to choose, the first waiting frame brings up the notice without any button
    // press. The cursor of -1 then steers the closing that follows and makes the result a
    // back-out.
    if (m->selectable == 0) {
        Game::UiLib::PlayCue(kCueRefused);
        m->state = SOURCE_MENU_NOTICE;
        m->cursor = -1;
        return;
    }
    // The controller is stored as an unsigned byte, so a -1 given to EntrySource_Open arrives here
    // as 255. Anything above 3 has no pad and reads as no buttons pressed.
    const PadState* pad = m->controller <= 3 ? PadStatePtrs[m->controller] : nullptr;
    const std::uint16_t pressed = pad != nullptr ? pad->pressed : 0;
    const std::uint16_t repeated = pad != nullptr ? pad->repeated : 0;
    if (m->cursor < 0) {
        m->cursor = 0;
        EntrySource_MakeCursorValid(m);
    } else {
        // Only the first held direction counts, in the order up, right, down, left: up and right
        // together move up. The cue plays only if the cursor really moved.
        for (std::int32_t d = 0; d < 4; ++d) {
            if ((repeated & kDirections[d]) != 0) {
                const std::int32_t to = EntrySource_Move(m, d);
                if (to != m->cursor) {
                    m->cursor = to;
                    Game::UiLib::PlayCue(kCueMove);
                }
                break;
            }
        }
    }
    // A is tested before B, so pressing both chooses. An unusable cartridge or one without a save
    // opens its notice and leaves the cursor alone, so the player returns to the same port.
    if ((pressed & PAD_BUTTON_A) != 0) {
        if (IsPort(m->cursor) && (m->portStatus[m->cursor] == kPortUnusable || m->portStatus[m->cursor] == kPortNoSave)) {
            m->state = SOURCE_MENU_NOTICE;
        } else if (!IsPort(m->cursor) || m->portStatus[m->cursor] == kPortReady) {
            Game::UiLib::PlayCue(kCueChosen);
            StartClosing(m);
        }
    } else if ((repeated & PAD_BUTTON_B) != 0) {
        // Set before StartClosing, which derives the far rectangles from the cursor.
        m->cursor = -1;
        StartClosing(m);
        Game::UiLib::PlayCue(kCueBack);
    }
}

std::uintptr_t TitleKey(const EntrySourceMenu* m) {
    return reinterpret_cast<std::uintptr_t>(m);
}

// The title and contents need separate keys in the dirty list. The address one byte into the menu
// is still inside it, so it cannot be another menu's title key. Update and Draw must use the same
// pair.
std::uintptr_t ContentsKey(const EntrySourceMenu* m) {
    return reinterpret_cast<std::uintptr_t>(m) + 1;
}

const char* Text(std::int32_t group, std::int32_t index) {
    return Game::UiLib::MessageText(group, index);
}

} // namespace

extern "C" {

const ChoicePopupDef gEntrySourceNoticeNothing = Notice(kNothingLine);
const ChoicePopupDef gEntrySourceNoticeUnusable = Notice(kUnusableLine);
const ChoicePopupDef gEntrySourceNoticeNoSave = Notice(kNoSaveLine);

// Enabled means the cursor may rest here, not that the source can be used: a port with an unusable
// cartridge is enabled. The register form switches off both registration positions, and a position
// out of range gives 0.
int32_t EntrySource_IsEnabled(const EntrySourceMenu* menu, int32_t position) {
    if (IsPort(position)) {
        return menu->portStatus[position] != kPortEmpty ? 1 : 0;
    }
    if (position == TEAM_SOURCE_REGISTERED || position == TEAM_SOURCE_REGISTER) {
        return menu->registeredOffered != 0 && menu->registerForm == 0 ? 1 : 0;
    }
    return position == TEAM_SOURCE_RENTAL && menu->rentalOffered != 0 ? 1 : 0;
}

// Keeps an enabled cursor. Otherwise it takes the first ready port, then the first occupied one,
// then the registered teams, then the rental. With ports empty, unusable, ready, empty it picks
// port 2, not port 1.
void EntrySource_MakeCursorValid(EntrySourceMenu* menu) {
    if (menu->cursor >= 0 && menu->cursor < ENTRY_SOURCE_POSITIONS && EntrySource_IsEnabled(menu, menu->cursor) != 0) {
        return;
    }
    for (std::int32_t port = 0; port < 4; ++port) {
        if (menu->portStatus[port] == kPortReady) {
            menu->cursor = port;
            return;
        }
    }
    for (std::int32_t port = 0; port < 4; ++port) {
        if (menu->portStatus[port] != kPortEmpty) {
            menu->cursor = port;
            return;
        }
    }
    if (menu->registeredOffered != 0 && menu->registerForm == 0) {
        menu->cursor = TEAM_SOURCE_REGISTERED;
    } else if (menu->rentalOffered != 0) {
        menu->cursor = TEAM_SOURCE_RENTAL;
    } else {
        // Reached only when no position is enabled. Position 0 is then just a placeholder index,
        // because Input goes to the notice before using it.
        menu->cursor = 0;
    }
}

int32_t EntrySource_Move(const EntrySourceMenu* menu, int32_t direction) {
    const std::int32_t from = menu->cursor;
    if (from < 0 || from >= ENTRY_SOURCE_POSITIONS || direction < 0 || direction > 3) {
        return from;
    }
    // The layout's neighbours first, passing over what cannot be chosen.
    for (std::int32_t p = kPositions[from].next[direction]; p >= 0 && p != from;
         p = kPositions[p].next[direction]) {
        if (p == TEAM_SOURCE_RENTAL && menu->rentalOffered == 0) {
            break;
        }
        // Disabled neighbours are passed over along the same direction: with port 1 empty, right
        // from port 0 goes on to port 2.
        if (EntrySource_IsEnabled(menu, p) != 0) {
            return p;
        }
    }
    // Else the position nearest to the pressed direction, the closer one on a tie.
    std::int32_t best = -1;
    // The smallest difference in angle wins, and distance counts only if two angles agree within
    // 0.0001. Right from port 0 with ports 1 to 3 empty: position 5 lies about 34 degrees off and
    // position 6 about 20, so 6 is taken although 5 is closer. If the rental is not offered, 5 is
    // taken.
    float bestAngle = 0.0f, bestDistance = 0.0f;
    const float fx = kPositions[from].labelX, fy = kPositions[from].labelY;
    for (std::int32_t p = 0; p < ENTRY_SOURCE_POSITIONS; ++p) {
        if (p == from) {
            continue;
        }
        if (p == TEAM_SOURCE_RENTAL && menu->rentalOffered == 0) {
            break;
        }
        if (EntrySource_IsEnabled(menu, p) == 0) {
            continue;
        }
        const float dx = kPositions[p].labelX - fx, dy = kPositions[p].labelY - fy;
        const float angle = std::fabs(Angle(Angle(std::atan2(dy, dx)) - kAngles[direction]));
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (best < 0 || angle < bestAngle - 0.0001f ||
            (std::fabs(angle - bestAngle) < 0.0001f && distance < bestDistance)) {
            best = p;
            bestAngle = angle;
            bestDistance = distance;
        }
    }
    // A candidate 90 degrees or more off the pressed direction is refused. Left from port 0
    // therefore stays put, as every other label lies to its right.
    return best >= 0 && bestAngle < kPi / 2.0f ? best : from;
}

// ---- 3. Opening and closing --------------------------------------------------------------------------------

void EntrySource_Init(EntrySourceMenu* menu, int32_t registeredOffered, int32_t rentalOffered, uint8_t* windowColour,
                      const UiBackgroundImage* background) {
    // Brings the menu to CLOSED, from which EntrySource_Open can start it. The two offers are set
    // only here. The colour and background are kept as pointers, so they must outlive the menu,
    // and EntrySource_Update writes to the colour.
    Popup_Reset(&menu->popup);
    menu->state = SOURCE_MENU_CLOSED;
    menu->progress = 0.0f;
    menu->registerForm = 0;
    menu->registeredOffered = registeredOffered;
    menu->rentalOffered = rentalOffered;
    menu->windowColour = windowColour;
    menu->background = background;
    ReadPorts(menu);
    ComputeSelectable(menu);
    EntrySource_MakeCursorValid(menu);
}

void EntrySource_Open(EntrySourceMenu* menu, int32_t controller, int32_t cursor, int32_t playerByte, int32_t playerSlot,
                      int32_t firstOpen, const UiRect* openFrom, const UiRect* backOut, int32_t registerForm,
                      int32_t registeredCount) {
    menu->controller = static_cast<std::uint8_t>(controller);
    menu->playerByte = static_cast<std::uint8_t>(playerByte);
    menu->playerSlot = static_cast<std::uint8_t>(playerSlot);
    menu->firstOpen = firstOpen;
    // Both rectangles are copied and must not be null; the caller need not keep them.
    menu->openFrom = *openFrom;
    menu->backOut = *backOut;
    menu->registerForm = registerForm;
    menu->registeredCount = registeredCount;
    // The ports are read again because cartridges may have changed since Init. The order matters:
    // registerForm is set above, then the statuses, then selectable, and only then is the
    // requested cursor checked against them.
    ReadPorts(menu);
    ComputeSelectable(menu);
    menu->cursor = cursor;
    EntrySource_MakeCursorValid(menu);
    if (firstOpen != 0) {
        Game::UiLib::PlayCue(kCueOpen);
    }
    if (menu->state == SOURCE_MENU_CLOSED) {
        menu->progress = 0.0f;
    }
    // Opening during a close keeps the progress and turns the windows round. In WAITING, NOTICE or
    // DONE the fields above are refreshed but the state stays as it is.
    if (menu->state == SOURCE_MENU_CLOSED || menu->state == SOURCE_MENU_OPENING || menu->state == SOURCE_MENU_CLOSING) {
        menu->state = SOURCE_MENU_OPENING;
        NoteMotion(menu, true);
    }
}

void EntrySource_Close(EntrySourceMenu* menu) {
    StartClosing(menu);
}

// -2 means not finished yet, -1 backed out or nothing to choose, and anything else is the chosen
// position. The count starts at 0 on the frame that reaches DONE, so the result appears after
// three further updates.
int32_t EntrySource_GetResult(const EntrySourceMenu* menu) {
    if (menu->state != SOURCE_MENU_DONE || menu->framesClosed < 3) {
        return -2;
    }
    return menu->selectable != 0 ? menu->cursor : -1;
}

// ---- 4. Update -----------------------------------------------------------------------------------------------

void EntrySource_Update(EntrySourceMenu* menu, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    // Both flags describe this frame only and are raised again below when they apply.
    menu->noticeReturned = 0;
    menu->colourChanged = 0;
    if (menu->windowColour != nullptr) {
        auto* colour = reinterpret_cast<UiColor*>(menu->windowColour);
        // The caller's colour bytes move toward the player's colour in place, a step per update.
        // Any change marks the title dirty further down, even behind a notice.
        menu->colourChanged = UiLib_StepColorToward(colour, UiLib_GetIndexColor(menu->playerSlot));
    }
    switch (menu->state) {
    case SOURCE_MENU_OPENING:
        menu->progress += s;
        if (menu->progress >= kOpen) {
            menu->progress = kOpen;
            menu->state = SOURCE_MENU_WAITING;
        }
        break;
    case SOURCE_MENU_NOTICE:
        if (Popup_Run(&menu->popup, NoticeFor(menu), menu->controller, -1) != 0) {
            menu->noticeReturned = 1;
            if (menu->selectable != 0) {
                menu->state = SOURCE_MENU_WAITING;
            } else {
                // Set directly because StartClosing ignores the NOTICE state. The cursor is
                // already -1 here.
                menu->state = SOURCE_MENU_CLOSING;
                NoteMotion(menu, false);
            }
        }
        break;
    case SOURCE_MENU_WAITING:
        Input(menu);
        break;
    case SOURCE_MENU_CLOSING:
        menu->progress -= s;
        if (menu->progress <= 0.0f) {
            menu->progress = 0.0f;
            menu->state = SOURCE_MENU_DONE;
            menu->framesClosed = 0;
        }
        break;
    case SOURCE_MENU_DONE:
        ++menu->framesClosed;
        menu->progress = 0.0f;
        break;
    default:
        menu->progress = 0.0f;
        break;
    }
    Popup_Update(&menu->popup, list);
    // Without a list the state and animation still advance; only the dirty rectangles are left
    // out.
    if (menu->state == SOURCE_MENU_CLOSED || list == nullptr) {
        return;
    }
    // While a notice stands unchanged the title need not be redrawn. The contents below are marked
    // dirty on every update that gets this far.
    const bool titleDirty = menu->state != SOURCE_MENU_NOTICE || menu->noticeReturned != 0 || menu->colourChanged != 0;
    const UiRect title = TitleRect(menu, menu->progress);
    UiLib_AddDirtyRect(list, TitleKey(menu), titleDirty ? 1 : 0, title.x, title.y, title.width, title.height);
    const UiRect contents = ContentsRect(menu, menu->progress);
    UiLib_AddDirtyRect(list, ContentsKey(menu), 1, contents.x, contents.y, contents.width, contents.height);
}

void EntrySource_GetWindowRect(const EntrySourceMenu* menu, UiRect* rect) {
    *rect = ContentsRect(menu, menu->progress);
}

void EntrySource_GetTitleRect(const EntrySourceMenu* menu, UiRect* rect) {
    *rect = TitleRect(menu, menu->progress);
}

// ---- 6. Drawing ------------------------------------------------------------------------------------------------

void EntrySource_Draw(EntrySourceMenu* menu, UiDirtyRectList* list) {
    using namespace Game::UiLib;
    if (menu->state == SOURCE_MENU_CLOSED) {
        return;
    }
    if (UiLib_IsDirty(list, TitleKey(menu)) != 0) {
        const UiRect r = TitleRect(menu, menu->progress);
        // The tab and the corner bracket reach above the title box, so the background strip over
        // it is repainted first.
        UiLib_DrawBackgroundRect(menu->background, r.x, r.y - 17, r.width, 17);
        if (menu->registerForm == 0) {
            const UiColor colour = menu->windowColour != nullptr
                                       ? UiColor{menu->windowColour[0], menu->windowColour[1], menu->windowColour[2]}
                                       : UiColor{255, 255, 255};
            UiLib_DrawColorBox(r.x, r.y, r.width, r.height, &colour, &colour);
            UiLib_DrawCornerBracket(r.x - 6, r.y - 9, 289, 40, UiLib_GetIndexColor(menu->playerSlot));
            // Player bytes above 3 share tab 4, including a -1 stored as 255.
            UiLib_DrawTab(r.x - 1, r.y - 18, menu->playerByte <= 3 ? menu->playerByte : 4,
                          UiLib_GetIndexColor(menu->playerSlot), 1.0f);
        } else {
            UiLib_DrawColorBox(r.x, r.y, r.width, r.height, &gEntrySourceRegisterColours[0],
                               &gEntrySourceRegisterColours[1]);
            UiLib_DrawCornerBracket(r.x - 6, r.y - 9, 289, 40, &gEntrySourceRegisterColours[2]);
            // Shows the number of the team about to be registered: with 2 already there, the badge
            // reads 3.
            UiLib_DrawNumberBadge(r.x, r.y, menu->registeredCount + 1, 1.0f);
        }
        TextBegin();
        TextFont(16, 0);
        TextColor(255, 255, 255, static_cast<std::uint8_t>(255.0f * TitleFactor(menu, menu->progress)));
        TextPrint(r.x + 235, r.y + 17, 1, Text(kMessages, menu->registerForm != 0 ? 52 : 51));
        TextEnd();
    }
    if (UiLib_IsDirty(list, ContentsKey(menu)) != 0) {
        const UiRect r = ContentsRect(menu, menu->progress);
        UiLib_DrawWindow(r.x, r.y, r.width, r.height, 0.0f);
        // Icons and labels have fixed screen positions, so clipping to the window is what uncovers
        // them as it grows. It has to be undone before the popup is drawn, or the notice would be
        // cut off at this window's edge.
        UiLib_SetWindowScissor(&r);
        const float e = UiLib_Ease(2, menu->progress / kOpen);
        // Icons stay invisible until the window is nine tenths open and fade in over the rest: e
        // of 0.95 gives 0.5. The draw call caps the value at 1.
        const float alpha = e <= 0.9f ? 0.0f : (e - 0.9f) / 0.1f;
        for (std::int32_t p = 0; p < ENTRY_SOURCE_POSITIONS; ++p) {
            if (EntrySource_IsEnabled(menu, p) != 0) {
                const Position& at = kPositions[p];
                UiLib_DrawIcon(at.iconX, at.iconY, IsPort(p) ? menu->portIcon[p] : at.icon, IsPort(p) ? p : 0,
                               alpha > 1.0f ? 1.0f : alpha);
            }
        }
        TextBegin();
        TextColor(255, 255, 255, 255);
        // Shown in the frames between the end of the closing and the result, when a port was
        // chosen.
        if (menu->state == SOURCE_MENU_DONE && IsPort(menu->cursor)) {
            TextFont(16, 0);
            TextPrint(320, 361, 1, Text(kMessages, 94));
        }
        for (std::int32_t p = 0; p < ENTRY_SOURCE_POSITIONS; ++p) {
            if (EntrySource_IsEnabled(menu, p) == 0) {
                continue;
            }
            const Position& at = kPositions[p];
            TextFont(8, 0);
            TextLineHeight(24);
            char line[64];
            if (!IsPort(p)) {
                // Labels of the non-port positions follow one another from 49 + p, so position 4
                // uses message 53. Only the rental has a different text in the register form.
                const std::int32_t index = p == TEAM_SOURCE_RENTAL && menu->registerForm != 0 ? 56 : 49 + p;
                TextPrint(at.labelX, at.labelY, 1, Text(kMessages, index));
            } else if (menu->portStatus[p] == kPortNoSave) {
                TextPrint(at.labelX, at.labelY, 1, Text(23, 64));
                TextFont(4, 0);
                std::snprintf(line, sizeof line, "%s %s", Text(13, 9), Text(23, 65));
                TextPrint(at.labelX, at.labelY + 24, 1, line);
            } else if (menu->portStatus[p] == kPortReady) {
                char name[TEAM_ENTRY_NAME_BYTES + 1] = {};
                // The buffer has one byte more than is copied, so the name ends in a zero even
                // when it fills the whole field.
                std::memcpy(name, menu->names[p], TEAM_ENTRY_NAME_BYTES);
                TextPrint(at.labelX, at.labelY, 1, name);
                TextFont(4, 0);
                // The ID is padded to five digits: 42 prints as 00042.
                std::snprintf(line, sizeof line, "%s %05d", Text(13, 9), menu->trainerIds[p]);
                TextPrint(at.labelX, at.labelY + 24, 1, line);
            }
        }
        if (menu->registerForm == 0 && menu->registeredOffered != 0) {
            char count[64];
            // The argument has to be set before the message is expanded. If expansion fails, an
            // empty string is printed instead of an uninitialised buffer.
            Message_SetArgNumber(4, menu->registeredCount);
            if (Message_Expand(count, sizeof count, kMessages, 92) == nullptr) {
                count[0] = '\0';
            }
            TextFont(4, 0);
            TextPrint(221, 365, 2, count);
        }
        TextEnd();
        // The cursor appears only once the window is practically open. The range test keeps a
        // back-out value of -1 from indexing kPositions.
        if (e > 0.98f && menu->selectable != 0 && menu->cursor >= 0 && menu->cursor < ENTRY_SOURCE_POSITIONS) {
            const Position& at = kPositions[menu->cursor];
            UiLib_DrawBouncingCursor(r.x + at.iconX - 78, r.y + at.iconY - 135, &menu->cursorPhase);
        }
        UiLib_ResetScissor();
    }
    Popup_Draw(&menu->popup, list);
}

} // extern "C"
