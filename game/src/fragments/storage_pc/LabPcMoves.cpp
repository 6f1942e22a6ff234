// The storage PC's creature moves, swaps, releases and held items, with the creatures' mail kept in
// step.
//
// Index: 1. lookups / 2. mail list primitives / 3. mail that follows a creature / 4. creatures

#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabItemRules.h"

#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Moves, swaps and releases creatures between boxes, and moves the mail they hold along with them.
// Where a record lives depends on the source of the creature's box: party mail is indexed by
// position, save box mail by the creature's own mail number, and creatures in the cartridge boxes
// share one scratch record. The creature functions therefore settle the mail first, while box
// pointers and indices still describe the old place, and rearrange the box entries afterwards.
// Boxes and mail lists carry a changed flag that is raised as they are modified, and gLabMailUsed
// records which held entries are taken.
constexpr std::uint8_t kAbsent = 255;
// Index of the last byte of a mail record, which names the item the letter is written on. Mail
// taken from the scratch record gets it filled in from the creature's held item.
constexpr std::uint32_t kStationery = LAB_MAIL_BYTES - 1;

std::uint32_t SourceOf(const LabMonBox* box) {
    return box->source->index;
}

std::uint32_t SourceOf(const LabMonSlot* slot) {
    return SourceOf(slot->box);
}

bool InSave(const LabMonBox* box) {
    return SourceOf(box) == LAB_SOURCE_SAVE_BOXES;
}

bool HoldsMail(const LabMonSlot* slot) {
    return Item_IsMail(slot->mon.heldItem) != 0;
}

// The mail list that keeps the mail of a source's creatures; none for the cartridge boxes.
bool MailListOf(std::uint32_t source, std::uint32_t* list) {
    if (source == LAB_SOURCE_PARTY) {
        *list = LAB_MAIL_PARTY;
        return true;
    }
    if (source == LAB_SOURCE_SAVE_BOXES) {
        *list = LAB_MAIL_HELD;
        return true;
    }
    return false;
}

// Indexed lists: every entry may be in use; mailboxes: the first count.
std::uint32_t UsedEntries(std::uint32_t list) {
    const LabMailList& l = gLabMailLists[list];
    return list == LAB_MAIL_PARTY || list == LAB_MAIL_HELD ? l.capacity : l.count;
}

void Zero(LabMailRecord* mail) {
    std::memset(mail, 0, sizeof *mail);
}

// The scratch record lies in no list, so LabMail_FindList gives 0 for it and list 0 is the one
// marked.
void MarkList(const LabMailRecord* mail) {
    gLabMailLists[LabMail_FindList(mail)].changed = 1;
}

// A creature that changes between the game save and the cartridge.
void SetTransferFriendship(LabMonSlot* slot) {
    if (LabLib_IsEgg(&slot->mon) == 0) {
        slot->mon.friendship = LAB_TRANSFER_FRIENDSHIP;
    }
}

} // namespace

extern "C" {

// ---- 1. Lookups ---------------------------------------------------------------------------------

LabMonBox* LabPc_GetBox(uint32_t source, uint32_t n) {
    if (gLabMonSources == nullptr || source >= LAB_MON_SOURCES || n >= gLabMonSources[source].boxCount) {
        return nullptr;
    }
    return gLabMonSources[source].boxes[n];
}

// Scans the box instead of trusting slot->position. The result is a byte with 255 as the absent
// value, so index 255 can't be told from a failed search.
uint8_t LabMonSlot_IndexInBox(const LabMonSlot* slot) {
    const LabMonBox* box = slot->box;
    if (box == nullptr) {
        return kAbsent;
    }
    for (std::uint32_t i = 0; i < box->count; ++i) {
        if (box->entries[i] == slot) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return kAbsent;
}

uint8_t LabMonBox_IndexInSource(const LabMonBox* box) {
    const LabMonSource* source = box->source;
    for (std::uint32_t i = 0; i < source->boxCount2; ++i) {
        if (source->boxes[i] == box) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return kAbsent;
}

// Finds the record through the creature's present box, so callers must ask before slot->box, the
// box order or the mail number changes. Null means that the position or number points at no entry.
LabMailRecord* LabMonSlot_GetMail(const LabMonSlot* slot) {
    switch (SourceOf(slot)) {
    case LAB_SOURCE_PARTY: {
        const std::uint32_t i = LabMonSlot_IndexInBox(slot);
        const LabMailList& party = gLabMailLists[LAB_MAIL_PARTY];
        // An absent slot comes back as 255 and is turned away by this test as long as the capacity
        // is no larger than that.
        return i < party.capacity ? &party.entries[i] : nullptr;
    }
    case LAB_SOURCE_CARTRIDGE_BOXES:
        return gLabScratchMail;
    default: {
        const std::uint32_t n = slot->mon.mailNumber;
        const LabMailList& held = gLabMailLists[LAB_MAIL_HELD];
        // Mail numbers start at 1 and 0 means none: number 3 is entries[2], while 0 or a number
        // above the capacity gives null.
        return n >= 1 && n <= held.capacity ? &held.entries[n - 1] : nullptr;
    }
    }
}

// Tells the list from the record's address alone. In a mailbox, entries past the count belong to
// no list. The result 0 means either list 0 or no list, so callers that care about the difference
// must test for it themselves.
uint32_t LabMail_FindList(const LabMailRecord* mail) {
    for (std::uint32_t list = 0; list < LAB_MAIL_LISTS; ++list) {
        const LabMailList& l = gLabMailLists[list];
        if (l.entries != nullptr && mail >= l.entries && mail < l.entries + UsedEntries(list)) {
            return list;
        }
    }
    return 0;
}

// Checks against the whole capacity, not the used part, and returns the capacity itself when the
// record is not in the list.
uint32_t LabMail_IndexOf(const LabMailRecord* mail, uint32_t list) {
    const LabMailList& l = gLabMailLists[list];
    if (l.entries != nullptr && mail >= l.entries && mail < l.entries + l.capacity) {
        return static_cast<std::uint32_t>(mail - l.entries);
    }
    return l.capacity;
}

uint32_t LabMail_CountFree(void) {
    return static_cast<std::uint32_t>(std::count(std::begin(gLabMailUsed), std::end(gLabMailUsed), 0));
}

uint32_t LabMail_FirstFreeHeld(void) {
    // Gives a zero-based entry; the creature's mail number is this plus one. When no flag is 0 the
    // search ends at the array's length, which is not a valid entry.
    return static_cast<std::uint32_t>(std::find(std::begin(gLabMailUsed), std::end(gLabMailUsed), 0) -
                                      std::begin(gLabMailUsed));
}

// ---- 2. Mail list primitives --------------------------------------------------------------------

void LabMail_Remove(LabMailRecord* mail) {
    // The scratch record, and a record of no list, count as the party's.
    const std::uint32_t list = mail == gLabScratchMail ? std::uint32_t{LAB_MAIL_PARTY} : LabMail_FindList(mail);
    LabMailList& l = gLabMailLists[list];
    l.changed = 1;
    if (mail != gLabScratchMail && (list == LAB_MAIL_CARTRIDGE_BOX || list == LAB_MAIL_SAVE_BOX)) {
        // A mailbox closes up.
        const std::uint32_t i = LabMail_IndexOf(mail, list);
        // With 5 letters and i = 1, the 3 records behind it move down one place, the count becomes
        // 4 and entries[4] is zeroed.
        std::memmove(&l.entries[i], &l.entries[i + 1], sizeof(LabMailRecord) * (l.count - i - 1u));
        --l.count;
        Zero(&l.entries[l.count]);
        return;
    }
    if (list == LAB_MAIL_HELD && mail != gLabScratchMail) {
        const std::uint32_t i = LabMail_IndexOf(mail, list);
        if (i < LAB_HELD_MAIL_ENTRIES) {
            // Held entries never move, since creatures refer to them by number; the entry is just
            // marked free for LabMail_FirstFreeHeld.
            gLabMailUsed[i] = 0;
        }
    }
    Zero(mail);
}

// Moves a record instead of copying it: the source is cleared by LabMail_Remove at the end. In an
// indexed list the entry is overwritten, in a mailbox the later letters make room. On an early
// return the source record is left as it was.
void LabMail_Put(LabMailRecord* mail, uint32_t list, uint32_t position) {
    LabMailList& l = gLabMailLists[list];
    if (l.entries == nullptr || position >= l.capacity) {
        return;
    }
    const LabMailRecord copy = *mail;
    l.changed = 1;
    if (list == LAB_MAIL_PARTY || list == LAB_MAIL_HELD) {
        l.entries[position] = copy;
        if (list == LAB_MAIL_HELD && position < LAB_HELD_MAIL_ENTRIES) {
            gLabMailUsed[position] = 1;
            gLabPcHeldMailNotice = 1;
        }
    } else {
        // A position equal to the count is allowed and adds at the end; anything beyond it would
        // leave a gap in the mailbox.
        if (l.count >= l.capacity || position > l.count) {
            return;
        }
        // With 4 letters and position 1, the 3 records from entries[1] on move up one place and
        // entries[1] is then free to be written.
        std::memmove(&l.entries[position + 1], &l.entries[position], sizeof(LabMailRecord) * (l.count - position));
        l.entries[position] = copy;
        ++l.count;
    }
    LabMail_Remove(mail);
}

// Moves a record to the end of a mailbox. The count goes up before LabMail_Remove runs, so a
// record already in this same mailbox is found and the list closes up over its old place.
void LabMail_Append(LabMailRecord* mail, uint32_t list) {
    LabMailList& l = gLabMailLists[list];
    if (l.entries == nullptr || l.count >= l.capacity) {
        return;
    }
    l.entries[l.count] = *mail;
    ++l.count;
    l.changed = 1;
    LabMail_Remove(mail);
}

void LabMail_SwapRecords(LabMailRecord* a, LabMailRecord* b) {
    std::swap(*a, *b);
}

void Lab_SwapBytes(uint8_t* a, uint8_t* b) {
    std::swap(*a, *b);
}

void Lab_SwapPointers(void** a, void** b) {
    std::swap(*a, *b);
}

void Lab_SwapWords(uint32_t* a, uint32_t* b) {
    std::swap(*a, *b);
}

// ---- 3. Mail that follows a creature ------------------------------------------------------------

void LabMail_MoveToSource(LabMonSlot* slot, LabMonBox* box, uint32_t position) {
    const std::uint32_t from = SourceOf(slot);
    const std::uint32_t to = SourceOf(box);
    std::uint32_t list = 0;
    // The record has to be looked up before the mail number is rewritten below, because a save box
    // creature's record is found through that number.
    LabMailRecord* mail = LabMonSlot_GetMail(slot);
    if (mail == nullptr || !MailListOf(to, &list)) {
        return;
    }
    std::uint32_t entry = position;
    if (to == LAB_SOURCE_SAVE_BOXES) {
        // The mail number travels with the creature inside the game save.
        if (from == LAB_SOURCE_SAVE_BOXES) {
            return;
        }
        // If entry 2 is the first free one, the creature gets mail number 3, and
        // LabMonSlot_GetMail later turns that back into entries[2].
        entry = LabMail_FirstFreeHeld();
        slot->mon.mailNumber = static_cast<std::uint8_t>(entry + 1);
    } else {
        slot->mon.mailNumber = 0;
    }
    if (mail == gLabScratchMail) {
        // Done before LabMail_Put copies the record, so that the stored letter carries its item.
        mail->bytes[kStationery] = slot->mon.heldItem;
    }
    LabMail_Put(mail, list, entry);
}

// Passes mail from one creature to another while both stay where they are. Unlike
// LabMail_MoveToSource, the mail number is written to the receiver and cleared on the giver.
void LabMail_MoveToCreature(LabMonSlot* from, LabMonSlot* to) {
    const std::uint32_t target = SourceOf(to);
    std::uint32_t list = 0;
    LabMailRecord* mail = LabMonSlot_GetMail(from);
    if (mail == nullptr || !MailListOf(target, &list)) {
        return;
    }
    std::uint32_t entry = 0;
    if (target == LAB_SOURCE_SAVE_BOXES) {
        if (SourceOf(from) == LAB_SOURCE_SAVE_BOXES) {
            // Both creatures use the same held list, so handing over the number is enough and the
            // record stays in its entry.
            to->mon.mailNumber = from->mon.mailNumber;
            from->mon.mailNumber = 0;
            return;
        }
        entry = LabMail_FirstFreeHeld();
        to->mon.mailNumber = static_cast<std::uint8_t>(entry + 1);
    } else {
        to->mon.mailNumber = 0;
        entry = LabMonSlot_IndexInBox(to);
    }
    from->mon.mailNumber = 0;
    if (mail == gLabScratchMail) {
        mail->bytes[kStationery] = from->mon.heldItem;
    }
    LabMail_Put(mail, list, entry);
}

// For two creatures that trade held items but keep their places. It reads the held items to see
// who has mail, so it must run before the items themselves are exchanged; afterwards the letter
// would be looked for on the wrong side.
void LabMail_SwapHeld(LabMonSlot* a, LabMonSlot* b) {
    const bool mailA = HoldsMail(a);
    const bool mailB = HoldsMail(b);
    if (mailA && mailB) {
        LabMailRecord* ra = LabMonSlot_GetMail(a);
        LabMailRecord* rb = LabMonSlot_GetMail(b);
        if (ra != nullptr && rb != nullptr) {
            LabMail_SwapRecords(ra, rb);
            MarkList(ra);
            MarkList(rb);
        }
    } else if (mailA) {
        LabMail_MoveToCreature(a, b);
    } else if (mailB) {
        LabMail_MoveToCreature(b, a);
    }
}

// For two creatures that trade places and keep their items. It must run before the box pointers
// and entries change, as both records and the target positions are found through them.
void LabMail_ExchangeHeld(LabMonSlot* a, LabMonSlot* b) {
    const bool mailA = HoldsMail(a);
    const bool mailB = HoldsMail(b);
    if (mailA && mailB) {
        const std::uint32_t sa = SourceOf(a);
        const std::uint32_t sb = SourceOf(b);
        // Inside the save boxes each letter is tied to its creature by number, so a change of
        // place needs no mail work.
        if (sa == LAB_SOURCE_SAVE_BOXES && sb == LAB_SOURCE_SAVE_BOXES) {
            return;
        }
        LabMailRecord* ra = LabMonSlot_GetMail(a);
        LabMailRecord* rb = LabMonSlot_GetMail(b);
        if (ra == nullptr || rb == nullptr) {
            return;
        }
        LabMail_SwapRecords(ra, rb);
        MarkList(ra);
        MarkList(rb);
        const bool saveAndParty = (sa == LAB_SOURCE_SAVE_BOXES && sb == LAB_SOURCE_PARTY) ||
                                  (sa == LAB_SOURCE_PARTY && sb == LAB_SOURCE_SAVE_BOXES);
        // The contents have traded places, so the numbers must follow. If a is in the save with
        // number 4 and b in the party with 0, b's letter is now in held entry 3: b takes number 4
        // and a takes 0.
        if (saveAndParty) {
            std::swap(a->mon.mailNumber, b->mon.mailNumber);
        }
    } else if (mailA) {
        // The other creature has no mail, so its place in an indexed list can be overwritten.
        LabMail_MoveToSource(a, b->box, LabMonSlot_IndexInBox(b));
    } else if (mailB) {
        LabMail_MoveToSource(b, a->box, LabMonSlot_IndexInBox(a));
    }
}

// ---- 4. Creatures -------------------------------------------------------------------------------

void LabMon_InsertIntoBox(LabMonSlot* slot, LabMonBox* box, uint32_t position) {
    if (box->count >= box->capacity || position > box->count) {
        return;
    }
    // Compared while slot->box is still the old box; it is replaced at the end.
    if (InSave(slot->box) != InSave(box)) {
        SetTransferFriendship(slot);
    }
    if (SourceOf(box) == LAB_SOURCE_PARTY) {
        // The party's mail stays one entry per position.
        LabMailList& party = gLabMailLists[LAB_MAIL_PARTY];
        if (party.entries != nullptr && position < party.capacity) {
            // Opens a gap that matches the one about to open in the box. With a capacity of 6 and
            // position 1, 4 records move up and the last one drops out.
            std::memmove(&party.entries[position + 1], &party.entries[position],
                         sizeof(LabMailRecord) * (party.capacity - 1u - position));
            Zero(&party.entries[position]);
            party.changed = 1;
        }
    }
    // Must come after the party gap is opened, or the shift would carry the letter away from its
    // creature, and before the detach, which closes up the old party mail.
    if (HoldsMail(slot)) {
        LabMail_MoveToSource(slot, box, position);
    }
    // Runs from the end down so that no pointer is overwritten before it is copied: with 3
    // creatures and position 1, entry 2 goes to 3, then 1 to 2.
    for (std::uint32_t i = box->count; i > position; --i) {
        box->entries[i] = box->entries[i - 1];
        box->entries[i]->position = static_cast<std::uint8_t>(i);
    }
    box->entries[position] = slot;
    ++box->count;
    box->changed = 1;
    // Works on the old box, since slot->box has not been changed yet. Mail is not dropped here
    // because it has already been moved.
    LabMon_Detach(slot, 0);
    slot->position = static_cast<std::uint8_t>(position);
    slot->box = box;
}

// Takes a creature out of its box and closes the gap. The slot's own box and position are left as
// they are for the caller to set. With dropMail the letter is erased first, while the creature can
// still be found in its box.
void LabMon_Detach(LabMonSlot* slot, int32_t dropMail) {
    if (dropMail != 0 && HoldsMail(slot)) {
        if (LabMailRecord* mail = LabMonSlot_GetMail(slot)) {
            LabMail_Remove(mail);
        }
    }
    LabMonBox* box = slot->box;
    if (box == nullptr || box->count == 0) {
        return;
    }
    --box->count;
    box->changed = 1;
    std::uint32_t b = 0;
    while (b < box->count && box->entries[b] != slot) {
        ++b;
    }
    // The count is already one lower, so the search leaves out the last entry. Not found therefore
    // means the creature was last, and nothing has to move down.
    const bool found = b < box->count;
    if (SourceOf(box) == LAB_SOURCE_PARTY) {
        LabMailList& party = gLabMailLists[LAB_MAIL_PARTY];
        if (party.entries != nullptr) {
            if (found) {
                // Keeps one mail entry per party position. With a capacity of 6 and b = 1, 4
                // records move down and the last entry is zeroed.
                std::memmove(&party.entries[b], &party.entries[b + 1],
                             sizeof(LabMailRecord) * (party.capacity - 1u - b));
                Zero(&party.entries[party.capacity - 1u]);
            } else if (box->count < party.capacity) {
                Zero(&party.entries[box->count]);
            }
            party.changed = 1;
        }
    }
    if (found) {
        for (std::uint32_t i = b; i < box->count; ++i) {
            box->entries[i] = box->entries[i + 1];
            box->entries[i]->position = static_cast<std::uint8_t>(i);
        }
    }
}

void LabMon_Release(LabMonSlot* slot) {
    LabMon_Detach(slot, 1);
}

// Exchanges the places of two creatures, in one box or across two. Friendship is reset on both if
// the swap crosses between save and cartridge.
void LabMon_Swap(LabMonSlot* a, LabMonSlot* b) {
    LabMonBox* boxA = a->box;
    LabMonBox* boxB = b->box;
    if (InSave(boxA) != InSave(boxB)) {
        SetTransferFriendship(a);
        SetTransferFriendship(b);
    }
    boxA->changed = 1;
    boxB->changed = 1;
    LabMail_ExchangeHeld(a, b);
    // Both indices are taken before any pointer changes, because the lookup goes through
    // slot->box.
    const std::uint8_t ia = LabMonSlot_IndexInBox(a);
    const std::uint8_t ib = LabMonSlot_IndexInBox(b);
    if (ia == kAbsent || ib == kAbsent) {
        return;
    }
    std::swap(a->position, b->position);
    std::swap(a->box, b->box);
    boxA->entries[ia] = b;
    boxB->entries[ib] = a;
}

// Exchanges whole boxes by pointer. The creatures need no update, as their slots still point at
// the same box objects; just the box numbers, the sources and the two table entries trade places.
void LabBox_SwapBoxes(LabMonBox* a, LabMonBox* b) {
    a->changed = 1;
    b->changed = 1;
    const std::uint8_t ia = LabMonBox_IndexInSource(a);
    const std::uint8_t ib = LabMonBox_IndexInSource(b);
    if (ia == kAbsent || ib == kAbsent) {
        return;
    }
    LabMonSource* sa = a->source;
    LabMonSource* sb = b->source;
    std::swap(a->number, b->number);
    std::swap(a->source, b->source);
    sa->boxes[ia] = b;
    sb->boxes[ib] = a;
}

// Takes the item off a creature and sends it to a storage or, for mail, to a mailbox. An unknown
// destination returns before anything on the creature is altered.
void LabMon_TakeHeldItem(LabMonSlot* slot, uint32_t destination) {
    const std::uint8_t item = slot->mon.heldItem;
    LabMailRecord* mail = HoldsMail(slot) ? LabMonSlot_GetMail(slot) : nullptr;
    switch (destination) {
    case LAB_TAKE_TO_BAG:
    case LAB_TAKE_TO_CARTRIDGE_PC:
    case LAB_TAKE_TO_SAVE_ITEMS:
        // Stationery going back among the items loses what was written on it.
        if (mail != nullptr) {
            LabMail_Remove(mail);
        }
        // The distance from LAB_TAKE_TO_BAG is passed on as the storage number, so these three
        // destinations must stay in the order LabStorage_AddItem expects.
        LabStorage_AddItem(item, destination - LAB_TAKE_TO_BAG);
        break;
    case LAB_TAKE_TO_CARTRIDGE_MAILBOX:
    case LAB_TAKE_TO_SAVE_MAILBOX:
        if (mail != nullptr) {
            // A stationery byte that already names a mail item is kept; otherwise the held item is
            // written there before the letter leaves the creature.
            if (Item_IsMail(mail->bytes[kStationery]) == 0) {
                mail->bytes[kStationery] = item;
            }
            LabMail_Append(mail, destination == LAB_TAKE_TO_CARTRIDGE_MAILBOX ? LAB_MAIL_CARTRIDGE_BOX
                                                                              : LAB_MAIL_SAVE_BOX);
        }
        break;
    default:
        return;
    }
    const std::uint32_t n = slot->mon.mailNumber;
    if (n >= 1 && n <= LAB_HELD_MAIL_ENTRIES) {
        gLabMailUsed[n - 1] = 0;
    }
    slot->mon.mailNumber = 0;
    slot->mon.heldItem = 0;
    slot->box->changed = 1;
}

// The first byte of the pair is the item. The item held before is overwritten and goes nowhere,
// and one unit is then consumed from the pair.
void LabMon_GiveItem(LabMonSlot* slot, uint8_t* pair) {
    slot->mon.heldItem = pair[0];
    slot->box->changed = 1;
    LabItem_ConsumeOne(pair);
}

} // extern "C"
