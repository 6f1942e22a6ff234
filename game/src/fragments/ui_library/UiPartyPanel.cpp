// The party panel's records: its cursor and glide, slot changes with their flashes, counts, the
// chain of panels and the gender marks of its monsters.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiLibraryHooks.h"

#include "game/core/Pads.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Runs a grid of party slots, three to a row: the pad moves a cursor whose highlight glides from
// the old slot to the new one, and putting a monster in a slot or taking it out starts that slot's
// flash. UiLib_MovePartyCursor takes no input while cursor and previousCursor differ, so
// UiLib_UpdatePartyCursor has to keep running until it makes them equal again. A slot is empty
// when its species is 0, whatever else its record still holds. The count stops at the first empty
// slot, and the full test and the trio sum build on it.
UiColor gUiLibTitleColor;
UiColor gUiLibEmptyPanelColors[2];
UiColor gUiLibHeaderColors[UI_LIB_HEADER_COLORS];
UiColor gUiLibTabColor;
char gUiLibLevelFormat[UI_LIB_TEXT_BYTES];
char gUiLibValueFormat[UI_LIB_TEXT_BYTES];
char gUiLibNameFormat[UI_LIB_TEXT_BYTES];
char gUiLibNoItemText[UI_LIB_TEXT_BYTES];
uint8_t gUiLibEmptyNameByte;

namespace {

constexpr std::int32_t kColumns = 3;
// UiLib_GetPartyCursorRect multiplies by 0.25, the reciprocal of this, so the two have to change
// together.
constexpr float kGlideFrames = 4.0f;
constexpr std::int32_t kMoveCue = 1;
constexpr std::int32_t kSlotCue = 152;
// One more than a flash byte can hold: a counter that reaches it goes back to 0, which means no
// flash.
constexpr std::int32_t kFlashEnd = 256;
// Returned in place of a level sum when there are fewer than three monsters to add.
constexpr std::int32_t kNoTrio = 600;
// Their names say which gender they are.
constexpr std::int32_t kGenderedSpecies[] = {29, 32};

bool Occupied(const UiPartySlot& slot) {
    return slot.monster.species != 0;
}

bool IsSlot(std::int32_t n) {
    return n >= 0 && n < UI_PARTY_SLOTS;
}

// Slot 4 is column 1 of row 1, so it lies at x = 12 + 154 = 166 and y = 9 + 65 = 74.
std::int32_t SlotX(std::int32_t n) {
    return 12 + 154 * (n % kColumns);
}

std::int32_t SlotY(std::int32_t n) {
    return 9 + 65 * (n / kColumns);
}

// Starts at 1 because 0 means idle; a flash already running begins again.
void StartFlash(UiPartyPanel* panel, std::int32_t n, std::int32_t withSound) {
    panel->flash[n] = 1;
    if (withSound != 0) {
        Game::UiLib::PlayCue(kSlotCue);
    }
}

// The nickname as a terminated text (it fills its 12 bytes when it is that long).
void NameOf(const MonRecord& monster, char (&out)[sizeof monster.nickname + 1]) {
    std::memcpy(out, monster.nickname, sizeof monster.nickname);
    out[sizeof monster.nickname] = '\0';
}

// Genders other than 1 and 2 give an empty text, which TextPrint then skips.
const char* GenderText(std::int32_t gender) {
    return gender == 1 || gender == 2 ? Game::UiLib::MessageText(13, gender == 1 ? 29 : 30) : "";
}

} // namespace

namespace Game::UiLib {

void ResetPanelDataForTests() {
    gUiLibTitleColor = UiColor{};
    gUiLibEmptyPanelColors[0] = gUiLibEmptyPanelColors[1] = UiColor{};
    for (UiColor& c : gUiLibHeaderColors) {
        c = UiColor{};
    }
    gUiLibTabColor = UiColor{};
    std::memset(gUiLibLevelFormat, 0, sizeof gUiLibLevelFormat);
    std::memset(gUiLibValueFormat, 0, sizeof gUiLibValueFormat);
    std::memset(gUiLibNameFormat, 0, sizeof gUiLibNameFormat);
    std::memset(gUiLibNoItemText, 0, sizeof gUiLibNoItemText);
    gUiLibEmptyNameByte = 0;
}

} // namespace Game::UiLib

extern "C" {

void UiLib_InitPartyPanel(UiPartyPanel* panel, int32_t pad, const UiColor* frameColour) {
    // The byte wraps a negative pad: -1 becomes 255, which UiLib_MovePartyCursor rejects as above
    // 3, so such a panel takes no input.
    panel->pad = static_cast<std::uint8_t>(pad);
    // Only the pointer is kept, so the colour has to outlive the panel.
    panel->frameColor = frameColour;
    panel->cursor = 0;
    panel->previousCursor = 0;
    panel->progress = 0.0f;
    UiLib_ClearSlotFlashes(panel);
}

int32_t UiLib_GetCursor(const UiPartyPanel* panel) {
    return panel->cursor;
}

void UiLib_SetCursorWrap6(UiPartyPanel* panel, int32_t n) {
    // The second modulo brings negatives into range: with six slots, -1 % 6 is -1, plus 6 is 5, so
    // -1 selects the last slot.
    const auto slot = static_cast<std::int8_t>((n % UI_PARTY_SLOTS + UI_PARTY_SLOTS) % UI_PARTY_SLOTS);
    panel->cursor = slot;
    // Setting both cursors alike makes the highlight jump there without a glide.
    panel->previousCursor = slot;
    panel->progress = 0.0f;
}

// Tries up, down, right, then left, and takes the first that stays on the grid, so there is no
// wrapping. From slot 4, up leads to 1; from slot 1, up is ignored and a direction held with it
// can still count. Returns 1 only when the cursor moved.
int32_t UiLib_MovePartyCursor(UiPartyPanel* panel) {
    if (panel->cursor != panel->previousCursor || panel->pad > 3) {
        return 0;
    }
    const std::uint16_t r = PadStatePtrs[panel->pad]->repeated;
    const std::int32_t c = panel->cursor;
    std::int32_t next = c;
    if (c >= kColumns && (r & PAD_BUTTON_D_UP) != 0) {
        next = c - kColumns;
    } else if (c < kColumns && (r & PAD_BUTTON_D_DOWN) != 0) {
        next = c + kColumns;
    } else if (c % kColumns != kColumns - 1 && (r & PAD_BUTTON_D_RIGHT) != 0) {
        next = c + 1;
    } else if (c % kColumns != 0 && (r & PAD_BUTTON_D_LEFT) != 0) {
        next = c - 1;
    } else {
        return 0;
    }
    // Keeping the old slot here makes the two cursors differ, which is what starts the glide;
    // progress is already 0 from the last one's end.
    panel->previousCursor = static_cast<std::int8_t>(c);
    panel->cursor = static_cast<std::int8_t>(next);
    Game::UiLib::PlayCue(kMoveCue);
    return 1;
}

// Returns 1 while gliding, including the call that finishes. With a frame step of 1 the fourth
// call reaches 4 and ends the glide.
int32_t UiLib_UpdatePartyCursor(UiPartyPanel* panel) {
    if (panel->cursor == panel->previousCursor) {
        return 0;
    }
    panel->progress += UiLib_GetFrameStep();
    if (panel->progress >= kGlideFrames) {
        panel->previousCursor = panel->cursor;
        panel->progress = 0.0f;
    }
    return 1;
}

// Mixes the two slot positions by progress. Halfway from slot 0 to slot 1 (progress 2, r = 0.5) x
// is 166 * 0.5 + 12 * 0.5 = 89. At rest both positions are the same, so the result is the slot
// itself.
void UiLib_GetPartyCursorRect(const UiPartyPanel* panel, UiRect* rect) {
    const float r = panel->progress * 0.25f;
    const std::int32_t to = panel->cursor;
    const std::int32_t from = panel->previousCursor;
    rect->x = static_cast<std::int16_t>(static_cast<float>(SlotX(to)) * r +
                                        static_cast<float>(SlotX(from)) * (1.0f - r));
    rect->y = static_cast<std::int16_t>(static_cast<float>(SlotY(to)) * r +
                                        static_cast<float>(SlotY(from)) * (1.0f - r));
    rect->width = UI_PARTY_CURSOR_WIDTH;
    rect->height = UI_PARTY_CURSOR_HEIGHT;
}

int32_t UiLib_SetPartySlot(UiPartyPanel* panel, const UiPartySlot* slot, int32_t n, int32_t withSound) {
    if (!IsSlot(n) || slot == nullptr) {
        return 0;
    }
    UiPartySlot& target = panel->slots[n];
    // The same identity and species means nothing changed, so there is no flash. Identity 0 never
    // counts as a match, so such a slot is copied and flashes again.
    if (target.identity != 0 && target.identity == slot->identity &&
        target.monster.species == slot->monster.species) {
        return 0;
    }
    // The caller may pass the panel's own slot; memcpy must not copy an object onto itself, but
    // the flash still starts.
    if (&target != slot) {
        std::memcpy(&target, slot, sizeof target);
    }
    StartFlash(panel, n, withSound);
    return 1;
}

// An empty slot or a bad index returns 0 with no flash or sound. Only species and identity are
// zeroed; the rest of the record stays.
int32_t UiLib_ClearPartySlot(UiPartyPanel* panel, int32_t n, int32_t withSound) {
    if (!IsSlot(n) || !Occupied(panel->slots[n])) {
        return 0;
    }
    panel->slots[n].monster.species = 0;
    panel->slots[n].identity = 0;
    StartFlash(panel, n, withSound);
    return 1;
}

// Starts no flash and leaves the identities. The same monster can still be set again, because its
// species no longer matches the 0 here.
void UiLib_ClearPartySlots(UiPartyPanel* panel) {
    for (UiPartySlot& slot : panel->slots) {
        slot.monster.species = 0;
    }
}

void UiLib_ResetPartyPanelTeam(UiPartyPanel* panel) {
    UiLib_ClearPartySlots(panel);
    panel->teamValue = 0;
    panel->teamName[0] = static_cast<char>(gUiLibEmptyNameByte);
}

// Counts from slot 0 to the first gap: with slots 0, 1 and 3 filled the result is 2.
int32_t UiLib_CountActiveSlots(const UiPartyPanel* panel) {
    std::int32_t n = 0;
    while (n < UI_PARTY_SLOTS && Occupied(panel->slots[n])) {
        ++n;
    }
    return n;
}

int32_t UiLib_IsPartyFull(const UiPartyPanel* panel) {
    return UiLib_CountActiveSlots(panel) == UI_PARTY_SLOTS ? 1 : 0;
}

int32_t UiLib_GetMinTrioLevelSum(const UiPartyPanel* panel) {
    const std::int32_t count = UiLib_CountActiveSlots(panel);
    if (count < 3) {
        return kNoTrio;
    }
    // Only the first count entries are filled, and the sort below stays within them. It needs at
    // least three, which the early return ensures. Levels 50, 55, 50 and 52 give 152.
    std::int32_t levels[UI_PARTY_SLOTS];
    for (std::int32_t i = 0; i < count; ++i) {
        levels[i] = panel->slots[i].monster.level;
    }
    // The smallest trio is the three lowest levels.
    std::partial_sort(levels, levels + 3, levels + count);
    return levels[0] + levels[1] + levels[2];
}

// Returns 1 if a flash was running when the call began, so the call that ends the last one still
// reports 1. With a frame step of 1 a flash goes 1, 9, 17 and so on to 249, and its 32nd call
// clears it.
int32_t UiLib_AdvanceSlotFlashes(UiPartyPanel* panel) {
    const auto step = static_cast<std::int32_t>(UiLib_GetFrameStep() * 8.0f);
    std::int32_t running = 0;
    for (std::uint8_t& flash : panel->flash) {
        if (flash == 0) {
            continue;
        }
        running = 1;
        // Added as a 32-bit value so that passing 255 is seen before it is narrowed back to a
        // byte.
        const std::int32_t next = flash + step;
        flash = next >= kFlashEnd ? 0 : static_cast<std::uint8_t>(next);
    }
    return running;
}

void UiLib_ClearSlotFlashes(UiPartyPanel* panel) {
    std::memset(panel->flash, 0, sizeof panel->flash);
}

// Clears bit 1 of the flags and keeps the other bits.
void UiLib_ClearSlotMarks(UiPartyPanel* panel) {
    for (UiPartySlot& slot : panel->slots) {
        slot.monster.flags = static_cast<std::uint8_t>(slot.monster.flags & ~0x02u);
    }
}

// Zero or a negative n returns the panel itself; a chain that ends too early gives null.
UiPartyPanel* UiLib_ListGetNth(UiPartyPanel* panel, int32_t n) {
    for (std::int32_t i = 0; i < n && panel != nullptr; ++i) {
        panel = panel->forward;
    }
    return panel;
}

// For the species in kGenderedSpecies the mark is left out while the nickname equals the species
// name. Once renamed, the monster gets its mark like the others.
const char* UiLib_GetGenderMark(const MonRecord* monster) {
    const std::int32_t species = monster->species;
    if (std::find(std::begin(kGenderedSpecies), std::end(kGenderedSpecies), species) !=
        std::end(kGenderedSpecies)) {
        char name[sizeof monster->nickname + 1];
        NameOf(*monster, name);
        const char* speciesName = Species_GetName(species);
        if (speciesName != nullptr && std::strcmp(name, speciesName) == 0) {
            return "";
        }
    }
    return GenderText(Species_GetGender(species, monster->dvWord));
}

// Makes no name test, so unlike UiLib_GetGenderMark it also marks the gendered species under their
// own names.
void UiLib_PrintGenderMark(int32_t x, int32_t y, const MonRecord* monster) {
    Game::UiLib::TextPrint(x, y, 0, GenderText(Species_GetGender(monster->species, monster->dvWord)));
}

} // extern "C"
