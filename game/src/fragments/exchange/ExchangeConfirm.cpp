// The exchange's confirm and save screens, the swap of the picked creatures, their arrival on the
// new cartridges and the write of both cartridges with its retries.
//
// Index: 1. opening and closing / 2. per frame / 3. writing / 4. swap and arrival / 5. drawing

#include "game/fragments/exchange/ExchangeConfirm.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/exchange/ExchangeSetAside.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Masks tested against the pressed word of the first controller; MenuInput looks at each on its
// own, so several held together are settled by the order of its tests.
constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kUp = 0x0800, kDown = 0x0400;
// The list holds one entry for each party place, so a creature's pickedIndex is also the index of
// its mail.
constexpr std::int32_t kMailKind = 0x25, kMailEntries = 6;
// Slots in gLabWidgets. The bar is pushed in mode 1 alone, and there the menu comes later, from
// Wait; in mode 0 the menu is pushed at once and slot 3 stays unused, which Exchange_CloseConfirm
// has to respect.
constexpr std::uint8_t kMenuSlot = 2, kBarSlot = 3;
// Frames after a failed write with the cartridge still in before the write is tried again.
constexpr std::int16_t kRetryFrames = 240;

ExchangeConfirm* C() {
    return gExchangeConfirm;
}

// A missing pad reads as no buttons, so callers need no null check.
std::uint16_t Pressed() {
    return PadStatePtrs[0] != nullptr ? PadStatePtrs[0]->pressed : 0;
}

// Falls back to an empty string because the results go straight into snprintf's %s and the text
// drawing calls.
const char* Text(std::int32_t group, std::int32_t index) {
    const char* t = Message_Get(group, index);
    return t != nullptr ? t : "";
}

// Anything that is not a first generation game id answers true, so a side counts as second
// generation by exclusion.
bool SecondGeneration(std::int32_t side) {
    return !LabLib_IsGen1GameId(
        static_cast<std::uint32_t>(Cartlink_GetGameId(gExchange.sidePorts[side & 1])));
}

// The side being worked on: each side's checksum block and store run together.
std::int32_t WorkingPort() {
    // stored counts the cartridges already finished, so 0 names side 0 and 1 names side 1. The
    // mask keeps the 2 reached after both from indexing past sidePorts.
    const std::int32_t side = C()->stored;
    return gExchange.sidePorts[side & 1];
}

void SetClip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    gExchangeScene.clip[0] = x;
    gExchangeScene.clip[1] = y;
    gExchangeScene.clip[2] = w;
    gExchangeScene.clip[3] = h;
}

// Pushes a sized widget into a fixed slot. The target size is set on the slot after the push, so
// the slot number passed here must be the one the push fills.
void Push(std::uint8_t slot, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
          const std::uint8_t rgb[3], LabCallback update, LabCallback draw, LabCallback opened,
          LabCallback closed) {
    LabLib_PushWidgetAt(nullptr, LAB_WIDGET_SIZED, x, y, 0, 1, rgb[0], rgb[1], rgb[2], update, draw, opened,
                        closed, 0, 0, slot);
    gLabWidgets[slot].target.w = w;
    gLabWidgets[slot].target.h = h;
}

// Closed callback of widget 0 and the place where the screen's state is freed. Setting
// gLabInputEnabled again is what lets Exchange_Step go on to the state that reads confirmResult or
// saveChoice.
void ConfirmClosed() {
    gLabInputEnabled = 1;
    if (gExchangeConfirm != nullptr)
        Pool_FreeSystem(gExchangeConfirm);
    gExchangeConfirm = nullptr;
}

// False when the cartridge's record did not take the whole list: its place then still holds the
// creature that left, and the other cartridge would be stored with it too.
bool WriteSideStreams(std::int32_t side) {
    // Runs after Exchange_SwapPicked, so the picked record of a side is already the creature it
    // received, and the list written below contains it in the place of the one given away.
    ExchangeSide& s = gExchangeSides[side];
    const std::int32_t port = gExchange.sidePorts[side];
    const MonRecord& received = *Exchange_GetPickedRecord(side);
    // pickedBox 0 is the party and higher values are boxes counted from 1. A pickedBox of 3 opens
    // kind 0x21 at entry 2, while the party opens kind 0x20 at entry 0.
    const bool box = s.pickedBox != 0;
    RecordStream* stream =
        RecordStream_Open(box ? 0x21 : 0x20, port, box ? s.pickedBox - 1 : 0, RECORD_STREAM_REWRITE);
    if (stream == nullptr)
        return false;
    // An egg sets no dex flags. Otherwise both the present species and the one noted on arrival
    // are marked, which differ when the creature changed species after Exchange_Arrive noted it.
    if (LabLib_IsEgg(&received) == 0) {
        Cartlink_UpdateDexFlags(port, received.species, received.dvWord, 3);
        Cartlink_UpdateDexFlags(port, s.arrivedSpecies, received.dvWord, 3);
    }
    const ExchangeBox& slot = s.boxes[s.pickedBox % EXCHANGE_BOX_SLOTS];
    // A short write counts as a failure, but the stream is still closed before the result is
    // returned.
    const bool whole =
        RecordStream_Write(slot.mons, slot.count, stream) == static_cast<std::int32_t>(slot.count);
    RecordStream_Close(stream);
    return whole;
}

// Holds the save screen's menu back until the wait set by Exchange_OpenConfirm runs out. Pressing
// A ends the wait at once, and the menu is then pushed in the same frame.
void Wait() {
    ExchangeConfirm* c = C();
    if ((Pressed() & kA) != 0) {
        c->wait = 0;
    } else if (c->wait > 0) {
        --c->wait;
    }
    if (c->wait > 0)
        return;
    const char* labels[3] = {Text(52, 20), Text(52, 21), Text(52, 22)};
    const ImageRecord* cursor = Image_Get(121, 0);
    // The box is as wide as its longest label plus the cursor image and 53 pixels of margin, so it
    // follows the length of the loaded texts.
    const std::int32_t width =
        LabLib_MaxTextWidth(labels, 3, 8, 1) + (cursor != nullptr ? cursor->width : 0) + 53;
    // Centres the box on x 319: a width of 201 gives 319 - 100 = 219. The value is kept because
    // Exchange_ConfirmDraw places the labels and the cursor from it.
    c->menuX = static_cast<std::int16_t>(319 - width / 2);
    static constexpr std::uint8_t kColour[3] = {230, 255, 240};
    Push(kMenuSlot, c->menuX, 287, static_cast<std::uint16_t>(width), 101, kColour, LabLib_NoOp, LabLib_NoOp,
         LabLib_NoOp, LabLib_NoOp);
    gExchange.confirmState = EXCHANGE_CONFIRM_MENU;
}

// Serves both screens. Mode 0 is a yes or no question that ends in confirmResult; mode 1 has three
// options and ends in saveChoice, either closing the screen or handing over to WriteWithRetries.
void MenuInput() {
    ExchangeConfirm* c = C();
    // Buttons are ignored until the menu has finished opening, so the A that cut the wait short
    // cannot also choose an option.
    if (gLabWidgets[kMenuSlot].state != LAB_WIDGET_OPEN)
        return;
    const std::uint16_t pressed = Pressed();
    // Highest option index: two rows in mode 0, three in mode 1. The cursor stops at both ends and
    // does not wrap.
    const std::uint8_t last = c->mode == 0 ? 1 : 2;
    if ((pressed & kUp) != 0 && c->option > 0) {
        --c->option;
        Sound_PlayCue(1);
    } else if ((pressed & kDown) != 0 && c->option < last) {
        ++c->option;
        Sound_PlayCue(1);
    }
    if (c->mode == 0) {
        const bool b = (pressed & kB) != 0;
        if ((pressed & kA) == 0 && !b)
            return;
        // B counts as the second option wherever the cursor stands, so it answers no even while
        // yes is highlighted.
        const std::uint8_t option = b ? 1 : c->option;
        // Going idle before closing stops both input and drawing for the frames in which the
        // widgets are still closing, so the question cannot be answered twice.
        gExchange.confirmState = EXCHANGE_CONFIRM_IDLE;
        Sound_PlayCue(option == 0 ? 332 : 3);
        gExchange.confirmResult = option == 0 ? 1 : 0;
        Exchange_CloseConfirm();
        return;
    }
    // B does nothing on the save menu; leaving without saving has to be chosen as an option.
    if ((pressed & kA) == 0)
        return;
    // The third option closes the screen without a write. It stores the same saveChoice, 0, as the
    // first option, so the main state machine does not tell the two apart afterwards.
    if (c->option == 2) {
        Sound_PlayCue(20);
        gExchange.saveChoice = 0;
        gExchange.confirmState = EXCHANGE_CONFIRM_IDLE;
        Exchange_CloseConfirm();
        return;
    }
    Sound_PlayCue(c->option == 0 ? 330 : 331);
    gExchange.saveChoice = c->option;
    gExchange.confirmState = EXCHANGE_CONFIRM_WRITING;
    // Leaves two frames in which the writing text can be drawn: the next update takes 2 to 1 and
    // returns, and the one after takes 1 to 0 and goes on to Exchange_SaveStep.
    c->wait = 2;
    // Makes the first save step write the lists and the mail before either cartridge is stored. It
    // stays set until all of them have gone through, so a retry knows where to begin.
    c->streamsPending = 1;
    c->blocksDone = c->stored = c->retry = c->retryTimer = 0;
    c->notice = -1;
}

// Answers 1 and 3 replace the notice and any other answer leaves it alone, so a failure notice
// stays up while the check reports nothing new.
void NoticeFromCheck(std::int32_t answer) {
    ExchangeConfirm* c = C();
    if (answer == 1) {
        c->notice = 1;
    } else if (answer == 3) {
        c->notice = 3;
    }
}

// Runs once a frame while writing. retry 0 means write now, 1 means the last write failed and the
// cartridge is being watched, and 2 means a short countdown to the next attempt. The blocks below
// run in that order, so a state change made in one is acted on by the next in the same frame.
void WriteWithRetries() {
    ExchangeConfirm* c = C();
    if (c->wait > 0 && --c->wait > 0)
        return;
    if (c->retry == 1) {
        const std::int32_t answer = Cartlink_StepCheckSame(WorkingPort());
        if (answer == 2) {
            c->retry = 2;
            // The countdown starts in this same frame: 3 becomes 2 now, 1 in the next frame, where
            // the sound plays, and 0 in the one after, where the write follows at once.
            c->retryTimer = 3;
            c->notice = 0;
        } else if (answer == 0 && c->notice == 2 && ++c->retryTimer >= kRetryFrames) {
            // Nothing has happened since the failure (the cartridge has not left): a write the
            // disk refused is tried again after a pause, since a cartridge behind a file is never
            // pulled out and put back. The refusal itself is in the "Save failed" box.
            c->retry = 0;
            c->retryTimer = 0;
        } else {
            NoticeFromCheck(answer);
        }
    }
    if (c->retry == 2) {
        --c->retryTimer;
        if (c->retryTimer == 1)
            Sound_PlayCue(gExchange.saveChoice == 1 ? 331 : 330);
        if (c->retryTimer < 1)
            c->retry = 0;
    }
    if (c->retry != 0)
        return;
    // One call carries on through both cartridges, so a result other than 0 means that everything
    // is stored and the screen can close.
    if (Exchange_SaveStep() != 0) {
        gExchange.confirmState = EXCHANGE_CONFIRM_IDLE;
        Exchange_CloseConfirm();
        c->notice = -1;
        Sound_PlayCue(17);
        return;
    }
    c->retry = 1;
    c->retryTimer = 0;
    Sound_PlayCue(5);
    // The failure notice is set before the check, so that a more specific answer, 1 or 3, can
    // replace it in the same frame.
    c->notice = 2;
    NoticeFromCheck(Cartlink_StepCheckSame(WorkingPort()));
}

// Draws the 40 by 40 icon at 64 by 64. A step of 1024 is one texel per pixel, so the scale is 1024
// * 40 / 64 = 640.
void ConfirmIcon(std::int32_t side, std::int32_t x) {
    Gfx_LoadTexture(gExchangeSides[side].icon, TEX_FMT_RGBA, TEX_SIZ_16BIT, 40, 40, 0, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(x, 96, 64, 64, 0, 0, 640, 640, 0);
}

void SideTexts(std::int32_t side) {
    TextState* state = Text_GetState();
    if (state == nullptr)
        return;
    const MonRecord& r = *Exchange_GetPickedRecord(side);
    // The offsets match the distance between the panels pushed in Exchange_OpenConfirm: 357 - 73 =
    // 284 for the creature panels and 324 - 51 = 273 for the cards above them.
    const std::int32_t x = 284 * side, card = 273 * side;
    // An egg must not give away what is inside: its number and nickname are left out, species name
    // 253 stands in for its own, and the trainer's name and number are replaced by a fixed text.
    const bool egg = LabLib_IsEgg(&r) != 0;
    char line[64];
    if (!egg) {
        Text_SetFont(4, 0);
        std::snprintf(line, sizeof line, "%s%d", Text(13, 17), r.species);
        Text_DrawString(state, 84 + x, 168, line, 1);
    }
    Text_SetFont(8, 1);
    if (!egg)
        Text_DrawAligned(145 + x, 194, 2, Text(52, 13));
    Text_DrawAligned(145 + x, 220, 2, Text(52, 14));
    Text_DrawAligned(145 + x, 246, 2, Text(52, 15));
    Text_SetFont(8, 0);
    const char* name = Species_GetName(egg ? 253 : r.species);
    Text_DrawString(state, 151 + x, 164, name != nullptr ? name : "", 1);
    if (!egg)
        Text_DrawString(state, 151 + x, 190, reinterpret_cast<const char*>(r.nickname), 1);
    Text_DrawString(state, 151 + x, 216, egg ? Text(52, 16) : reinterpret_cast<const char*>(r.trainerName),
                    1);
    // Five digits with leading zeros, so a trainer number of 42 is shown as 00042.
    std::snprintf(line, sizeof line, "%05d", r.trainerId);
    Text_DrawString(state, 151 + x, 242, egg ? Text(52, 16) : line, 1);
    const std::int32_t port = gExchange.sidePorts[side];
    // gExchangePorts has four entries, so a side without a real controller port gets no card text
    // instead of a read past the array.
    if (port >= 0 && port < 4) {
        const ExchangePortInfo& info = gExchangePorts[port];
        Text_DrawString(state, 88 + card, 43, info.trainerName, 1);
        std::snprintf(line, sizeof line, "%s %05d", Text(13, 9), info.trainerId);
        Text_DrawString(state, 190 + card, 47, line, 1);
    }
}

} // namespace

ExchangeConfirm* gExchangeConfirm;
ExchangeArrival gExchangeArrival;

extern "C" {

// ---- 1. opening and closing ---------------------------------------------------------------------

void Exchange_OpenConfirm(int32_t mode) {
    // Cleared first: a screen that cannot open answers no rather than an earlier screen's answer.
    gExchange.confirmResult = 0;
    gExchange.saveChoice = 0;
    // The state comes from the system pool and can be refused. Callers learn of that by
    // gExchangeConfirm being null, as nothing is returned, and no widget has been pushed by then.
    auto* c = static_cast<ExchangeConfirm*>(Pool_AllocSystem(sizeof(ExchangeConfirm)));
    gExchangeConfirm = c;
    if (c == nullptr) {
        // The save screen's opening is retried for a second, then left to the player (the
        // exchange's main state machine); the confirm screen's answers no once.
        if (mode == 0) {
            std::fprintf(stderr, "[exchange] no room for the confirm screen: the exchange is not made\n");
        }
        return;
    }
    std::memset(c, 0, sizeof *c);
    c->mode = static_cast<std::uint32_t>(mode);
    c->notice = -1;
    for (std::int32_t i = 0; i < 6; ++i)
        c->slots[i] = &gLabWidgets[i];
    static constexpr std::uint8_t kColour[3] = {230, 255, 240};
    std::uint8_t side0[3] = {}, side1[3] = {};
    // The two cards at the top take the colour of the game in each side's cartridge.
    LabLib_GetGameColor(side0, Cartlink_GetGameId(gExchange.sidePorts[0]));
    LabLib_GetGameColor(side1, Cartlink_GetGameId(gExchange.sidePorts[1]));
    // Widget 0 carries the whole screen: its callbacks update and draw everything, and its closing
    // frees the state. The other widgets are plain windows with empty callbacks.
    Push(0, 73, 88, 212, 188, kColour, Exchange_ConfirmUpdate, Exchange_ConfirmDraw, Exchange_ConfirmOpened,
         ConfirmClosed);
    Push(1, 357, 88, 212, 188, kColour, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
    Push(4, 51, 32, 267, 45, side0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
    Push(5, 324, 32, 267, 45, side1, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
    if (mode == 1) {
        Push(kBarSlot, 91, 399, 460, 49, kColour, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
        gExchange.confirmState = EXCHANGE_CONFIRM_WAIT;
        // Twenty sixtieths of a second in frames of the running video rate: 20 at 60 frames per
        // second, 17 at 50.
        c->wait = static_cast<std::int16_t>(std::lround(20.0 * Video_GetFramesPerSecond() / 60.0));
    } else {
        Push(kMenuSlot, 197, 306, 249, 121, kColour, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
        gExchange.confirmState = EXCHANGE_CONFIRM_MENU;
    }
    // Holds Exchange_Step still until ConfirmClosed sets it again, so the main state set for after
    // the screen is not acted on while the screen is open.
    gLabInputEnabled = 0;
}

void Exchange_ConfirmOpened(void) {
    if (C() == nullptr)
        return;
    if (C()->mode == 0) {
        SetClip(40, 20, 560, 256);
    } else {
        // The same rows as the save menu's box, from 287 and 101 high, across the full width.
        SetClip(0, 287, 640, 101);
        Sound_PlayCue(333);
    }
}

// Begins the closing and nothing more: the state is still needed by the callbacks and is freed
// when widget 0 reports that it has closed. The answer must be stored before the call, as the main
// state machine reads it afterwards.
void Exchange_CloseConfirm(void) {
    SetClip(0, 0, 640, 480);
    for (const std::uint8_t slot : {0, 1, 2})
        LabLib_CloseWidget(slot, 0);
    // The bar's slot is left alone in mode 0, which never pushed it.
    if (C() != nullptr && C()->mode == 1)
        LabLib_CloseWidget(kBarSlot, 0);
    LabLib_CloseWidget(4, 0);
    LabLib_CloseWidget(5, 0);
}

// ---- 2. per frame -------------------------------------------------------------------------------

void Exchange_ConfirmUpdate(void) {
    ExchangeConfirm* c = C();
    if (c == nullptr)
        return;
    switch (gExchange.confirmState) {
    case EXCHANGE_CONFIRM_WRITING:
        WriteWithRetries();
        break;
    case EXCHANGE_CONFIRM_WAIT:
        Wait();
        break;
    case EXCHANGE_CONFIRM_MENU:
        MenuInput();
        break;
    default:
        break;
    }
    // Copied each frame, so the notice is the one place that decides what the message box shows.
    // No notice, -1, arrives there as 255.
    gLabMessageBox.mode = static_cast<std::uint8_t>(c->notice);
    // The box names the port being worked on, which moves to the second side once the first
    // cartridge is stored.
    if (c->notice != -1)
        gLabMessageBox.number = static_cast<std::uint8_t>(WorkingPort());
}

// ---- 3. writing ---------------------------------------------------------------------------------

int32_t Exchange_PartyMailMoves(void) {
    // Both picked records are checked because they have already changed places; the mail may have
    // come from either side.
    const bool mail = Item_IsMail(Exchange_GetPickedRecord(0)->heldItem) != 0 ||
                      Item_IsMail(Exchange_GetPickedRecord(1)->heldItem) != 0;
    // Three things must hold together: a second generation side, a side that gave from its party,
    // and a mail item on one of the two creatures. Two creatures given from boxes therefore leave
    // the mail lists untouched.
    return (SecondGeneration(0) || SecondGeneration(1)) &&
                   (gExchangeSides[0].pickedBox == 0 || gExchangeSides[1].pickedBox == 0) && mail
               ? 1
               : 0;
}

namespace {

constexpr std::int32_t kMailboxKind = 0x24, kGameMailboxKind = 0x16, kGameMailBank = 1;

// Appends a mail to a mailbox list (packed); false when the list is full or does not open.
bool AppendMail(std::int32_t kind, std::int32_t port, std::int32_t capacity, const std::uint8_t* mail) {
    // The list is read, extended by one in memory and rewritten whole. The full and unreadable
    // cases return before the rewrite is opened, so the old list stays as it was.
    if (capacity <= 0)
        return false;
    std::vector<std::array<std::uint8_t, EXCHANGE_MAIL_BYTES>> box(static_cast<std::size_t>(capacity) + 1);
    std::int32_t n = 0;
    if (RecordStream* in = RecordStream_Open(kind, port, 0, RECORD_STREAM_READ)) {
        // A failed read that gives a negative count is taken as an empty list.
        n = std::max(0, RecordStream_Read(box.data(), capacity, in));
        RecordStream_Close(in);
    } else {
        return false;
    }
    if (n >= capacity)
        return false;
    // n is below capacity here. With room for 10 and 9 mails present, the new one goes to index 9
    // and 10 entries are written.
    std::memcpy(box[static_cast<std::size_t>(n)].data(), mail, EXCHANGE_MAIL_BYTES);
    RecordStream* out = RecordStream_Open(kind, port, 0, RECORD_STREAM_REWRITE);
    if (out == nullptr)
        return false;
    const bool written = RecordStream_Write(box.data(), n + 1, out) == n + 1;
    RecordStream_Close(out);
    return written;
}

// The mail a party creature holds when it goes into the other side's box, which keeps no mail
// with its creatures: it goes into that cartridge's mailbox, or into the game's when that is full.
void KeepBoxedMail(std::int32_t side, const std::uint8_t* mail) {
    // An all-zero mail means there is none to keep, as when the other creature held no mail or its
    // cartridge has no mail list.
    if (std::all_of(mail, mail + EXCHANGE_MAIL_BYTES, [](std::uint8_t b) { return b == 0; }))
        return;
    const std::int32_t port = gExchange.sidePorts[side];
    if (AppendMail(kMailboxKind, port, Cartlink_GetKindEntryCount(kMailboxKind), mail))
        return;
    // The exchange reads no bank of the game's save by itself: the mailbox's is read now.
    if (Save_LoadBankToRecord(kGameMailBank, "The mail of the creature received", nullptr) == 0) {
        std::fprintf(
            stderr,
            "[exchange] the mailbox on controller %d is full and the game's save could not be read: the "
            "mail of the creature it received is not kept\n",
            port + 1);
        return;
    }
    if (AppendMail(kGameMailboxKind, 0, static_cast<std::int32_t>(Save_GetKindEntryCount(kGameMailboxKind)),
                   mail)) {
        // Sealed after the mail is added and before the bank is written, so that what reaches the
        // disk is sealed with the mail in it.
        Save_SealBank(kGameMailBank);
        const bool written = Save_WriteBankReported(kGameMailBank) >= 0;
        std::fprintf(
            stderr,
            "[exchange] the mailbox on controller %d is full: the mail of the creature it received is in "
            "the game's mailbox%s\n",
            port + 1, written ? "" : " (not yet on disk: the game's save could not be written)");
        return;
    }
    std::fprintf(
        stderr,
        "[exchange] the mailbox on controller %d and the game's mailbox are full: the mail of the creature "
        "it received is not kept\n",
        port + 1);
}

} // namespace

// Answers 1 when done or when no mail has to move, and 0 when a list could not be opened or
// written whole, which fails the save step. Both mails are copied out first, because each list is
// overwritten with what the other one held.
int32_t Exchange_SwapPartyMail(void) {
    const bool gen2[2] = {SecondGeneration(0), SecondGeneration(1)};
    const bool party[2] = {gExchangeSides[0].pickedBox == 0, gExchangeSides[1].pickedBox == 0};
    if (Exchange_PartyMailMoves() == 0)
        return 1;
    // Zeroed so that a side with no mail to give, from a first generation game or from a box,
    // hands the other side an empty entry.
    std::uint8_t entries[2][kMailEntries][EXCHANGE_MAIL_BYTES] = {};
    std::uint8_t buffers[2][EXCHANGE_MAIL_BYTES] = {};
    // Both mailboxes are read before either is written: one that cannot be read fails the swap with
    // nothing changed.
    for (std::int32_t side = 0; side < 2; ++side) {
        if (!gen2[side])
            continue;
        RecordStream* in = RecordStream_Open(kMailKind, gExchange.sidePorts[side], 0, RECORD_STREAM_READ);
        if (in == nullptr)
            return 0;
        RecordStream_Read(entries[side], kMailEntries, in);
        RecordStream_Close(in);
        // A creature given from a box has no entry in the party's mail list, so its buffer stays
        // empty.
        if (party[side])
            std::memcpy(buffers[side], entries[side][gExchangeSides[side].pickedIndex % 6],
                        EXCHANGE_MAIL_BYTES);
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        if (!gen2[side])
            continue;
        // What the other side's buffer held comes to this side's picked place, or to its mailbox
        // when this side gave from a box.
        if (party[side]) {
            // With place 2 picked on side 0 and place 4 on side 1, side 0's entry 2 becomes side
            // 1's old entry 4, and the other way round. An empty buffer also clears the place, so
            // mail that left with its creature does not stay behind.
            std::memcpy(entries[side][gExchangeSides[side].pickedIndex % 6], buffers[side ^ 1],
                        EXCHANGE_MAIL_BYTES);
        } else {
            KeepBoxedMail(side, buffers[side ^ 1]);
        }
        RecordStream* out = RecordStream_Open(kMailKind, gExchange.sidePorts[side], 0, RECORD_STREAM_REWRITE);
        if (out == nullptr)
            return 0;
        const bool whole = RecordStream_Write(entries[side], kMailEntries, out) == kMailEntries;
        RecordStream_Close(out);
        if (!whole)
            return 0;
    }
    return 1;
}

// Answers 1 once both cartridges are stored and 0 on a failure, after which it can be called
// again. Progress is kept in streamsPending, blocksDone and stored: if side 0 went through and
// side 1 was refused, stored is 1 and the next call starts at side 1 without rewriting the lists.
int32_t Exchange_SaveStep(void) {
    ExchangeConfirm* c = C();
    if (c == nullptr)
        return 0;
    if (c->streamsPending != 0) {
        // Each creature takes the other's place: whichever cartridge is written first, a kill or
        // a refused write before the other holds one of them on neither. They are set aside on
        // disk first, and nothing is written when that fails.
        if (Exchange_WriteSetAside() == 0)
            return 0;
        // A list a cartridge's record did not take fails the step before anything is stored; the
        // retry writes the lists again, which rewrite them whole.
        if (!WriteSideStreams(0) || !WriteSideStreams(1) || Exchange_SwapPartyMail() == 0)
            return 0;
        // Cleared after the lists and the mail have all been taken, so later retries deal with
        // storing alone.
        c->streamsPending = 0;
        Cartlink_PowerOn(gExchange.sidePorts[0]);
        Cartlink_PowerOn(gExchange.sidePorts[1]);
    }
    while (c->stored < 2) {
        const std::int32_t port = gExchange.sidePorts[c->stored];
        // A cartridge's checksum block and its three parts reach its save file in one write, and
        // the second cartridge's only after the first's: a kill leaves each cartridge's save as it
        // was or whole, never one that fails its checksum.
        Cartlink_BeginStore(port);
        bool ok = true;
        // blocksDone runs one ahead of stored when the checksum block was accepted but a later
        // part failed. It is then 1 against 0, and the retry goes straight to the three parts.
        if (c->blocksDone <= c->stored) {
            ok = Cartlink_WriteChecksumBlock(port) != 0;
            if (ok)
                ++c->blocksDone;
        }
        // The chain stops at the first part refused, so nothing further is attempted for this
        // cartridge in this call.
        ok = ok && Cartlink_StoreBoxes(port) != 0 && Cartlink_StoreGiftBlock(port) != 0 &&
             Cartlink_StoreMainData(port) != 0;
        // Cartlink_EndStore is tested first so that it runs even when a part failed; the other way
        // round, the short circuit would leave the begun store open.
        if (Cartlink_EndStore(port) == 0 || !ok)
            return 0;
        // Advanced only after the whole store has ended well, as this count decides which
        // cartridge a retry works on and which port the notice names.
        ++c->stored;
        Cartlink_PowerOff(port);
        Cartlink_StoreCartridgeIdentity(port);
    }
    // The copies set aside go last, when both cartridges hold their new creature; on each failure
    // path they stay on disk.
    Exchange_RemoveSetAside();
    return 1;
}

// ---- 4. swap and arrival ------------------------------------------------------------------------

uint8_t Exchange_FriendshipOnArrival(const MonRecord* mon, int32_t receivingGameId) {
    // With flag 0x02 set, the value is kept for receiving ids 4 to 7 and becomes 70 for others:
    // 200 stays 200 with id 5 but is 70 with id 2. Without the flag an egg keeps its value and
    // anything else gets 70. The record itself is not changed here.
    if ((mon->flags & 0x02) != 0) {
        return receivingGameId >= 4 && receivingGameId <= 7 ? mon->friendship : 70;
    }
    return LabLib_IsEgg(mon) != 0 ? mon->friendship : 70;
}

// Exchanges the two records in place within the side lists, which WriteSideStreams later writes
// out. It must run once for each exchange, since a second call would put the creatures back.
void Exchange_SwapPicked(void) {
    MonRecord* a = Exchange_GetPickedRecord(0);
    MonRecord* b = Exchange_GetPickedRecord(1);
    const MonRecord held = *a;
    *a = *b;
    *b = held;
    // The icons travel with the records, as the confirm and save screens draw them by side.
    std::uint8_t icon[EXCHANGE_ICON_BYTES];
    std::memcpy(icon, gExchangeSides[0].icon, sizeof icon);
    std::memcpy(gExchangeSides[0].icon, gExchangeSides[1].icon, sizeof icon);
    std::memcpy(gExchangeSides[1].icon, icon, sizeof icon);
    for (std::int32_t side = 0; side < 2; ++side) {
        MonRecord* r = Exchange_GetPickedRecord(side);
        // Done after the swap, so each record is judged against the game it has just come to and
        // not the one it left.
        r->friendship = Exchange_FriendshipOnArrival(r, Cartlink_GetGameId(gExchange.sidePorts[side]));
    }
}

// Shows one side's received creature in the panel. Unknown moves are repaired before the panel
// gets the record, and input stays off until Exchange_ArrivalClosed.
void Exchange_Arrive(int32_t side) {
    ExchangeArrival& a = gExchangeArrival;
    a.side = side & 1;
    a.record = Exchange_GetPickedRecord(a.side);
    EvoPanel_Init();
    LabLib_RepairUnknownMoves(a.record);
    a.evolvesInto = EvoPanel_Open(0, a.record, gExchange.sidePorts[a.side], 0, Exchange_ArrivalOpened,
                                  Exchange_ArrivalClosed, Exchange_ArrivalChanged, 0);
    gLabInputEnabled = 0;
    // Noted for WriteSideStreams, which marks this species in the dex along with the one the
    // creature has by the time of saving.
    gExchangeSides[a.side].arrivedSpecies = a.record->species;
}

// Side 0's creature arrives in the right part of the picture and side 1's in the left, so the clip
// window changes sides.
void Exchange_ArrivalOpened(void) {
    if (gExchangeArrival.side == 0) {
        SetClip(512, 185, 76, 90);
    } else {
        SetClip(45, 185, 76, 90);
    }
}

// Undoes the small arrival window and turns the panels back on, without which Exchange_DrawFrame
// would leave out the scene.
void Exchange_ArrivalChanged(void) {
    SetClip(0, 0, 640, 480);
    gLabPanelsShown = 1;
    const ExchangeArrival& a = gExchangeArrival;
    if (a.evolvesInto != 0 && a.record != nullptr) {
        // The icon buffer still holds the picture from before the evolution, so it is loaded again
        // for the new species; the save screen draws from it.
        Species_LoadModelData(gExchangeSides[a.side].icon, a.record->species, a.record);
    }
}

void Exchange_ArrivalClosed(void) {
    gLabInputEnabled = 1;
    EvoPanel_Free();
}

// ---- 5. drawing ---------------------------------------------------------------------------------

void Exchange_ConfirmDraw(void) {
    ExchangeConfirm* c = C();
    // Idle is set as the screen starts to close, so the contents vanish at once and the empty
    // windows close by themselves.
    if (c == nullptr || gExchange.confirmState == EXCHANGE_CONFIRM_IDLE)
        return;
    ConfirmIcon(0, 145);
    ConfirmIcon(1, 429);
    if (c->mode == 0) {
        if (const ImageRecord* arrows = Image_Get(324, 0);
            arrows != nullptr && Image_LoadTexture(arrows) != 0) {
            // The phase is 16 bits wide and wraps by itself: 65536 / 4096 gives a cycle of 16
            // frames.
            c->arrowPhase = static_cast<std::uint16_t>(c->arrowPhase + 4096);
            const std::int32_t d = static_cast<std::int32_t>(2.0f * Math_SinS(c->arrowPhase));
            const std::int32_t w = arrows->width, half = arrows->height / 2;
            for (std::int32_t part = 0; part < 2; ++part) {
                // The image is drawn as an upper and a lower half. Texture positions count 32 to a
                // texel, so for a height of 48 the second half starts at 24 * 32 = 768.
                Gfx_DrawTexRect(290 + d, 140 + part * half, w, half, 0, part * half * 32, 1024, 1024, 0);
                // The opposite arrow is the same image mirrored: it starts at the last column and
                // steps backwards. Its offset has the other sign, so the two move against each
                // other.
                Gfx_DrawTexRect(290 - d + 48, 140 + part * half, w, half, (w - 1) * 32, part * half * 32,
                                -1024, 1024, 0);
            }
        }
    }
    LabLib_DrawGameIcon(Cartlink_GetGameId(gExchange.sidePorts[0]), 62, 42, 0, 0);
    LabLib_DrawGameIcon(Cartlink_GetGameId(gExchange.sidePorts[1]), 335, 42, 0, 0);
    Text_Begin();
    SideTexts(0);
    SideTexts(1);
    // Texts and cursor of the save menu wait for the box to be fully open; until Wait has pushed
    // it, the bar's text stands alone.
    const bool menu = gLabWidgets[kMenuSlot].state == LAB_WIDGET_OPEN;
    const ImageRecord* cursor = Image_Get(121, 0);
    const std::int32_t cursorWidth = cursor != nullptr ? cursor->width : 0;
    if (c->mode == 1) {
        Text_SetFont(8, 0);
        Text_DrawAligned(319, 412, 1, Text(52, 23));
        if (menu) {
            if (gExchange.confirmState == EXCHANGE_CONFIRM_WRITING) {
                Text_SetFont(16, 0);
                Text_DrawAligned(319, 325, 1, Text(52, 24));
            } else if (TextState* state = Text_GetState()) {
                Text_SetFont(8, 1);
                for (std::int32_t i = 0; i < 3; ++i) {
                    // Rows lie 26 apart, at 300, 326 and 352. The cursor below uses the same
                    // spacing from 298, so the two must be changed together.
                    Text_DrawString(state, c->menuX + cursorWidth + 31, 300 + 26 * i, Text(52, 20 + i), 1);
                }
            }
        }
    } else if (TextState* state = Text_GetState()) {
        Text_SetFont(16, 0);
        Text_DrawString(state, 216, 319, Text(52, 17), 1);
        Text_DrawString(state, 274, 355, Text(52, 18), 1);
        Text_DrawString(state, 274, 387, Text(52, 19), 1);
    }
    Text_End();
    c->cursorPhase = static_cast<std::uint16_t>(c->cursorPhase + 4096);
    const std::int32_t bob = static_cast<std::int32_t>(3.0f * Math_SinS(c->cursorPhase));
    if (c->mode == 0) {
        // The two answers are drawn at 355 and 387, which is the 32 between the cursor's rows.
        UiCursor_Draw(234 + bob, 355 + 32 * c->option);
    } else if (menu && gExchange.confirmState != EXCHANGE_CONFIRM_WRITING) {
        UiCursor_Draw(c->menuX + 23 + bob, 298 + 26 * c->option);
    }
}

} // extern "C"
