// The front screen's gift creature dialog: a place (the cartridge's party, a cartridge box, a box of
// the game), then a box, the confirmation, and the write through the steps the gift dialogs share.

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_front/LabFrontDialogs.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Runs the dialog that hands over a gift creature, from choosing a place to writing the saves.
// Opening it builds both box lists, picks the first place with room and pushes two windows; the
// first window's callbacks do all the input and drawing. Choosing a place links a global slot into
// a storage box, and the creature itself is built only when the first write starts. The write then
// goes through the shared saving steps, which call the store function again after a failure. The
// open dialog is reached through one global pointer, cleared when the first window closes.
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kGroup = 30;
constexpr std::int32_t kCartridgeBoxKind = 0x21;
constexpr std::int32_t kSaveBoxKind = 17;
// Bytes per box name, terminator included: index 0 is the cartridge's list, index 1 the game's.
constexpr std::size_t kNameBytes[2] = {9, 18};

std::int32_t CardPort() {
    return gLabCartridgeCard.port;
}

const char* Text(std::int32_t index) {
    const char* text = Message_Get(kGroup, index);
    return text != nullptr ? text : "";
}

const char* SpeciesName(std::uint8_t species) {
    const char* name = Species_GetName(species);
    return name != nullptr ? name : "";
}

// Box k of a place's storage list; null when the lists hold no such box.
LabMonBox* StorageBox(std::uint32_t place, std::uint32_t k) {
    if (gLabMonSources == nullptr) {
        return nullptr;
    }
    const LabMonSource& source = gLabMonSources[place];
    return k < source.boxCount && source.boxes != nullptr ? source.boxes[k] : nullptr;
}

// A missing box counts as full, so the same test disables it in the menus and keeps
// LabFront_PlaceCreature from touching it.
bool Full(const LabMonBox* box) {
    return box == nullptr || box->count >= box->capacity;
}

// Meant for places 1 and 2 only. Place 0 has a single box and no list, so callers deal with it
// first.
LabMenuList& ListOf(LabFrontCreatureDialog& d, std::int32_t place) {
    return place == 1 ? d.boxes.listA : d.boxes.listB;
}

// One box list: its names, labels and disabled bytes in one block; false when the pool is full.
bool FillList(LabFrontCreatureDialog& d, std::int32_t list, std::int32_t count) {
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, 255));
    const std::size_t nameBytes = kNameBytes[list];
    // The extra byte keeps each request above zero when there are no boxes.
    auto* labels = static_cast<const char**>(Pool_AllocSystem(static_cast<std::uint32_t>(n * sizeof(char*) + 1)));
    auto* names = static_cast<char*>(Pool_AllocSystem(static_cast<std::uint32_t>(n * nameBytes + 1)));
    auto* disabled = static_cast<std::uint8_t*>(Pool_AllocSystem(static_cast<std::uint32_t>(n + 1)));
    // The pointers go into the dialog before they are tested, so that LabFront_FreeCreatureDialog
    // can give back whichever blocks were obtained when another one fails.
    d.boxLabels[list] = labels;
    d.boxNames[list] = names;
    d.boxDisabled[list] = disabled;
    if (labels == nullptr || names == nullptr || disabled == nullptr) {
        return false;
    }
    std::memset(names, 0, n * nameBytes + 1);
    std::memset(disabled, 0, n + 1);
    LabMenuList& menu = list == 0 ? d.boxes.listA : d.boxes.listB;
    menu = LabMenuList{labels, static_cast<std::uint16_t>(n), 0, LabOptionMask{0, disabled}};
    for (std::size_t k = 0; k < n; ++k) {
        char* name = names + k * nameBytes;
        if (list == 0) {
            LabStorage_Cartlink()->getBoxName(CardPort(), static_cast<std::int32_t>(k), name);
        } else {
            Save_GetBoxName(static_cast<std::int32_t>(k), name);
        }
        // A name that fills its whole field would otherwise run on into the next one, since the
        // names lie back to back.
        name[nameBytes - 1] = '\0';
        labels[k] = name;
        // List 0 belongs to place 1 and list 1 to place 2, hence the added one.
        if (Full(StorageBox(static_cast<std::uint32_t>(list) + 1, static_cast<std::uint32_t>(k)))) {
            disabled[k] = 1;
            menu.mask.inUse = 1;
            // Moves the starting choice past the leading full boxes only. With boxes 0 and 1 full
            // and box 2 open, current goes 0, 1, 2 and stays there, even if box 5 is full too. If
            // every box is full it ends equal to the count.
            if (menu.current == static_cast<std::int16_t>(k)) {
                ++menu.current;
            }
        }
    }
    return true;
}

// Holds only for a list fresh from FillList, where current has passed the end if no box has room.
// An empty list also counts as full, since 0 >= 0.
bool AllBoxesFull(const LabMenuList& list) {
    return list.current >= static_cast<std::int16_t>(list.count);
}

// The panels come back as soon as closing is asked for, while the screen's input returns only in
// LabFront_CreatureDialogClosed.
void CloseWindows(const LabFrontCreatureDialog& d) {
    LabLib_CloseWidget(d.slots[0]->index, 0);
    LabLib_CloseWidget(d.slots[1]->index, 0);
    gLabPanelsShown = 1;
}

// Gives LabFront_StoreCreature the bool signature that Step expects of its store callback.
bool StoreCreatureOnce() {
    return LabFront_StoreCreature() != 0;
}

// A game text into a name field, cut to fit with its end kept.
void CopyName(std::uint8_t* out, std::size_t size, const char* text) {
    std::memset(out, 0, size);
    std::strncpy(reinterpret_cast<char*>(out), text, size - 1);
}

} // namespace

LabFrontCreatureDialog* gLabFrontCreatureDialog;
// These outlive the dialog because the storage boxes keep pointers to them after it is freed. Each
// gift index has its own slot, so taking one gift does not overwrite the other.
LabMonSlot gLabFrontGiftSlots[2];

extern "C" {

// Returns 1 with both windows pushed, or 0 with the dialog freed, in which case nothing has been
// placed or written.
int32_t LabFront_OpenCreatureDialog(uint8_t species) {
    auto* d = static_cast<LabFrontCreatureDialog*>(Pool_AllocSystem(sizeof(LabFrontCreatureDialog)));
    if (d == nullptr) {
        return 0;
    }
    // Zeroing matters for the early exits: if the first list fails, the second list's pointers are
    // still null when the dialog is freed.
    std::memset(d, 0, sizeof *d);
    gLabFrontCreatureDialog = d;
    d->species = species;
    d->giftIndex = species == LAB_FRONT_GIFT_SPECIES_A ? 0 : 1;
    // The same font, spacing and line gap as the draw callback uses for the box names, so both
    // must change together.
    d->boxes.font = 4;
    d->boxes.spacing = 1;
    d->boxes.lineGap = 4;
    if (!FillList(*d, 0, Cartlink_GetKindGroupCount(CardPort(), kCartridgeBoxKind)) ||
        !FillList(*d, 1, Save_GetKindRecordCount(kSaveBoxKind))) {
        LabFront_FreeCreatureDialog();
        return 0;
    }
    d->placeFocus = 1;
    d->placeMask = LabOptionMask{0, d->placeDisabled};
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    // A Gen 1 cartridge rules out places 0 and 1, which leaves only the game's own boxes.
    const bool disabled[3] = {gen1 || Full(StorageBox(0, 0)), gen1 || AllBoxesFull(d->boxes.listA),
                              AllBoxesFull(d->boxes.listB)};
    // Stays -1 if all three places are disabled, which refuses the gift below. Otherwise it
    // becomes the lowest enabled place.
    d->place = -1;
    for (std::int16_t place = 0; place < 3; ++place) {
        if (disabled[place]) {
            d->placeDisabled[place] = 1;
            d->placeMask.inUse = 1;
        } else if (d->place < 0) {
            d->place = place;
        }
    }
    // Both windows or none: a push that fails would leave half a dialog.
    if (d->place < 0 || LabLib_CountBusyWidgets() > LAB_WIDGET_SLOTS - 2) {
        LabFront_FreeCreatureDialog();
        return 0;
    }
    const std::uint8_t places =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 53, 112, 0, LAB_STYLE_ROUNDED, 255, 255, 255,
                          LabFront_CreatureDialogUpdate, LabFront_CreatureDialogDraw, LabFront_CreatureDialogOpened,
                          LabFront_CreatureDialogClosed, 0, 0);
    if (places >= LAB_WIDGET_SLOTS) {
        LabFront_FreeCreatureDialog();
        return 0;
    }
    d->slots[0] = &gLabWidgets[places];
    d->slots[0]->target.w = 233;
    d->slots[0]->target.h = 182;
    // This window gets no-op callbacks because the first one updates and draws for both and frees
    // the dialog when it closes.
    const std::uint8_t list =
        LabLib_PushWidget(&d->boxes, LAB_WIDGET_TWO_LIST_MENU, 286, 112, 0, LAB_STYLE_ROUNDED, 255, 255, 255,
                          LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, 0, 0);
    // Falls back to the first window so that slots[1] is a valid pointer for CloseWindows even if
    // the push is refused.
    d->slots[1] = &gLabWidgets[list < LAB_WIDGET_SLOTS ? list : places];
    gLabInputEnabled = 0;
    Message_SetArgString(25, SpeciesName(species));
    Message_Expand(d->text, sizeof d->text, kGroup, 21);
    for (std::int32_t i = 0; i < 3; ++i) {
        d->labels[i] = Text(22 + i);
    }
    // The highlight must cover the widest label shown. The party label gets 34 more for its count,
    // which starts 6 past the label's end. On a Gen 1 cartridge only the third label is drawn, so
    // only that one is measured.
    const std::int32_t widest =
        gen1 ? Text_Measure(8, 1, d->labels[2])
             : std::max({Text_Measure(8, 1, d->labels[0]) + 34, Text_Measure(8, 1, d->labels[1]),
                         Text_Measure(8, 1, d->labels[2])});
    d->highlightWidth = static_cast<std::uint16_t>(std::max(widest, 0));
    Game::LabFrontSaving::Start(d->write);
    return 1;
}

// Can be called when no dialog exists. Clearing the pointer makes the update and draw callbacks
// return early afterwards.
void LabFront_FreeCreatureDialog(void) {
    LabFrontCreatureDialog* d = gLabFrontCreatureDialog;
    if (d == nullptr) {
        return;
    }
    for (std::int32_t list = 0; list < 2; ++list) {
        Pool_FreeSystem(d->boxNames[list]);
        Pool_FreeSystem(d->boxLabels[list]);
        Pool_FreeSystem(d->boxDisabled[list]);
    }
    Pool_FreeSystem(d);
    gLabFrontCreatureDialog = nullptr;
}

void LabFront_CreatureDialogOpened(void) {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPanelsShown = 0;
}

void LabFront_CreatureDialogClosed(void) {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabInputEnabled = 1;
    LabFront_FreeCreatureDialog();
}

void LabFront_CloseCreatureDialog(void) {
    CloseWindows(*gLabFrontCreatureDialog);
}

void LabFront_PlaceCreature(LabMonBox* entry) {
    LabFrontCreatureDialog& d = *gLabFrontCreatureDialog;
    if (Full(entry)) {
        // A full box is disabled and never chosen; nothing is written past its entries.
        return;
    }
    Sound_PlayCue(333);
    d.write.confirming = 1;
    LabMonSlot& slot = gLabFrontGiftSlots[d.giftIndex];
    // The new entry goes at the old count: with 5 creatures it takes entries[5] and position 5,
    // and the count becomes 6. The slot's record is not filled in yet; LabFront_StoreCreature does
    // that before saving.
    entry->entries[entry->count] = &slot;
    slot.position = entry->count;
    ++entry->count;
    // Marks the box as owing a write, which LabStorage_SaveMons carries out.
    entry->changed = 1;
    slot.box = entry;
}

void LabFront_CreatureDialogUpdate(void) {
    LabFrontCreatureDialog* d = gLabFrontCreatureDialog;
    if (d == nullptr) {
        return;
    }
    LabFrontWrite& w = d->write;
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if (w.phase == 0) {
        if (w.confirming != 0) {
            // There is no way back from here: the creature is already linked into its box, so B
            // goes on to the write just as A does.
            Game::LabFrontSaving::Confirmed(w, pressed);
        } else if (d->placeFocus != 0) {
            if ((pressed & kB) != 0) {
                Sound_PlayCue(3);
                CloseWindows(*d);
            } else if ((pressed & kA) != 0) {
                if (d->place == 0) {
                    // The party is a single box, so it is filled at once and the focus never moves
                    // to a list.
                    LabFront_PlaceCreature(StorageBox(0, 0));
                } else {
                    Sound_PlayCue(2);
                    d->placeFocus = 0;
                }
            } else {
                LabLib_CycleOption(&d->place, 3, &d->placeMask);
            }
        } else {
            LabMenuList& list = ListOf(*d, d->place);
            if ((pressed & kB) != 0) {
                Sound_PlayCue(3);
                d->placeFocus = 1;
            } else if ((pressed & kA) != 0) {
                LabFront_PlaceCreature(StorageBox(static_cast<std::uint32_t>(d->place),
                                                  static_cast<std::uint32_t>(list.current)));
            } else {
                LabLib_CycleOption(&list.current, list.count, &list.mask);
            }
        }
    } else if (w.phase == 1) {
        // Lets one update pass without writing, so the saving text has a chance to appear before
        // the store callback runs.
        w.phase = 2;
    } else if (Game::LabFrontSaving::Step(w, StoreCreatureOnce)) {
        CloseWindows(*d);
    }
    Game::LabFrontSaving::ShowStatus(w);
}

void LabFront_BuildGiftCreature(void) {
    const LabFrontCreatureDialog& d = *gLabFrontCreatureDialog;
    MonRecord& mon = gLabFrontGiftSlots[d.giftIndex].mon;
    std::memset(&mon, 0, sizeof mon);
    mon.species = d.species;
    mon.heldItem = d.species == LAB_FRONT_GIFT_SPECIES_A ? 174 : 150;
    for (std::size_t i = 0; i < 4; ++i) {
        mon.moves[i] = gLabFrontData.giftMoves[d.giftIndex][i];
        mon.pp[i] = Move_GetPP(mon.moves[i]);
    }
    // Mixes the library's random value with the running timer count, so the DVs drawn next vary
    // with the moment of the gift.
    Random_SetSeed(Random_LibNext() + static_cast<std::uint32_t>(port_osGetCount()));
    mon.dvWord = static_cast<std::uint16_t>(Random_Next());
    mon.trainerId = 2000;
    mon.experience = Mon_ExpForLevel(d.species, 5);
    // The two bytes of 1350 in this order whatever the host's: friendship 70 at level 5.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&mon);
    bytes[28] = 70;
    bytes[29] = 5;
    bytes[33] = 5;
    bytes[34] = 127;
    CopyName(mon.nickname, sizeof mon.nickname, SpeciesName(d.species));
    CopyName(mon.trainerName, sizeof mon.trainerName, Text(26));
    // The encoder has no limit: encode in full, keep what the field holds.
    const char* trainer = reinterpret_cast<const char*>(mon.trainerName);
    std::string encoded(std::strlen(trainer) + 1, '\0');
    Cartlink_EncodeText(reinterpret_cast<std::uint8_t*>(encoded.data()), trainer);
    std::memcpy(mon.handheldTrainerName, encoded.data(), std::min(encoded.size(), sizeof mon.handheldTrainerName));
    // These come last because they work from the species, DVs and experience set above.
    Mon_RecalcLevelAndStats(&mon);
    Mon_HealFully(&mon);
}

// Returns 1 only when everything owed is written; on 0, Step calls it again later. The order is
// the box records, then the place that took the creature, then the progress in bank 3.
int32_t LabFront_StoreCreature(void) {
    LabFrontCreatureDialog& d = *gLabFrontCreatureDialog;
    LabFrontWrite& w = d.write;
    const LabStorageCartlink* cartlink = LabStorage_Cartlink();
    const bool first = w.pending != 0;
    // A failed attempt leaves the creature where it was placed and clears pending: the next one
    // writes what is still owed (a box whose record could not be opened stays marked, a bank the
    // flash refused stays dirty, and the cartridge is written again).
    w.pending = 0;
    // Built once only, so a retry writes the same creature instead of drawing new DVs.
    if (first) {
        LabFront_BuildGiftCreature();
    }
    LabStorage_SaveMons();
    if (LabStorage_HasUnsavedMons() != 0) {
        return 0;
    }
    // The place that receives the creature is on disk before the game's save marks the gift taken:
    // stopped between the two, the gift is offered again rather than lost.
    if (d.place == 2) {
        // If bank 1 fails, bank 2 is not tried; the next attempt goes through both again.
        for (std::int32_t bank = 1; bank <= 2; ++bank) {
            Save_SealBank(bank);
            if (Save_WriteBankReported(bank) < 0) {
                return 0;
            }
        }
    } else {
        const std::int32_t ok = cartlink->storeAll(CardPort());
        // On a retry the cartridge is powered off whether or not storeAll succeeded, so this comes
        // before the result is tested.
        if (!first) {
            cartlink->powerOff(CardPort());
        }
        if (ok == 0) {
            return 0;
        }
    }
    Save_SetProgressPair(d.giftIndex, 0);
    Save_SealBank(3);
    if (Save_WriteBankReported(3) < 0) {
        return 0;
    }
    if (d.place != 2) {
        // Reached only after both the cartridge and bank 3 are written. It is skipped for place 2,
        // where storeAll was not called.
        cartlink->storeIdentity(CardPort());
    }
    // Left until every write has succeeded, so a failure on the way does not clear the gift.
    LabFront_ClearTakenGift();
    return 1;
}

void LabFront_CreatureDialogDraw(void) {
    const LabFrontCreatureDialog* d = gLabFrontCreatureDialog;
    if (d == nullptr) {
        return;
    }
    if (d->write.phase != 0) {
        Text_Begin();
        Text_SetFont(8, 1);
        Text_PrintAligned(169, 193, 1, "%s", Text(27));
        Text_End();
        return;
    }
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    const bool boxPlace = d->place == 1 || d->place == 2;
    const LabMenuList& list = d->place == 1 ? d->boxes.listA : d->boxes.listB;
    Gfx_CallList(g2dSetupList);
    LabLib_SetEnvColor(255, 255, 255);
    BitmapFont_Select(239, 0);
    if (d->write.confirming == 0 && !gen1) {
        if (const LabMonBox* party = StorageBox(0, 0)) {
            BitmapFont_SetSpacing(2);
            // The labels start at x 74, so 80 plus the label's width puts the count 6 past its
            // end.
            BitmapFont_Printf(Text_Measure(8, 1, d->labels[0]) + 80, 201, 0, gLabFrontData.partyFormat, party->count,
                              party->capacity);
        }
    }
    if (boxPlace) {
        for (std::uint16_t k = 0; k < list.count; ++k) {
            if (const LabMonBox* box = StorageBox(static_cast<std::uint32_t>(d->place), k)) {
                // Rows are 20 apart to match the names and the highlight: box 3 has its numbers at
                // y 191, and its highlight at 190.
                LabLib_DrawNumberPair(d->boxes.columnWidth + 313, 131 + 20 * k, 1, 2, box->count, box->capacity);
            }
        }
    }
    Gfx_CallList(g2dRestoreList);
    Text_Begin();
    if (boxPlace) {
        Text_SetFont(4, 1);
        LabLib_DrawOptions(307, 130, 0, list.labels, list.count, 4, &list.mask);
    }
    Text_SetFont(8, 1);
    if (d->write.confirming != 0) {
        char line[256];
        Message_SetArgString(25, SpeciesName(d->species));
        Message_SetArgString(75, d->labels[d->place]);
        if (Message_Expand(line, sizeof line, kGroup, 25) != nullptr) {
            Game::LabFrontSaving::PrintCentred(169, 203, line);
        }
    } else {
        Text_Print(74, 129, "%s", d->text);
        // Drawn at the third row's usual height, 195 + 26 * 2 = 247, so the highlight for place 2
        // falls on it without a special case.
        if (gen1) {
            Text_Print(74, 247, "%s", d->labels[2]);
        } else {
            LabLib_DrawOptions(74, 195, 0, d->labels, 3, 6, &d->placeMask);
        }
    }
    Text_End();
    if (d->write.confirming == 0) {
        // The first argument is 1 for the part that has the focus and 0 for the other. This box is
        // left out while confirming, when the question replaces the place labels.
        LabLib_DrawHighlightBox(d->placeFocus != 0 ? 1 : 0, 74, 195 + 26 * d->place, d->highlightWidth, 20, 5, 5);
    }
    // While confirming, the chosen box stays marked but without the focus. For the party
    // placeFocus is still 1, so nothing is marked here.
    if (d->placeFocus == 0) {
        LabLib_DrawHighlightBox(d->write.confirming == 0 ? 1 : 0, 307, 130 + 20 * list.current, d->boxes.innerWidth,
                                16, 7, 5);
    }
}

} // extern "C"
