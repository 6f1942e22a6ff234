// The exchange's set-aside record: the creature and party mail in flight from the first cartridge
// written to the second, kept beside the game's save from before the first cartridge write until
// after the last, and put into the game's save at the next start when the game's save is short of
// it (LabPcTransfer.h).

#include "game/fragments/exchange/ExchangeSetAside.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr std::int32_t kPartyMailKind = 0x25;
constexpr std::int32_t kPartyMailEntries = 6;

LabSetAsideKeeper sKeeper;

struct Identity {
    std::uint32_t gameId;
    std::uint32_t trainerId;
};

Identity IdentityOf(std::int32_t port) {
    return {static_cast<std::uint32_t>(Cartlink_GetGameId(port)), Cartlink_GetTrainerId(port) & 0xFFFF};
}

} // namespace

std::string Exchange_SetAsidePath() {
    Identity ids[2] = {IdentityOf(gExchange.sidePorts[0]), IdentityOf(gExchange.sidePorts[1])};
    if (std::make_pair(ids[1].gameId, ids[1].trainerId) < std::make_pair(ids[0].gameId, ids[0].trainerId)) {
        std::swap(ids[0], ids[1]);
    }
    char name[64];
    std::snprintf(name, sizeof name, ".exchange-%u-%05u-%u-%05u", ids[0].gameId, ids[0].trainerId,
                  ids[1].gameId, ids[1].trainerId);
    return Port_FlashFilePath() + name;
}

extern "C" {

int32_t Exchange_WriteSetAside(void) {
    // Side 0's cartridge is written whole first, then side 1's: what side 1 gives reaches side 0 in
    // the first write and stays on side 1 until the second, but what side 0 gives is on neither
    // between the two. Only that is kept: the creature side 1 receives, as it will be stored, and
    // side 0's party mail that goes with it (read before the swap writes it).
    LabSetAside out;
    const MonRecord& received = *Exchange_GetPickedRecord(1);
    out.mons.push_back(LabSetAsideMon{received, LabPc_SetAsideWant(received)});
    const ExchangeSide& given = gExchangeSides[0];
    const std::int32_t port = gExchange.sidePorts[0];
    if (Exchange_PartyMailMoves() != 0 && given.pickedBox == 0 &&
        !LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(port))) &&
        !LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(gExchange.sidePorts[1])))) {
        LabMailRecord entries[kPartyMailEntries] = {};
        if (RecordStream* in = RecordStream_Open(kPartyMailKind, port, 0, RECORD_STREAM_READ)) {
            RecordStream_Read(entries, kPartyMailEntries, in);
            RecordStream_Close(in);
        }
        const LabMailRecord& mail = entries[given.pickedIndex % kPartyMailEntries];
        if (std::any_of(std::begin(mail.bytes), std::end(mail.bytes),
                        [](std::uint8_t b) { return b != 0; })) {
            out.mails.push_back(LabSetAsideMail{mail, LabPc_SetAsideMailWant(mail)});
        }
    }
    const Identity first = IdentityOf(gExchange.sidePorts[0]);
    out.gameId = static_cast<std::uint8_t>(first.gameId);
    out.trainerId = static_cast<std::uint16_t>(first.trainerId);
    sKeeper.path = Exchange_SetAsidePath();
    std::string error;
    std::string message;
    const LabSetAsideKept kept = LabPc_KeepSetAside(sKeeper, out, error);
    const int cause = errno;
    switch (kept) {
    case LAB_SET_ASIDE_KEPT:
        return 1;
    case LAB_SET_ASIDE_UNREADABLE:
        message =
            "The exchange was not saved: " + sKeeper.path +
            " is there but cannot be read. Neither cartridge was written; move that file away, then save "
            "again.";
        Port::RecordSaveFailure(message);
        break;
    case LAB_SET_ASIDE_REFUSED: {
        // The advice true to what refused it, as the Lab's transfer gives it.
        const Port::WriteRefusal refusal = Port::RefusalOf(sKeeper.path, cause);
        message = "The exchange was not saved: " + error + ". Neither cartridge was written; " +
                  refusal.advice + ", then save again.";
        Port::RecordSaveFailure(message, refusal.kind);
        break;
    }
    }
    std::fprintf(stderr, "[exchange] %s\n", message.c_str());
    return 0;
}

void Exchange_RemoveSetAside(void) {
    LabPc_ReleaseSetAside(sKeeper);
}

void Exchange_ResetSetAsideForTests(void) {
    sKeeper = LabSetAsideKeeper{};
}

} // extern "C"
