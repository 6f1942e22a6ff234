// The creature book frame by frame: the four modes' input, the cry and its locks, the panels that
// flip closed and open, the sliding row cursor, the type-search columns and the redraw counters.

#include "game/fragments/creature_book/CreatureBook.h"

#include "game/audio/LumoSound.h"
#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <cmath>
#include <cstdint>

namespace {

// Runs the creature book one frame at a time through Book_Update. It ticks the redraw and lock
// counters, lets a pending background, cry or lock use up the frame, and otherwise passes input to
// the current mode's handler once the panels are open. A handler changes screens by calling
// Book_SetMode and reopening panels; Book_StepPanels then closes and opens them over later frames,
// and panel 1 triggers the redraws and sound on arrival. The handlers, slider and panels share
// their state through gBook, gBookRecord and gBookListInUse.
constexpr std::int32_t kPartTag = GAME_TAG('p', 'a', 'r', 't');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x20;
constexpr std::uint16_t kR = 0x10;
constexpr std::uint16_t kUp = 0x800;
constexpr std::uint16_t kDown = 0x400;
constexpr std::uint16_t kLeft = 0x200;
constexpr std::uint16_t kRight = 0x100;
constexpr std::uint16_t kDpad = kUp | kDown | kLeft | kRight;

// Each row is x, y, width and height of a fully open panel, in the order Book_InitPanels reads
// them.
constexpr std::int16_t kPanelTargets[BOOK_PANELS][4] = {
    {61, 58, 192, 144}, {305, 58, 276, 222}, {118, 316, 463, 120}, {61, 207, 192, 73}};

std::int32_t Fps() {
    return Video_GetFramesPerSecond();
}

std::int32_t Rounded(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

void Cue(std::int32_t cue) {
    Sound_PlayCue(cue);
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

std::uint16_t Held() {
    return PadStatePtrs[0]->held;
}

void PlayCry() {
    const std::int32_t s = gBook.currentSpecies;
    // Species numbers from BOOK_FORM_IDS_FROM up are forms, and they all share one cry.
    LumoSound_PlayEffect(s >= BOOK_FORM_IDS_FROM ? BOOK_FORM_SPECIES : s);
}

// n is a countdown that Book_Update lowers; a region is due for drawing while it isn't 0.
void Redraw(std::int32_t region, std::uint8_t n) {
    gBook.redraw[region] = n;
}

void Down(std::uint8_t& counter) {
    // The counter is unsigned, so going below 0 would wrap to 255 and keep the region or lock
    // alive.
    if (counter > 0) {
        --counter;
    }
}

bool LetteredList() {
    return gBookRecord->listKind >= BOOK_LIST_FORMS_SEEN;
}

// Panel 0 shows the counts only outside the lettered lists.
void ReopenPage() {
    Book_ReopenPanels(LetteredList() ? 0 : 1, 1, 1, 1);
}

// True when the list has stopped, the shown species matches the cursor, and no model load, lock or
// scroll bar redraw is outstanding. Buttons that leave the list wait for this, so the next screen
// starts on the species the cursor shows.
bool AtRest() {
    const LabList& list = *gBookListInUse;
    const bool pending = gBook.smallView != nullptr && (gBook.smallView->state & MODEL_VIEW_PENDING) != 0;
    // An empty book has no entry for the cursor to follow.
    const bool following = gBookListCount == 0 || gBook.currentSpecies == Book_EntrySpecies(list.selected);
    return following && !pending && list.motion == 0 &&
           list.stopRequested == 0 && list.scroll == 0 && gBook.inputLock == 0 &&
           gBook.redraw[BOOK_REGION_SCROLL_BAR] == 0;
}

// A distance of 0 means there is nothing to step to in that direction.
void SetDistances() {
    gBook.prevDistance = Book_PrevKnownDistance(gBookListInUse);
    gBook.nextDistance = Book_NextKnownDistance(gBookListInUse);
}

// The first matching button ends the frame, in the order B, R, L, A. While the list isn't at rest
// these are ignored and control falls through to the list handling at the end.
void ListInput() {
    BookRecord& r = *gBookRecord;
    const std::uint16_t pressed = Pressed();
    const bool rest = AtRest();
    if (rest && (pressed & kB) != 0) {
        if (LetteredList()) {
            Cue(72);
            // The saved kind goes back before Book_SetMode, which uses listKind as the order
            // menu's starting row.
            r.listKind = r.savedListKind;
            Book_SetSearchResults(0);
            Book_SetMode(BOOK_MODE_ORDER_MENU);
            Book_ReopenPanels(1, 1, 1, 1);
            Redraw(BOOK_REGION_LABEL, 2);
        } else if (r.resultListShown != 0) {
            Cue(72);
            Book_SetMode(BOOK_MODE_TYPE_SEARCH);
            Book_ReopenPanels(0, 1, 1, 0);
        } else {
            Cue(86);
            gLabNextScreen = BOOK_TO_LAB_FRONT;
        }
        return;
    }
    if (rest && (pressed & kR) != 0) {
        if (!LetteredList()) {
            Cue(71);
            Book_SetMode(BOOK_MODE_ORDER_MENU);
            // In the lettered lists R switches between seen and letter order, and this needs all
            // forms seen.
            Book_ReopenPanels(0, 1, 1, 0);
        } else if (r.formsSeen >= BOOK_FORMS) {
            Cue(68);
            Book_BuildList(r.listKind == BOOK_LIST_FORMS_SEEN ? BOOK_LIST_FORMS_LETTER : BOOK_LIST_FORMS_SEEN);
            Redraw(BOOK_REGION_LABEL, 2);
        }
        return;
    }
    if (rest && (pressed & kL) != 0) {
        if (r.listKind <= BOOK_LIST_ORDER) {
            Cue(71);
            Book_SetMode(BOOK_MODE_TYPE_SEARCH);
            Book_ReopenPanels(0, 1, 1, 0);
        }
        return;
    }
    if (rest && (pressed & kA) != 0) {
        // A species with state 0 has no page to open, so it gets another cue and the list stays.
        if (BookLib_GetSpeciesState(gBook.currentSpecies) == 0) {
            Cue(73);
            return;
        }
        Cue(71);
        ModelView_PollLoad(gBook.smallView);
        // Either view may be null; the page then opens without taking the model over. PageInput
        // does the same copy in reverse on the way back.
        if (gBook.bigView != nullptr && gBook.smallView != nullptr) {
            ModelView_CopyFrom(gBook.bigView, gBook.smallView);
            BookLib_SaveView(gBook.smallView);
            BookLib_RestoreView(gBook.bigView);
        }
        Book_SetMode(BOOK_MODE_SPECIES_PAGE);
        ReopenPage();
        gBook.button = BOOK_BUTTON_ZOOM;
        LabLib_ResetDpadRepeat();
        SetDistances();
        return;
    }
    LabList* list = gBookListInUse;
    LabLib_ListHandleInput(list);
    Book_UpdateScrollThumb(list);
    // Runs after the list has moved, so currentSpecies follows the cursor; AtRest compares the
    // two.
    Book_SelectSpecies(Book_EntrySpecies(list->selected));
}

void PageInput(std::uint8_t busy) {
    // busy is the sound channel mask, so the page takes no input until the cry or other effect has
    // finished.
    if (busy != 0 || gBook.inputLock != 0) {
        return;
    }
    const std::uint16_t pressed = Pressed();
    if ((pressed & kB) != 0) {
        Cue(72);
        if (gBook.bigView != nullptr && gBook.smallView != nullptr) {
            ModelView_CopyFrom(gBook.smallView, gBook.bigView);
            BookLib_SaveView(gBook.bigView);
            BookLib_RestoreView(gBook.smallView);
        }
        Book_SetMode(BOOK_MODE_LIST);
        ReopenPage();
        return;
    }
    if ((pressed & kA) != 0) {
        if (gBook.button == BOOK_BUTTON_CRY) {
            PlayCry();
        } else {
            Cue(71);
            gLabNextScreen = gBook.button == BOOK_BUTTON_ZOOM ? BOOK_TO_ZOOM : BOOK_TO_MAP;
        }
        return;
    }
    const std::uint16_t d = LabLib_ReadDpadRepeat();
    // The buttons run from map to cry without wrapping, and their numbers line up with the redraw
    // regions. Both the button left and the one reached are marked.
    if ((d == kRight && gBook.button < BOOK_BUTTON_CRY) || (d == kLeft && gBook.button > BOOK_BUTTON_MAP)) {
        Redraw(BOOK_REGION_BUTTON0 + gBook.button, 2);
        gBook.button += d == kRight ? 1 : -1;
        Redraw(BOOK_REGION_BUTTON0 + gBook.button, 2);
        Cue(70);
        return;
    }
    // Uses held rather than pressed, so keeping up or down pressed goes on stepping. Left or right
    // held at the same time blocks it.
    const std::uint16_t held = Held();
    if ((held & (kLeft | kRight)) != 0 || (held & (kUp | kDown)) == 0) {
        return;
    }
    // Refreshed before each step, because the previous step changed the position they are measured
    // from.
    SetDistances();
    if ((held & kUp) != 0 && gBook.prevDistance != 0) {
        Book_StepToKnownSpecies(kUp, gBook.prevDistance, gBook.nextDistance);
    } else if ((held & kDown) != 0 && gBook.nextDistance != 0) {
        Book_StepToKnownSpecies(kDown, gBook.prevDistance, gBook.nextDistance);
    }
}

void MenuInput() {
    BookRecord& r = *gBookRecord;
    const std::uint16_t pressed = Pressed();
    const bool free = gBook.inputLock == 0 && gBook.redraw[BOOK_REGION_SCROLL_BAR] == 0;
    if (free && (pressed & kB) != 0) {
        Cue(72);
        Book_SetMode(BOOK_MODE_LIST);
        Book_ReopenPanels(0, 1, 1, 0);
    } else if (gBook.inputLock == 0 && gBook.slider.motion == 0) {
        if ((pressed & kA) != 0) {
            Cue(71);
            const std::int32_t row = gBook.slider.selected;
            if (row != r.listKind) {
                Redraw(BOOK_REGION_LABEL, 2);
            }
            if (row == 3) {
                // Saved before listKind is overwritten, so that B in the lettered list can return
                // to the earlier order.
                r.savedListKind = r.listKind;
                r.listKind = BOOK_LIST_FORMS_SEEN;
                Book_SetSearchResults(1);
                Book_ReopenPanels(1, 1, 1, 1);
            } else {
                // The other rows have the same numbers as the list kinds and are passed straight
                // through.
                Book_BuildList(row);
                Book_SelectSpecies(Book_EntrySpecies(gBookListInUse->selected));
                Book_ReopenPanels(0, 1, 1, 0);
            }
            Book_SetMode(BOOK_MODE_LIST);
        } else if ((pressed & kUp) != 0) {
            // With a generation 1 cartridge row 0 can't be reached, as the cursor stops at row 1.
            Book_SliderUp(LabLib_IsGen1Cartridge() != 0 ? 1 : 0);
        } else if ((pressed & kDown) != 0) {
            Book_SliderDown();
        }
    }
    Book_StepSlider();
}

// messageTimer has four phases: positive counts down while a message must stay, -1 waits for a
// button, lower values count up to 0 as it goes away, and 0 is idle. A running search takes no
// input until it ends.
void SearchInput() {
    std::int16_t& t = gBook.messageTimer;
    const std::uint16_t pressed = Pressed();
    if (t == -1) {
        if ((pressed & (kA | kB | kDpad)) != 0) {
            // At 60 frames per second this is -15, which then rises by one per frame.
            t = static_cast<std::int16_t>(-(Fps() / 4));
            Cue(80);
            Redraw(BOOK_REGION_MESSAGE, 2);
        }
        return;
    }
    if (t > 0) {
        // Steps from 1 straight to -1, since 0 would mean that no message is up.
        t = static_cast<std::int16_t>(t == 1 ? -1 : t - 1);
        return;
    }
    if (gBook.searchCountdown > 0) {
        // The search itself runs on the last frame of the countdown, after its message has been
        // shown.
        if (--gBook.searchCountdown == 0) {
            const bool found = Book_SetSearchResults(1) != 0;
            if (found) {
                Cue(80);
                Book_SetMode(BOOK_MODE_LIST);
                Book_ReopenPanels(0, 1, 1, 0);
            } else {
                Cue(79);
                Redraw(BOOK_REGION_MESSAGE, 2);
                // At 60 frames per second the message holds for 24 frames before a button can
                // dismiss it.
                t = static_cast<std::int16_t>(static_cast<std::int32_t>(Fps() * 0.8 * 0.5));
            }
        }
        return;
    }
    if (t < 0) {
        // Jumps from -2 to 0, because -1 would start the wait for a button again.
        t = static_cast<std::int16_t>(t == -2 ? 0 : t + 1);
    }
    if (gBook.inputLock != 0 || gBook.redraw[BOOK_REGION_SCROLL_BAR] != 0 || Book_ColumnsIdle() == 0) {
        return;
    }
    // Shared by B and the fourth row: drops the results and goes back to the list.
    const auto leave = [] {
        Cue(72);
        Book_SetSearchResults(0);
        Book_SetMode(BOOK_MODE_LIST);
        Book_ReopenPanels(0, 1, 1, 0);
    };
    // While a message is going away, A and B are ignored but the cursor can already move.
    if ((pressed & kB) != 0 && t == 0) {
        leave();
        return;
    }
    if (gBook.slider.motion == 0) {
        if ((pressed & kA) != 0 && t == 0) {
            if (gBook.slider.selected == 3) {
                leave();
                return;
            }
            if (gBook.slider.selected == 2) {
                Cue(76);
                Redraw(BOOK_REGION_MESSAGE, 2);
                // 33 frames at 60 per second; the handler counts them down before searching.
                gBook.searchCountdown = static_cast<std::uint8_t>(static_cast<std::int32_t>(Fps() * 1.1 * 0.5));
            }
        } else if ((pressed & kUp) != 0) {
            Book_SliderUp(0);
        } else if ((pressed & kDown) != 0) {
            Book_SliderDown();
        }
    }
    if (gBook.mode == BOOK_MODE_TYPE_SEARCH) {
        Book_StepSlider();
        // Rows 0 and 1 are the two type columns, so the row doubles as the column index; the
        // columns get input just while the cursor rests on them.
        if (gBook.slider.motion == 0 && gBook.slider.selected <= 1) {
            LabLib_CyclerHandleInput(&gBook.columns[gBook.slider.selected]);
        }
    }
}

// Sizes a moving panel around its target's centre: the first half of the steps widens a 16-pixel
// strip, the second half adds height. With 8 steps, a 192 by 144 panel is 104 by 16 at step 2 and
// 192 by 80 at step 6. A negative step gives a 16 by 32 block.
void SetPanelRect(BookPanel& p, std::int32_t n) {
    const std::int32_t s = p.step;
    const std::int32_t h = n / 2;
    std::int32_t w = 16;
    std::int32_t ht = 16;
    if (s < 0) {
        ht = 32;
    } else if (s > h) {
        w = p.targetW;
        ht = 16 + Rounded(static_cast<double>(p.targetH - 16) * (s - h) / h);
    } else {
        w = h > 0 ? 16 + Rounded(static_cast<double>(p.targetW - 16) * s / h) : p.targetW;
    }
    p.w = static_cast<std::int16_t>(w);
    p.h = static_cast<std::int16_t>(ht);
    p.x = static_cast<std::int16_t>(p.targetX + p.targetW / 2 - w / 2);
    p.y = static_cast<std::int16_t>(p.targetY + p.targetH / 2 - ht / 2);
}

void PanelOneOpened() {
    Redraw(BOOK_REGION_MESSAGE, 2);
    Redraw(BOOK_REGION_ARROWS, 2);
    Redraw(BOOK_REGION_LABEL, 2);
    // Holds input for two more updates after the panel arrives.
    gBook.inputLock = 2;
    if (gBook.mode <= BOOK_MODE_ORDER_MENU) {
        Redraw(BOOK_REGION_HEADER, 2);
    }
    if (gBook.mode == BOOK_MODE_SPECIES_PAGE) {
        for (std::int32_t b = BOOK_REGION_BUTTON0; b <= BOOK_REGION_BUTTON2; ++b) {
            Redraw(b, 2);
        }
        PlayCry();
    } else {
        Cue(74);
        Redraw(BOOK_REGION_HINTS, 2);
        if (gBook.mode == BOOK_MODE_LIST && gBookListInUse != nullptr) {
            Book_UpdateScrollThumb(gBookListInUse);
        }
    }
}

} // namespace

extern "C" {

void Book_Update(void) {
    const LabList* list = gBookListInUse;
    // Kept from before the input, so the comparison at the end can tell whether the cursor moved
    // this frame.
    const std::int16_t selected = list != nullptr ? list->selected : 0;
    const auto busy = static_cast<std::uint8_t>(LumoSound_GetChannelMask());
    // Catches the frame on which the sound ends and holds input for three frames more.
    if (gBook.lastBusyMask != 0 && busy == 0) {
        gBook.postCryLock = 3;
    }
    gBook.lastBusyMask = busy;
    for (std::int32_t b = BOOK_REGION_BUTTON0; b <= BOOK_REGION_BUTTON2; ++b) {
        Down(gBook.redraw[b]);
    }
    Down(gBook.inputLock);
    Down(gBook.redraw[BOOK_REGION_HEADER]);
    // In the order menu the message counter keeps its value, so a region marked there stays due;
    // the list does the same with the arrows below.
    if (gBook.mode != BOOK_MODE_ORDER_MENU) {
        Down(gBook.redraw[BOOK_REGION_MESSAGE]);
    }
    Down(gBook.redraw[BOOK_REGION_HINTS]);
    if (gBook.mode != BOOK_MODE_LIST) {
        Down(gBook.redraw[BOOK_REGION_ARROWS]);
    }
    Down(gBook.redraw[BOOK_REGION_SCROLL_BAR]);
    if (gBookData.labelCountdown == 1) {
        Down(gBook.redraw[BOOK_REGION_LABEL]);
    }
    // One link of this chain runs per frame, so input waits until the background, the cry delay
    // and the lock have each run out in turn. The pointer checks cover the handlers, which
    // dereference both.
    if (gBook.redraw[BOOK_REGION_BACKGROUND] != 0) {
        --gBook.redraw[BOOK_REGION_BACKGROUND];
    } else if (gBook.cryDelay != 0) {
        if (--gBook.cryDelay == 0) {
            PlayCry();
        }
    } else if (gBook.postCryLock != 0) {
        --gBook.postCryLock;
    } else if (Book_PanelsOpen() != 0 && gBookRecord != nullptr && gBookListInUse != nullptr) {
        switch (gBook.mode) {
        case BOOK_MODE_LIST:
            ListInput();
            break;
        case BOOK_MODE_SPECIES_PAGE:
            PageInput(busy);
            break;
        case BOOK_MODE_ORDER_MENU:
            MenuInput();
            break;
        default:
            SearchInput();
            break;
        }
    }
    // After input, so a panel reopened by a handler starts closing in the same frame.
    Book_StepPanels();
    if (gBookListInUse != nullptr && gBookListInUse->selected != selected) {
        gBook.iconStep = 0;
    }
}

// gBook.mode still holds the old mode until the last line, also while the new assets load. Moves
// between list, menu and search keep what is loaded; entering or leaving the species page reloads
// it.
void Book_SetMode(int32_t mode) {
    const std::int32_t old = gBook.mode;
    if (mode == BOOK_MODE_LIST || old == BOOK_MODE_LIST) {
        gBook.iconStep = 0;
    }
    if (mode == BOOK_MODE_SPECIES_PAGE || old == BOOK_MODE_SPECIES_PAGE) {
        // The frame in flight may still read the assets that go.
        Video_WaitUntilReady();
        // The old assets are released before the new ones load, so both sets never need room at
        // once.
        Heap_PopTag(kPartTag);
        Heap_PushTag(kPartTag);
        Book_LoadModeAssets(mode);
    }
    if (mode == BOOK_MODE_TYPE_SEARCH) {
        gBook.highlight.frame = 0;
        Book_InitSlider(105, 160, 201, 242, 4, 0);
        LabLib_CyclerResetRepeat();
        gBook.searchFrame = 0;
        gBook.arrowFrame = 0;
        gBook.searchCountdown = 0;
        gBook.messageTimer = 0;
    } else if (mode == BOOK_MODE_ORDER_MENU) {
        // Any of these conditions takes the fourth row away, since Book_SliderDown stops at the
        // row count.
        const bool three = gBookRecord->resultListShown != 0 || LabLib_IsGen1Cartridge() != 0 ||
                           Cartlink_GetSlotFlag21(gLabCartridgeCard.port) == 0;
        gBook.highlight.frame = 0;
        Book_InitSlider(93, 145, 195, 246, three ? 3 : 4, static_cast<std::uint8_t>(gBookRecord->listKind));
    }
    gBook.mode = mode;
}

void Book_InitPanels(void) {
    gBook.panelSteps = Fps() == 60 ? 8 : 6;
    for (std::int32_t i = 0; i < BOOK_PANELS; ++i) {
        BookPanel& p = gBook.panels[i];
        p.state = 1;
        // Panels start fully open, with step at its maximum so that the first closing has the
        // whole range to count down.
        p.step = static_cast<std::int8_t>(gBook.panelSteps);
        p.redraw = 3;
        p.targetX = p.x = kPanelTargets[i][0];
        p.targetY = p.y = kPanelTargets[i][1];
        p.targetW = p.w = kPanelTargets[i][2];
        p.targetH = p.h = kPanelTargets[i][3];
    }
}

// State 1 is open, 2 closing and 0 opening. With 8 steps a full flip takes 18 frames: 8 to close,
// 1 at the turn, and 9 to open from step -1 to 8.
void Book_StepPanels(void) {
    const std::int32_t n = gBook.panelSteps;
    for (std::int32_t i = 0; i < BOOK_PANELS; ++i) {
        BookPanel& p = gBook.panels[i];
        if (p.state == 1) {
            // The counter falls just for open panels, so a moving one keeps reporting that it
            // needs drawing.
            Down(p.redraw);
            continue;
        }
        if (p.state == 0) {
            if (++p.step >= n) {
                p.state = 1;
                // The exact target is copied because this path skips SetPanelRect.
                p.x = p.targetX;
                p.y = p.targetY;
                p.w = p.targetW;
                p.h = p.targetH;
                p.redraw = 2;
                if (i == 1) {
                    PanelOneOpened();
                }
                continue;
            }
        } else if (p.state == 2) {
            if (p.step == 0) {
                p.state = 0;
                // Step -1 makes SetPanelRect show the taller block for one frame before the panel
                // widens again.
                p.step = -1;
            } else {
                --p.step;
            }
        }
        SetPanelRect(p, n);
    }
}

void Book_ReopenPanel(int32_t i) {
    // Indices outside the panel array are ignored.
    if (i >= 0 && i < BOOK_PANELS) {
        gBook.panels[i].state = 2;
        gBook.panels[i].redraw = 1;
    }
}

void Book_ReopenPanels(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
    const int32_t flags[BOOK_PANELS] = {p0, p1, p2, p3};
    for (std::int32_t i = 0; i < BOOK_PANELS; ++i) {
        if (flags[i] != 0) {
            Book_ReopenPanel(i);
        }
    }
}

int32_t Book_PanelsOpen(void) {
    for (const BookPanel& p : gBook.panels) {
        if (p.state != 1) {
            return 0;
        }
    }
    return 1;
}

int32_t Book_PanelsNeedDraw(void) {
    for (const BookPanel& p : gBook.panels) {
        if (p.redraw != 0) {
            return 1;
        }
    }
    return 0;
}

void Book_InitSlider(int16_t y0, int16_t y1, int16_t y2, int16_t y3, uint8_t count, uint8_t selected) {
    BookSlider& s = gBook.slider;
    s.motion = 0;
    s.rows[0] = y0;
    s.rows[1] = y1;
    s.rows[2] = y2;
    s.rows[3] = y3;
    s.count = count;
    // A row past the four stored positions falls back to 0, keeping the lookup of y in range.
    s.selected = selected < 4 ? selected : 0;
    s.target = s.selected;
    s.y = s.rows[s.selected];
    s.targetY = s.y;
    s.sparkleAngle = 0;
}

void Book_SliderUp(uint8_t minimumRow) {
    BookSlider& s = gBook.slider;
    if (s.selected > minimumRow) {
        Cue(70);
        // selected stays on the old row until Book_StepSlider arrives at targetY, so callers
        // should wait for motion 0 before acting on it.
        s.target = static_cast<std::uint8_t>(s.selected - 1);
        s.targetY = s.rows[s.target];
        s.motion = 1;
    }
}

void Book_SliderDown(void) {
    BookSlider& s = gBook.slider;
    if (s.selected + 1 < s.count) {
        Cue(70);
        s.target = static_cast<std::uint8_t>(s.selected + 1);
        s.targetY = s.rows[s.target];
        s.motion = 2;
    }
}

// Call it once per frame even at rest, as the sparkle turns regardless of motion.
void Book_StepSlider(void) {
    BookSlider& s = gBook.slider;
    const std::int32_t fps = Fps() > 0 ? Fps() : 60;
    s.sparkleAngle = static_cast<std::int16_t>(s.sparkleAngle + Rounded(138240.0 / fps));
    if (s.motion == 0) {
        return;
    }
    // 13 pixels per frame at 60 frames per second, so sliding from 105 to 160 takes five frames.
    const std::int32_t speed = Rounded(780.0 / fps);
    const bool up = s.motion == 1;
    s.y = static_cast<std::int16_t>(s.y + (up ? -speed : speed));
    // The last step usually overshoots, so the position is set to the row exactly and the new row
    // takes effect here.
    if (up ? s.y <= s.targetY : s.y >= s.targetY) {
        s.y = s.targetY;
        s.selected = s.target;
        s.motion = 0;
        gBook.highlight.frame = 0;
        gBook.arrowFrame = 0;
    }
}

void Book_InitColumns(void) {
    // Spreads 1800 units over a second, 30 per frame at 60; a frame rate of 0 is taken as 60 to
    // avoid dividing by it.
    const auto speed = static_cast<std::int16_t>(Rounded(1800.0 / (Fps() > 0 ? Fps() : 60)));
    LabLib_CyclerInit(&gBook.columns[0], reinterpret_cast<std::int8_t*>(&gBookSearchIndex[0]), BOOK_SEARCH_COLUMN0,
                      140, speed, 10, 0x300, 14, 75);
    LabLib_CyclerInit(&gBook.columns[1], reinterpret_cast<std::int8_t*>(&gBookSearchIndex[1]), BOOK_SEARCH_COLUMN1,
                      140, speed, 10, 0x300, 14, 75);
}

// A column is idle once it has no motion, no pending stop and no leftover offset; SearchInput
// waits for both.
int32_t Book_ColumnsIdle(void) {
    for (const LabCycler& c : gBook.columns) {
        if (c.motion != 0 || c.stopRequested != 0 || c.offset != 0) {
            return 0;
        }
    }
    return 1;
}

} // extern "C"
