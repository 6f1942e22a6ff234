// The party being built on the pick screen: six slots above the creature grid, fed by the grid while
// it has the input and taking over with its menu once the party is full (or on START where the rules
// allow): finish, register, look at or change members, start over, or give held items. The register
// form writes finished parties as registered teams and offers the next one.
//
//   1. popups / 2. placement / 3. set-up and the grid's calls / 4. update / 5. drawing / 6. queries

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/core/BattleRules.h"
#include "game/core/Pads.h"
#include "game/core/Utilities.h"
#include "game/graphics/CreatureDisplay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Runs the six-slot party as a state machine: EntryParty_Update steps the current state once, then
// reports what needs redrawing. The grid's calls that change the party act only in the picking
// state, and most lead on to the to-grid state, which waits for the grid before picking resumes.
// The menu, the notices and the prompt share the owner's single popup, so a state closes or
// collects it before another question is asked. Closing ends in the closed state, and results are
// given out only after it has lasted a few updates.
constexpr float kSlide = 16.0f;
constexpr std::int32_t kMessages = 15;
constexpr std::int32_t kCueAccept = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kEaseSlot = 2;
constexpr std::int32_t kX = 85;
constexpr std::int32_t kY = 91;
constexpr std::int32_t kWidth = 473;
constexpr std::int32_t kHeight = 143;
// Outside 0 to 3, so the popup ignores the pads and LookAtMembers reads them itself.
constexpr std::int32_t kPromptController = 255;
// Allows the menu on a party that is not yet full; it is also handed to the panel drawing.
constexpr std::uint32_t kShowCount = 1u << 31;
// With this flag a species can be taken only once; without it only the very same entry is refused.
constexpr std::uint32_t kSameSpeciesConflicts = 1u << 30;
// With this flag no held item counts as taken, however many members hold it.
constexpr std::uint32_t kItemsRepeat = 1u << 29;
constexpr std::uint32_t kHeldItems = 1u << 26;

// ---- 1. Popups --------------------------------------------------------------------------------------

constexpr ChoicePopupDef Popup(const ChoicePopupLine* lines, std::int16_t count, std::int16_t backResult,
                               std::int16_t backCue, std::int16_t anchorY = 240, std::int16_t alignY = 0,
                               std::uint8_t font = 16, std::uint8_t pitch = 32) {
    return ChoicePopupDef{0,    {},       0,  {},         320,     anchorY, 0,     alignY, 16, 19, 16,
                          19,   font,     24, pitch,      -1,      backResult, backCue, count, kMessages, lines};
}

// Each line gives a message, a cue, a result and an alignment. The result 0 here is never
// collected, as the prompt is only opened and closed.
constexpr ChoicePopupLine kPromptLine[1] = {{31, kCueAccept, 0, 0}};
constexpr ChoicePopupLine kRegisteredEntryLine[1] = {{33, 147, 1, 0}};
constexpr ChoicePopupLine kRegisteredLine[1] = {{33, kCueAccept, 1, 0}};
constexpr ChoicePopupLine kNotRegisteredLine[1] = {{34, kCueAccept, 1, 0}};
constexpr ChoicePopupLine kLimitLine[1] = {{35, kCueAccept, 1, 0}};
// The differing results give this popup a cursor, and choosing the second line equals pressing B,
// since both return -1.
constexpr ChoicePopupLine kAnotherLines[2] = {{66, 163, 1, 0}, {67, kCueBack, -1, 0}};

constexpr ChoicePopupDef kPrompt = Popup(kPromptLine, 1, -1, kCueBack);
constexpr ChoicePopupDef kRegisteredEntry = Popup(kRegisteredEntryLine, 1, 1, 147);
constexpr ChoicePopupDef kRegistered = Popup(kRegisteredLine, 1, 1, kCueAccept);
constexpr ChoicePopupDef kNotRegistered = Popup(kNotRegisteredLine, 1, 1, kCueAccept);
constexpr ChoicePopupDef kLimit = Popup(kLimitLine, 1, 1, kCueAccept, 255, 1);
constexpr ChoicePopupDef kAnother = Popup(kAnotherLines, 2, -1, kCueBack);

// The menu's lines: finish (or register this party), register as well, members, start over, items.
constexpr ChoicePopupLine kFinish = {26, 147, 1, 0};
// Has the message of kFinish, but its result 2 sends RunMenu to writing the team instead of
// finishing.
constexpr ChoicePopupLine kRegisterThis = {26, 147, 2, 0};
constexpr ChoicePopupLine kRegisterToo = {27, 148, 3, 0};
constexpr ChoicePopupLine kMembers = {28, 149, 4, 0};
constexpr ChoicePopupLine kStartOver = {29, 150, 5, 0};
constexpr ChoicePopupLine kGiveItems = {30, 151, 6, 0};
// kGiveItems must stay last in each menu, because the shorter variants leave it out just by
// passing a count one lower.
constexpr ChoicePopupLine kMenu0[5] = {kFinish, kRegisterToo, kMembers, kStartOver, kGiveItems};
constexpr ChoicePopupLine kMenu1[4] = {kRegisterThis, kMembers, kStartOver, kGiveItems};
constexpr ChoicePopupLine kMenu2[4] = {kFinish, kMembers, kStartOver, kGiveItems};

constexpr ChoicePopupDef Menu(const ChoicePopupLine* lines, std::int16_t count) {
    return Popup(lines, count, -1, kCueBack, 255, 1, 8, 28);
}
// Without held items each menu drops its last line.
constexpr ChoicePopupDef kMenus[6] = {Menu(kMenu0, 5), Menu(kMenu1, 4), Menu(kMenu2, 4),
                                      Menu(kMenu0, 4), Menu(kMenu1, 3), Menu(kMenu2, 3)};

// Null when the owner or its block is missing; Flags then reads as 0 and OverLimit as false.
const BattleRules* Rules(const EntryParty* p) {
    return p->owner != nullptr && p->owner->block != nullptr ? p->owner->block->rules : nullptr;
}

std::uint32_t Flags(const EntryParty* p) {
    const BattleRules* rules = Rules(p);
    return rules != nullptr ? rules->flags : 0;
}

bool RegisterForm(const EntryParty* p) {
    // A negative slot means an ordinary entry, which is what EntryParty_Init sets until
    // EntryParty_Open says otherwise.
    return p->registrationSlot >= 0;
}

const ChoicePopupDef* MenuFor(const EntryParty* p) {
    std::int32_t k = 2;
    if (RegisterForm(p)) {
        k = 1;
    } else if (p->owner != nullptr && p->owner->block != nullptr &&
               static_cast<std::int8_t>(p->owner->block->teamSizeClass) >= 0) {
        k = 0;
    }
    // Entries 3 to 5 repeat 0 to 2 without the items line: a register form whose rules lack
    // kHeldItems takes 1 + 3 = 4.
    return &kMenus[k + ((Flags(p) & kHeldItems) == 0 ? 3 : 0)];
}

// The rules' three-member level-sum limit is broken; a limit of 0 is none.
bool OverLimit(const EntryParty* p) {
    // A sum equal to the cap is allowed: with a cap of 155, a sum of 155 passes and 156 is over.
    const BattleRules* rules = Rules(p);
    return rules != nullptr && rules->levelSumCap != 0 &&
           static_cast<std::int32_t>(rules->levelSumCap) < UiLib_GetMinTrioLevelSum(&p->panel);
}

std::int32_t Controller(const EntryParty* p) {
    return TeamEntry_GetPlayerPort(p->owner);
}

bool Occupied(const EntryParty* p, std::int32_t k) {
    // Species 0 is what marks a slot as empty throughout; k must be 0 to 5.
    return p->panel.slots[k].monster.species != 0;
}

bool SameEntry(const UiPartySlot& a, const UiPartySlot& b) {
    return a.identity == b.identity && a.monster.species == b.monster.species;
}

void SetCursor(EntryParty* p, std::int32_t n) {
    UiLib_SetCursorWrap6(&p->panel, n);
}

// ---- 2. Placement ---------------------------------------------------------------------------------------

float Ease(float t) {
    // Clamping holds the ends of the curve when a timer runs past its range.
    return UiLib_Ease(kEaseSlot, std::clamp(t, 0.0f, 1.0f));
}

UiRect RectAt(const EntryParty* p, float timer) {
    if (p->state == ENTRY_PARTY_SWAP) {
        // In the first half the panel leaves to the right, from x 85 to 640; in the second it
        // comes in from the left, from -473 back to 85. At the midpoint it is out of sight.
        const float s = p->swapProgress;
        const float x = s <= 0.5f ? 640.0f + static_cast<float>(kX - 640) * Ease(1.0f - 2.0f * s)
                                  : static_cast<float>(-kWidth) + static_cast<float>(kX + kWidth) * Ease(2.0f * s - 1.0f);
        return UiRect{static_cast<std::int16_t>(x), kY, kWidth, kHeight};
    }
    float e = 1.0f;
    // The timer moves the panel only when it is closed or closing with slideUp set and a first
    // member present. At e = 0 y is -143, just above the screen; at e = 1, as in the remaining
    // cases, it is 234 - 143 = 91, which is kY.
    if ((p->state == ENTRY_PARTY_CLOSED || p->state == ENTRY_PARTY_CLOSING) && p->slideUp != 0 && Occupied(p, 0)) {
        e = Ease(timer / kSlide);
    }
    return UiRect{kX, static_cast<std::int16_t>(234.0f * e - 143.0f), kWidth, kHeight};
}

UiRect CursorRect(const EntryParty* p) {
    const UiRect at = RectAt(p, p->slideTimer);
    // The panel library gives the cursor relative to the panel, so the panel's own position is
    // added.
    UiRect r{};
    UiLib_GetPartyCursorRect(&p->panel, &r);
    r.x = static_cast<std::int16_t>(r.x + at.x);
    r.y = static_cast<std::int16_t>(r.y + at.y);
    return r;
}

void StartClosing(EntryParty* p) {
    // The state must change first: RectAt follows the timer only when closed or closing, and
    // EntryParty_UpdateMotion compares the two ends through it.
    p->state = ENTRY_PARTY_CLOSING;
    EntryParty_UpdateMotion(p, 0);
}

void Finish(EntryParty* p, std::int32_t exitDown) {
    // The grid is told to finish along with the party, so the owner must be set.
    EntryPickGrid_Finish(&p->owner->grid, exitDown);
    StartClosing(p);
}

} // namespace

extern "C" {

// ---- 3. Set-up and the grid's calls ----------------------------------------------------------------------

void EntryParty_Init(EntryParty* party, TeamEntryState* owner, const uint8_t* name, int16_t trainerId,
                     const EntryMember* members, const UiColor* frameColour) {
    party->owner = owner;
    UiLib_ResetPartyPanelTeam(&party->panel);
    UiLib_InitPartyPanel(&party->panel, owner != nullptr ? TeamEntry_GetPlayerPort(owner) : 0, frameColour);
    if (name != nullptr) {
        String_Copy(party->panel.teamName, reinterpret_cast<const char*>(name));
    }
    party->panel.teamValue = trainerId;
    if (members != nullptr) {
        for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
            UiPartySlot& slot = party->panel.slots[k];
            std::uint8_t head[4];
            std::memcpy(head, &members[k].mon, sizeof head);
            // A record whose first four bytes are zero is an unused member; zeroing the slot gives
            // it species 0, which reads as empty.
            if (head[0] == 0 && head[1] == 0 && head[2] == 0 && head[3] == 0) {
                std::memset(&slot.monster, 0, sizeof slot.monster);
                slot.identity = 0;
                continue;
            }
            slot.monster = members[k].mon;
            // The identity is copied bytewise because extra is a plain run of bytes.
            std::memcpy(&slot.identity, members[k].extra, sizeof slot.identity);
            // Comes after the record is copied, as it reads the species and the record from the
            // slot.
            Species_LoadModelData(slot.portrait, slot.monster.species, &slot.monster);
        }
    }
    party->slideUp = 0;
    party->registrationSlot = -1;
    // A party still showing, or closed for no more than 2 updates, goes straight to its menu in
    // full view. One settled longer waits in the set-up state, which Step leaves alone until
    // EntryParty_Open.
    if (party->state != ENTRY_PARTY_CLOSED || party->settle <= 2) {
        party->state = ENTRY_PARTY_MENU;
        party->slideTimer = kSlide;
    } else {
        party->state = ENTRY_PARTY_SET_UP;
        party->slideTimer = 0.0f;
    }
}

void EntryParty_Open(EntryParty* party, int32_t registrationSlot, int32_t slideUp, int32_t lastPlayer) {
    party->registrationSlot = static_cast<std::int8_t>(registrationSlot);
    party->slideUp = slideUp;
    party->lastPlayer = lastPlayer;
    party->state = ENTRY_PARTY_OPENING;
    party->slideTimer = 0.0f;
    EntryParty_UpdateMotion(party, 1);
    // Puts the cursor on the slot after the last member: three members give slot 3, while a full
    // party is held at 5.
    SetCursor(party, std::min(UiLib_CountActiveSlots(&party->panel), 5));
}

int32_t EntryParty_Close(EntryParty* party) {
    // Returns 0 when it is not the picking state, so the caller can tell that nothing was closed.
    if (party->state != ENTRY_PARTY_PICKING) {
        return 0;
    }
    StartClosing(party);
    return 1;
}

int32_t EntryParty_ClearAll(EntryParty* party) {
    if (party->state != ENTRY_PARTY_PICKING) {
        return 0;
    }
    for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
        UiLib_ClearPartySlot(&party->panel, k, RegisterForm(party) ? 1 : 0);
    }
    // The grid shows which creatures are in the party.
    party->owner->grid.changed = 1;
    SetCursor(party, 0);
    party->state = ENTRY_PARTY_TO_GRID;
    party->changed = 1;
    return 1;
}

int32_t EntryParty_OpenMenu(EntryParty* party) {
    // An empty party has nothing to finish, and without kShowCount the menu comes only once the
    // party is full.
    if (party->state != ENTRY_PARTY_PICKING || EntryParty_CountMembers(party) == 0 || (Flags(party) & kShowCount) == 0) {
        return 0;
    }
    Popup_Close(&party->owner->popup);
    party->state = ENTRY_PARTY_MENU;
    return 1;
}

// Returns 0 when it is not the party's turn, -1 when the party was empty and is now closing, and 1
// when the step back was handled.
int32_t EntryParty_Back(EntryParty* party) {
    if (party->state != ENTRY_PARTY_PICKING) {
        return 0;
    }
    if (EntryParty_CountMembers(party) == 0) {
        StartClosing(party);
        return -1;
    }
    const std::int32_t cursor = party->panel.cursor;
    // The cursor on an occupied slot means there is no free place to step back from, so the
    // members are shown instead.
    if (Occupied(party, cursor)) {
        party->state = ENTRY_PARTY_MEMBERS;
        return 1;
    }
    // The cursor waits on the free slot after the latest pick, so it moves back first and the
    // clearing then hits that pick: from slot 3 it removes the member in slot 2.
    SetCursor(party, cursor - 1);
    UiLib_ClearPartySlot(&party->panel, party->panel.cursor, RegisterForm(party) ? 1 : 0);
    party->changed = 1;
    party->state = ENTRY_PARTY_TO_GRID;
    return 1;
}

int32_t EntryParty_Take(EntryParty* party, const UiPartySlot* entry, int32_t item) {
    if (party->state != ENTRY_PARTY_PICKING) {
        return 0;
    }
    party->changed = 1;
    const std::int32_t cursor = party->panel.cursor;
    UiLib_SetPartySlot(&party->panel, entry, cursor, 0);
    // The item comes from the argument, not from the entry, so it is written after the slot has
    // been filled.
    party->panel.slots[cursor].monster.heldItem = static_cast<std::uint8_t>(item);
    if (UiLib_IsPartyFull(&party->panel) != 0) {
        Popup_Close(&party->owner->popup);
        // The level limit is checked here, when the party fills up, and a party over it gets the
        // notice before it can reach the menu.
        party->state = OverLimit(party) ? ENTRY_PARTY_LIMIT_NOTICE : ENTRY_PARTY_MENU;
        return 1;
    }
    std::int32_t next = cursor;
    // Searches for a free slot from the one after the cursor, wrapping round: with the cursor on 4
    // and only slot 1 free it tries 5, 0 and 1. The party is not full here, so one is found.
    for (std::int32_t k = 1; k <= TEAM_ENTRY_MEMBERS; ++k) {
        next = (cursor + k) % TEAM_ENTRY_MEMBERS;
        if (!Occupied(party, next)) {
            break;
        }
    }
    SetCursor(party, next);
    party->state = ENTRY_PARTY_TO_GRID;
    return 1;
}

int32_t EntryParty_CanTake(const EntryParty* party, const UiPartySlot* entry) {
    const std::int32_t species = entry->monster.species;
    // The rules count species from 0, so species 1 is asked about as 0. An empty entry is refused
    // before that subtraction.
    if (species == 0 || BattleRules_AllowsSpecies(Rules(party), species - 1, entry->monster.level) == 0) {
        return 0;
    }
    const bool bySpecies = (Flags(party) & kSameSpeciesConflicts) != 0;
    for (const UiPartySlot& member : party->panel.slots) {
        if (member.monster.species == 0) {
            continue;
        }
        if (bySpecies ? member.monster.species == species : SameEntry(member, *entry)) {
            return 0;
        }
    }
    return 1;
}

int32_t EntryParty_Contains(const EntryParty* party, const UiPartySlot* entry) {
    for (const UiPartySlot& member : party->panel.slots) {
        if (member.monster.species != 0 && SameEntry(member, *entry)) {
            return 1;
        }
    }
    return 0;
}

int32_t EntryParty_IsItemTaken(const EntryParty* party, int32_t item) {
    if (item == 0 || (Flags(party) & kItemsRepeat) != 0) {
        return 0;
    }
    for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
        // The member under the cursor is left out, because it is the one choosing and may keep its
        // own item.
        if (k != party->panel.cursor && Occupied(party, k) && party->panel.slots[k].monster.heldItem == item) {
            return 1;
        }
    }
    return 0;
}

void EntryParty_BuildTakenItems(const EntryParty* party, uint32_t* set, int32_t member) {
    // set must have room for UI_ITEM_SET_WORDS words. It is cleared first, so rules that let items
    // repeat yield an empty set.
    std::memset(set, 0, UI_ITEM_SET_WORDS * sizeof *set);
    if ((Flags(party) & kItemsRepeat) != 0) {
        return;
    }
    // A member outside 0 to 5 skips the species check, and then no slot is left out below.
    if (member >= 0 && member < TEAM_ENTRY_MEMBERS) {
        UiLib_MarkUnusableSpeciesItems(set, party->panel.slots[member].monster.species);
    }
    for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
        const std::uint8_t item = party->panel.slots[k].monster.heldItem;
        if (k != member && Occupied(party, k) && item != 0) {
            UiLib_SetBit(set, item, 1);
        }
    }
}

int32_t EntryParty_CopyMonRecords(const EntryParty* party, MonRecord* dst) {
    if (EntryParty_IsSettledClosed(party) == 0) {
        return 0;
    }
    const std::int32_t n = UiLib_CountActiveSlots(&party->panel);
    // Copies the first n slots in order, so dst needs room for up to TEAM_ENTRY_MEMBERS records.
    // Before the party has settled closed nothing is written and 0 is returned.
    for (std::int32_t k = 0; k < n; ++k) {
        dst[k] = party->panel.slots[k].monster;
    }
    return n;
}

int32_t EntryParty_GetResult(const EntryParty* party) {
    if (EntryParty_IsSettledClosed(party) == 0) {
        return 0;
    }
    // Once settled, 1 means a party was made and -1 that it was left empty; 0 above means there is
    // no result yet.
    return EntryParty_CountMembers(party) > 0 ? 1 : -1;
}

void EntryParty_GetRect(const EntryParty* party, UiRect* rect) {
    *rect = RectAt(party, party->slideTimer);
}

void EntryParty_UpdateMotion(const EntryParty* party, int32_t opening) {
    // Works out both ends of the slide for the present state and passes them in the order of
    // travel.
    const UiRect closed = RectAt(party, 0.0f);
    const UiRect open = RectAt(party, kSlide);
    if (opening != 0) {
        UiLib_UpdateWindowMotionFlags(&closed, &open);
    } else {
        UiLib_UpdateWindowMotionFlags(&open, &closed);
    }
}

// ---- 4. Update ---------------------------------------------------------------------------------------------

} // extern "C"

namespace {

void RunMenu(EntryParty* p) {
    TeamEntryState* o = p->owner;
    // Popup_Run opens the menu on the first call and returns 0 until it is answered, so the
    // default case means keep waiting.
    switch (Popup_Run(&o->popup, MenuFor(p), Controller(p), -1)) {
    case 1:
        Finish(p, p->lastPlayer);
        break;
    // Both register the party; what follows the write depends on RegisterForm, not on which line
    // was chosen.
    case 2:
    case 3:
        p->state = ENTRY_PARTY_WRITE;
        break;
    case 4:
        SetCursor(p, 0);
        p->state = ENTRY_PARTY_MEMBERS;
        break;
    case 5:
        UiLib_ClearPartySlots(&p->panel);
        SetCursor(p, 0);
        p->state = ENTRY_PARTY_TO_GRID;
        p->changed = 1;
        break;
    case 6:
        for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
            // The old items are kept so that backing out at the first member can restore them. All
            // are taken off first, so only items given in this round count as taken.
            p->savedItems[k] = p->panel.slots[k].monster.heldItem;
            p->panel.slots[k].monster.heldItem = 0;
        }
        SetCursor(p, 0);
        p->state = ENTRY_PARTY_OPEN_ITEMS;
        p->changed = 1;
        break;
    case -1: {
        const std::int32_t n = EntryParty_CountMembers(p);
        // Four members put the cursor on free slot 4, six on slot 5. The to-grid state then clears
        // that slot, so leaving the menu with a full party gives up its last member.
        SetCursor(p, n == TEAM_ENTRY_MEMBERS ? n - 1 : n);
        p->state = ENTRY_PARTY_TO_GRID;
        p->changed = 1;
        break;
    }
    default:
        break;
    }
}

void EndItems(EntryParty* p) {
    p->state = ENTRY_PARTY_MENU;
    Summary_Close(&p->owner->summary);
    ItemChooser_Close(&p->owner->itemChooser);
}

void RunItemChooser(EntryParty* p) {
    const std::int32_t r = ItemChooser_GetResult(&p->owner->itemChooser);
    // The chooser returns -1 while undecided and -2 for backing out; other values are the item
    // chosen.
    if (r == -1) {
        return;
    }
    const std::int32_t cursor = p->panel.cursor;
    MonRecord& member = p->panel.slots[cursor].monster;
    if (r == -2) {
        member.heldItem = 0;
        Game::UiLib::PlayCue(kCueBack);
        // Backing out at the first member abandons the whole round and restores what everyone
        // held. Further on it only returns to the member before.
        if (cursor == 0) {
            EndItems(p);
            for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
                p->panel.slots[k].monster.heldItem = p->savedItems[k];
            }
        } else {
            SetCursor(p, cursor - 1);
            p->state = ENTRY_PARTY_OPEN_ITEMS;
        }
        return;
    }
    member.heldItem = static_cast<std::uint8_t>(r);
    Game::UiLib::PlayCue(kCueAccept);
    // The last slot is tested first, so the slot after it is never read. A free next slot also
    // ends the round, so a party of three finishes after slot 2.
    if (cursor == TEAM_ENTRY_MEMBERS - 1 || !Occupied(p, cursor + 1)) {
        EndItems(p);
    } else {
        SetCursor(p, cursor + 1);
        p->state = ENTRY_PARTY_OPEN_ITEMS;
    }
}

void ShowMember(EntryParty* p, std::int32_t kind, std::int32_t registerCue) {
    TeamEntryState* o = p->owner;
    const std::int32_t cursor = p->panel.cursor;
    // The set is rebuilt for this member before either screen opens, because the chooser and the
    // summary are both handed it.
    EntryParty_BuildTakenItems(p, o->takenItems, cursor);
    if (kind == 3) {
        ItemChooser_Open(&o->itemChooser, p->savedItems[cursor], o->takenItems, 1);
    }
    const UiRect at = CursorRect(p);
    Summary_Show(&o->summary, Controller(p), &p->panel.slots[cursor], kind, o->takenItems, &at, &at,
                 RegisterForm(p) ? registerCue : 146);
}

void LookAtMembers(EntryParty* p) {
    TeamEntryState* o = p->owner;
    // Called on each update, which opens the prompt once and then just keeps it up.
    Popup_Open(&o->popup, &kPrompt, kPromptController, -1);
    // Buttons wait while the cursor is still on its way from its previous slot.
    if (p->panel.cursor != p->panel.previousCursor) {
        return;
    }
    const std::int32_t port = Controller(p);
    const PadState* pad = port >= 0 && port <= 3 ? PadStatePtrs[port] : nullptr;
    const std::uint16_t pressed = pad != nullptr ? pad->pressed : 0;
    if ((pressed & PAD_BUTTON_A) != 0 && Occupied(p, p->panel.cursor)) {
        Game::UiLib::PlayCue(kCueAccept);
        Popup_Close(&o->popup);
        p->state = ENTRY_PARTY_OPEN_SUMMARY;
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Popup_Close(&o->popup);
        Game::UiLib::PlayCue(kCueBack);
        // A party over the limit may not reach the menu. With six members the cursor goes to slot
        // 5, and the to-grid state clears it so another can be picked.
        if (OverLimit(p)) {
            const std::int32_t n = EntryParty_CountMembers(p);
            SetCursor(p, n < 2 ? 0 : n - 1);
            p->state = ENTRY_PARTY_TO_GRID;
        } else {
            p->state = ENTRY_PARTY_MENU;
        }
    } else {
        UiLib_MovePartyCursor(&p->panel);
    }
}

// Steps the state; whether it asks for the panel to be redrawn.
bool Step(EntryParty* p) {
    TeamEntryState* o = p->owner;
    const float s = UiLib_GetFrameStep();
    switch (p->state) {
    case ENTRY_PARTY_CLOSED:
        // Counts the updates since closing and stops at 255, so it cannot wrap round and make a
        // settled party look unsettled.
        if (p->settle < 255) {
            ++p->settle;
        }
        return false;
    case ENTRY_PARTY_OPENING:
        p->slideTimer += s;
        if (p->slideTimer >= kSlide) {
            p->slideTimer = kSlide;
            p->state = UiLib_IsPartyFull(&p->panel) != 0 ? ENTRY_PARTY_MENU : ENTRY_PARTY_TO_GRID;
        }
        return true;
    case ENTRY_PARTY_CLOSING:
        p->slideTimer -= s;
        if (p->slideTimer <= 0.0f) {
            p->slideTimer = 0.0f;
            p->state = ENTRY_PARTY_CLOSED;
            // Starting again from 0 holds results back until the third update in the closed state.
            p->settle = 0;
        }
        return true;
    case ENTRY_PARTY_MENU:
        RunMenu(p);
        return false;
    case ENTRY_PARTY_REGISTERED:
        if (Popup_Run(&o->popup, RegisterForm(p) ? &kRegistered : &kRegisteredEntry, Controller(p), -1) != 0) {
            // Only the register form goes on to offer another team, and only while no more than 9
            // teams are registered.
            if (!RegisterForm(p) || TeamEntry_CountRegisteredTeams(o) > 9) {
                Finish(p, 0);
            } else {
                p->state = ENTRY_PARTY_ANOTHER;
            }
        }
        return false;
    case ENTRY_PARTY_NOT_REGISTERED:
        if (Popup_Run(&o->popup, &kNotRegistered, Controller(p), -1) != 0) {
            Popup_Close(&o->popup);
            p->state = ENTRY_PARTY_MENU;
        }
        return false;
    case ENTRY_PARTY_LIMIT_NOTICE: {
        const BattleRules* rules = Rules(p);
        // The cap is passed as the popup's number, which the text shows through argument slot 3.
        if (Popup_Run(&o->popup, &kLimit, Controller(p), rules != nullptr ? rules->levelSumCap : 0) != 0) {
            SetCursor(p, 0);
            p->state = ENTRY_PARTY_MEMBERS;
        }
        return false;
    }
    case ENTRY_PARTY_CHECK_LIMIT:
        Popup_Close(&o->popup);
        p->state = OverLimit(p) ? ENTRY_PARTY_LIMIT_NOTICE : ENTRY_PARTY_MENU;
        return false;
    case ENTRY_PARTY_OPEN_SUMMARY:
        ShowMember(p, 1, 150);
        p->state = ENTRY_PARTY_SUMMARY;
        return false;
    case ENTRY_PARTY_CHOOSING_ITEM:
        RunItemChooser(p);
        return true;
    case ENTRY_PARTY_ANOTHER:
        switch (Popup_Run(&o->popup, &kAnother, Controller(p), -1)) {
        case -1:
            Finish(p, p->lastPlayer);
            break;
        case 1:
            p->state = ENTRY_PARTY_SWAP;
            p->swapProgress = 0.0f;
            // Must be reset for each swap, or the next one would not empty the party at its
            // midpoint.
            p->swapMidpointDone = 0;
            break;
        default:
            break;
        }
        return false;
    case ENTRY_PARTY_TO_GRID:
        // The state stays here until the grid reports it is ready, which may take several updates.
        if (EntryPickGrid_SkipToPickable(&o->grid) != 0) {
            // Picking fills the slot under the cursor, so whatever was there is removed before the
            // grid takes over.
            UiLib_ClearPartySlot(&p->panel, p->panel.cursor, RegisterForm(p) ? 1 : 0);
            p->state = ENTRY_PARTY_PICKING;
            p->changed = 1;
        }
        return true;
    case ENTRY_PARTY_PICKING:
        return true;
    case ENTRY_PARTY_SUMMARY: {
        std::int32_t item = 0;
        const std::int32_t r = Summary_GetResult(&o->summary, &item);
        if (r == 2) {
            p->state = ENTRY_PARTY_MEMBERS;
            p->slideTimer = kSlide;
        } else if (r == 1) {
            EntryPickGrid_SkipToPickable(&o->grid);
            p->changed = 1;
            p->state = ENTRY_PARTY_PICKING;
        }
        return false;
    }
    case ENTRY_PARTY_SWAP:
        p->swapProgress += s / kSlide;
        // The party is emptied and moves to the next registration slot while the panel is out of
        // sight. The flag makes this happen once, as progress stays above one half for the rest of
        // the swap.
        if (p->swapProgress >= 0.5f && p->swapMidpointDone == 0) {
            ++p->registrationSlot;
            UiLib_ClearPartySlots(&p->panel);
            SetCursor(p, 0);
            p->swapMidpointDone = 1;
        }
        if (p->swapProgress >= 1.0f) {
            p->swapProgress = 1.0f;
            p->state = ENTRY_PARTY_TO_GRID;
        }
        return true;
    case ENTRY_PARTY_WRITE:
        Popup_Close(&o->popup);
        // Writing needs the popup fully closed. Popup_Run closes it in the same call that hands
        // out the menu's answer, so coming from RunMenu this holds.
        if (o->popup.state != POPUP_CLOSED) {
            p->state = ENTRY_PARTY_NOT_REGISTERED;
        } else {
            p->state = TeamEntry_SaveRegisteredTeam(o, p) != 0 ? ENTRY_PARTY_REGISTERED : ENTRY_PARTY_NOT_REGISTERED;
        }
        return true;
    case ENTRY_PARTY_MEMBERS:
        LookAtMembers(p);
        return true;
    case ENTRY_PARTY_OPEN_ITEMS:
        // Shows the member under the cursor and then waits; RunItemChooser returns here after
        // moving the cursor, so the two states alternate once for each member.
        ShowMember(p, 3, 152);
        p->state = ENTRY_PARTY_CHOOSING_ITEM;
        return true;
    default:
        return false;
    }
}

bool CursorOnEmpty(const EntryParty* p) {
    return !RegisterForm(p) && p->state == ENTRY_PARTY_PICKING && !Occupied(p, p->panel.cursor);
}

std::uint64_t Key(const EntryParty* p) {
    // The address serves as the panel's key, and address + 1 as that of the label on the free
    // slot. It still lies inside the party, so it is no other object's address.
    return reinterpret_cast<std::uintptr_t>(p);
}

} // namespace

extern "C" {

void EntryParty_Update(EntryParty* party, UiDirtyRectList* list) {
    if (party->owner == nullptr) {
        return;
    }
    const bool asked = Step(party);
    std::int32_t redraw = asked ? 1 : 0;
    // The frame colour is stepped in place through the panel's pointer, so the colour must be in
    // writable memory that outlives the party.
    auto* colour = const_cast<UiColor*>(party->panel.frameColor);
    if (colour != nullptr) {
        redraw |= UiLib_StepColorToward(colour, UiLib_GetIndexColor(party->owner->player));
    }
    // Each of these also advances an animation, so all are called even when a redraw is already
    // certain.
    redraw |= UiLib_UpdatePartyCursor(&party->panel);
    redraw |= UiLib_AdvanceSlotFlashes(&party->panel);
    redraw |= party->changed;
    // The request is used up here, even when there is no list to report it to.
    party->changed = 0;
    if (list == nullptr) {
        return;
    }
    const UiRect r = RectAt(party, party->slideTimer);
    UiLib_AddDirtyRect(list, Key(party), redraw, r.x, r.y, r.width, r.height);
    if (CursorOnEmpty(party)) {
        const UiRect c = CursorRect(party);
        // The label pulses, so it asks for a redraw on each update under a key of its own and
        // leaves the panel alone.
        UiLib_AddDirtyRect(list, Key(party) + 1, 1, c.x, c.y, c.width, c.height);
    }
}

// ---- 5. Drawing ----------------------------------------------------------------------------------------------

void EntryParty_Draw(EntryParty* party, UiDirtyRectList* list) {
    const TeamEntryState* o = party->owner;
    if (o == nullptr || o->block == nullptr) {
        return;
    }
    if (UiLib_IsDirty(list, Key(party)) != 0) {
        const UiRect r = RectAt(party, party->slideTimer);
        const std::int32_t player = o->player;
        // A player number beyond the table's end gets icon 0 instead of reading past slotMap.
        const std::int32_t icon = player < TEAM_ENTRY_PLAYERS ? o->block->slotMap[player] : 0;
        UiLib_DrawPartyPanel(&party->panel, r.x, r.y, party->registrationSlot, icon, player,
                             party->slideTimer / kSlide, o->background, nullptr, (Flags(party) & kShowCount) != 0 ? 1 : 0,
                             EntryParty_IsBusy(party), party->state == ENTRY_PARTY_MEMBERS ? 1 : 0, 0,
                             RegisterForm(party) ? o->placeholder : nullptr);
    }
    // Drawn after the panel so that it lies on top of it.
    if (CursorOnEmpty(party) && UiLib_IsDirty(list, Key(party) + 1) != 0) {
        const UiRect c = CursorRect(party);
        UiLib_DrawPulsingLabel(c.x + c.width / 2, c.y + c.height / 2, party->panel.cursor);
    }
}

// ---- 6. Queries ------------------------------------------------------------------------------------------------

int32_t EntryParty_IsRegisterForm(const EntryParty* party) {
    return RegisterForm(party) ? 1 : 0;
}

int32_t EntryParty_IsSettledClosed(const EntryParty* party) {
    // Being closed is not enough: settle must be above 2, so the callers that read results see
    // them a few updates later.
    return party->state == ENTRY_PARTY_CLOSED && party->settle > 2 ? 1 : 0;
}

int32_t EntryParty_IsOnEmptyMember(const EntryParty* party) {
    return CursorOnEmpty(party) ? 1 : 0;
}

int32_t EntryParty_IsBusy(const EntryParty* party) {
    switch (party->state) {
    case ENTRY_PARTY_CHECK_LIMIT:
    case ENTRY_PARTY_OPEN_SUMMARY:
    case ENTRY_PARTY_CHOOSING_ITEM:
    case ENTRY_PARTY_TO_GRID:
    case ENTRY_PARTY_PICKING:
    case ENTRY_PARTY_SUMMARY:
    case ENTRY_PARTY_MEMBERS:
    case ENTRY_PARTY_OPEN_ITEMS:
        return 1;
    default:
        // States declared after ENTRY_PARTY_OPEN_ITEMS count as busy by their order alone, so
        // where a new state is placed in the enumeration matters.
        return party->state > ENTRY_PARTY_OPEN_ITEMS ? 1 : 0;
    }
}

int32_t EntryParty_IsInState17(const EntryParty* party) {
    return party->state == ENTRY_PARTY_MEMBERS ? 1 : 0;
}

int32_t EntryParty_CountMembers(const EntryParty* party) {
    std::int32_t n = 0;
    for (const UiPartySlot& slot : party->panel.slots) {
        // Counts occupied slots wherever they are, so gaps between members do not matter.
        n += slot.monster.species != 0 ? 1 : 0;
    }
    return n;
}

} // extern "C"
