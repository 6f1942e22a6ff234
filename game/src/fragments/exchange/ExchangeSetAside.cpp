// The exchange's set-aside record: the creatures and party mail in flight between two cartridges,
// kept beside the game's save from before the first cartridge write until after the last, and put
// into the game's save at the next exchange of the same two cartridges when neither holds them.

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

// A creature keeps its trainer, its individual values and its experience through the exchange; its
// species changes when it evolves on arrival, so the species is not compared.
bool SameTraded(const MonRecord& a, const MonRecord& b) {
    return a.trainerId == b.trainerId && a.dvWord == b.dvWord && a.experience == b.experience &&
           std::memcmp(a.trainerName, b.trainerName, sizeof a.trainerName) == 0;
}

bool Ported(std::int32_t side) {
    return gExchange.sidePorts[side] != EXCHANGE_NO_PORT;
}

} // namespace

std::string Exchange_SetAsidePath() {
    Identity ids[2] = {IdentityOf(gExchange.sidePorts[0]), IdentityOf(gExchange.sidePorts[1])};
    if (std::make_pair(ids[1].gameId, ids[1].trainerId) < std::make_pair(ids[0].gameId, ids[0].trainerId)) {
        std::swap(ids[0], ids[1]);
    }
    char name[64];
    std::snprintf(name, sizeof name, ".exchange-%u-%05u-%u-%05u", ids[0].gameId, ids[0].trainerId, ids[1].gameId,
                  ids[1].trainerId);
    return Port_FlashFilePath() + name;
}

extern "C" {

int32_t Exchange_WriteSetAside(void) {
    LabSetAside out;
    for (std::int32_t side = 0; side < 2; ++side) {
        out.mons.push_back(*Exchange_GetPickedRecord(side));
    }
    // The party mail that goes to the other side's party or mailbox: read before the swap writes
    // it.
    if (Exchange_PartyMailMoves() != 0) {
        for (std::int32_t side = 0; side < 2; ++side) {
            const ExchangeSide& s = gExchangeSides[side];
            const std::int32_t port = gExchange.sidePorts[side];
            if (s.pickedBox != 0 || LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(port))) ||
                LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(gExchange.sidePorts[side ^ 1])))) {
                continue;
            }
            LabMailRecord entries[kPartyMailEntries] = {};
            if (RecordStream* in = RecordStream_Open(kPartyMailKind, port, 0, RECORD_STREAM_READ)) {
                RecordStream_Read(entries, kPartyMailEntries, in);
                RecordStream_Close(in);
            }
            const LabMailRecord& mail = entries[s.pickedIndex % kPartyMailEntries];
            if (std::any_of(std::begin(mail.bytes), std::end(mail.bytes), [](std::uint8_t b) { return b != 0; })) {
                out.mails.push_back(mail);
            }
        }
    }
    const Identity first = IdentityOf(gExchange.sidePorts[0]);
    out.gameId = static_cast<std::uint8_t>(first.gameId);
    out.trainerId = static_cast<std::uint16_t>(first.trainerId);
    sKeeper.path = Exchange_SetAsidePath();
    std::string error;
    std::string message;
    switch (LabPc_KeepSetAside(sKeeper, out, SameTraded, error)) {
    case LAB_SET_ASIDE_KEPT:
        return 1;
    case LAB_SET_ASIDE_UNREADABLE:
        message = "The exchange was not saved: " + sKeeper.path +
                  " is there but cannot be read. Neither cartridge was written; move that file away, then save "
                  "again.";
        Port::RecordSaveFailure(message);
        break;
    case LAB_SET_ASIDE_REFUSED:
        message = "The exchange was not saved: " + error +
                  ". Neither cartridge was written; free disk space, then save again.";
        Port::RecordSaveFailure(message, Port::SaveFailureKind::WriteRefused);
        break;
    }
    std::fprintf(stderr, "[exchange] %s\n", message.c_str());
    return 0;
}

void Exchange_RemoveSetAside(void) {
    LabPc_ReleaseSetAside(sKeeper);
}

void Exchange_RecoverSetAside(void) {
    if (sKeeper.writtenHere || sKeeper.keepFile || !Ported(0) || !Ported(1)) {
        return;
    }
    const std::string path = Exchange_SetAsidePath();
    LabSetAside record;
    bool present = false;
    if (!LabPc_ReadSetAside(path, record, present)) {
        std::fprintf(stderr, "[exchange] %s cannot be read: it is left as it is\n", path.c_str());
        return;
    }
    if (!present) {
        return;
    }
    LabSetAsideHeld held;
    LabPc_CartridgeHolds(gExchange.sidePorts[0], held);
    LabPc_CartridgeHolds(gExchange.sidePorts[1], held);
    if (!LabPc_PutBackSetAside(path, record, held, SameTraded, "an exchange")) {
        sKeeper.keepFile = true;
    }
}

void Exchange_ResetSetAsideForTests(void) {
    sKeeper = LabSetAsideKeeper{};
}

} // extern "C"
