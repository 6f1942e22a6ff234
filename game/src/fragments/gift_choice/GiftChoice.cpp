// The gift choice: the day's count, the two selections, the partner record and the gifts they
// resolve to on the cartridge and in the game's save.

#include "game/fragments/gift_choice/GiftChoice.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Random.h"
#include "game/graphics/Messages.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Timers.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::int32_t kSenderMessageGroup = 61;
constexpr std::int32_t kSenderMessage = 62;
// The partner record opens with this many name bytes, indices 0 to 10, so the game marker at index
// 11 follows directly.
constexpr std::size_t kNameBytes = 11;
// Index of the closing 0xFF. With the preset starting at 12, it leaves 36 bytes for the preset,
// and one byte follows it in the 50-byte record.
constexpr std::size_t kRecordBytes = 48;

// Every call moves the shared generator on by one step, so adding, dropping or reordering a call
// changes each later choice made from the same seed.
std::uint8_t R() {
    return static_cast<std::uint8_t>(Random_Next());
}

// Bit n is counted from the least significant end. Callers mask n to 0..7 or 0..3 first.
std::int32_t Bit(std::uint8_t byte, std::int32_t n) {
    return (byte >> n) & 1;
}

// The value of decoration bit d; 0 for a bit past the table.
std::uint16_t DecorationValue(std::uint8_t d) {
    return d < GIFT_CHOICE_DECORATION_VALUES ? gGiftChoiceData.decorationValues[d] : 0;
}

} // namespace

GiftChoiceData gGiftChoiceData;
// SurpriseGift_TryPrepareSelections fills both selections. This one is resolved into the
// cartridge's gift, B into the console's.
GiftSelection gGiftSelectionA;
GiftSelection gGiftSelectionB;
uint8_t gGiftPartnerRecord[50];

extern "C" {

const FragmentRegistryEntry gGiftChoiceFragment = {0, GIFT_CHOICE_CONSOLE_BASE, SurpriseGift_DecorationFlag,
                                                   GIFT_CHOICE_NAME, 0};

// Maps a decoration bit to its save flag and leaves a gap of three flags: 40 gives 716, 41 gives
// 720, and 717 to 719 are not produced.
uint32_t SurpriseGift_DecorationFlag(uint32_t d, void* /*unused*/) {
    return d < 41 ? d + 676 : d + 679;
}

// Clears the day's partner count once enough days lie between the stored day and this one. Byte 0
// of the record holds how many days that takes, byte 1 the low byte of the day of the last call.
// The date is written back on every call, whether or not the count is cleared.
void SurpriseGift_ResetDaily(int32_t port, uint16_t day) {
    std::uint8_t record[3] = {};
    Cartlink_GetGiftDate(port, record);
    // The record keeps only the day's low byte: past day 255 a full difference would be 256 or more
    // on every visit and the daily count would never hold, so the low bytes are compared there.
    std::int32_t elapsed = 0;
    if (day >= 256) {
        // Day 300 has low byte 44. With 250 stored, (44 - 250) & 0xFF gives 50, the true distance
        // across the wrap.
        elapsed = ((day & 0xFF) - record[1]) & 0xFF;
    } else {
        elapsed = day - record[1];
        if (elapsed < 0) {
            // A stored day later than today's is taken as a wrap of 140: day 3 with 138 stored
            // gives -135, then 5.
            elapsed += 140;
        }
    }
    // Read before the record is reused for the new date. A zero here makes any elapsed value of 0
    // or more clear the count.
    const std::uint8_t last = record[0];
    record[0] = 1;
    record[1] = static_cast<std::uint8_t>(day & 0xFF);
    Cartlink_SetGiftDate(port, record);
    if (elapsed >= last) {
        Cartlink_SetGiftPartnerCount(port, 0);
    }
}

// Draws one selection. An item and a decoration are both chosen whatever wantDecoration says,
// because the resolvers fall back to the item when the decoration cannot be given. A call takes
// five to eight random bytes depending on the branches, so the second selection depends on the
// path of the first.
void SurpriseGift_ChooseSelection(const uint8_t* id, GiftSelection* out, int32_t playerFlag) {
    const std::uint8_t h = id[0];
    const std::uint8_t l = id[1];
    out->wantDecoration = R() & 1;

    std::int32_t item = 0;
    {
        const std::uint8_t r1 = R();
        const std::uint8_t r2 = R();
        if (r1 > 24) {
            // Taken for 231 of 256 values of r1. The random part picks a pair of neighbouring
            // entries and the id bit picks one of the two: with l = 0x05 and r2 = 10, bit 2 is set
            // and the item is 2 * 2 + 1 = 5. The result lies in 0..15.
            item = 2 * (r2 & 7) + Bit(l, r2 & 7);
        } else {
            const std::uint8_t r3 = R();
            if ((r2 & 0xFE) > 49) {
                // The same pairing on the low four bits of the other id byte, giving 16..23. The
                // mask drops bit 0, so the test passes from r2 = 50 up.
                item = 16 + 2 * (r3 & 3) + Bit(h, r3 & 3);
            } else if ((r3 & 0xFE) > 49) {
                // Gives 24..31 with no further random part: h = 0xA3 has upper nibble 10, and 24 |
                // 10 is 26.
                item = 24 | (h >> 4);
            } else {
                item = 32 + (h >> 7);
            }
        }
    }

    // The decoration reads the id's bytes the other way round.
    const std::uint8_t hd = l;
    const std::uint8_t ld = h;
    std::int32_t decoration = 0;
    {
        const std::uint8_t r1 = R() & 0xFC;
        const std::uint8_t r2 = R();
        if (r1 > 35) {
            // The masks clear low bits before comparing, so this branch starts at a drawn value of
            // 36 and the next one at 72.
            decoration = 2 * (r2 & 7) + Bit(ld, r2 & 7);
        } else {
            const std::uint8_t r3 = R();
            if ((r2 & 0xF8) > 71) {
                decoration = 16 + 2 * (r3 & 3) + Bit(hd, r3 & 3);
            } else if ((r3 & 0xF8) > 71) {
                decoration = 24 | (hd >> 4);
            } else {
                const std::uint8_t r4 = R();
                if (r4 <= 76) {
                    // playerFlag matters only here, for r4 up to 76. From 77 to 153 the entry is
                    // 36 either way, and from 154 the id's top bit decides between 32 and 33.
                    decoration = playerFlag != 0 ? 34 : 36;
                } else if (r4 < 154) {
                    decoration = 36;
                } else {
                    decoration = 32 + (hd >> 7);
                }
            }
        }
    }
    out->item = static_cast<std::uint8_t>(item);
    out->decoration = static_cast<std::uint8_t>(decoration);
}

// Returns 0 when the day's gifts are used up, leaving the partner list and both selections as they
// were, though the generator has been reseeded by then.
int32_t SurpriseGift_TryPrepareSelections(int32_t port, int32_t playerFlag) {
    Random_SetSeed(Port_XcheckRandom(7, "SurpriseGift_TryPrepareSelections",
                                     static_cast<std::uint32_t>(port_osGetCount())));
    std::uint8_t card[32] = {};
    Cartlink_GetTrainerCard(port, card);
    std::uint16_t trainer = 0;
    std::memcpy(&trainer, card, 2);
    // The upper byte goes first: a trainer value of 0x1234 reaches SurpriseGift_ChooseSelection as
    // 0x12, 0x34.
    const std::uint8_t idBytes[2] = {static_cast<std::uint8_t>(trainer >> 8), static_cast<std::uint8_t>(trainer)};
    const std::uint8_t n = Cartlink_GetGiftPartnerCount(port);
    if (n >= GIFT_CHOICE_GIFTS_A_DAY) {
        return 0;
    }
    // The old count is the index of the next partner entry, so the trainer is stored there before
    // the count goes up.
    Cartlink_SetGiftPartner(port, n, trainer);
    Cartlink_SetGiftPartnerCount(port, static_cast<std::uint8_t>(n + 1));
    SurpriseGift_ChooseSelection(idBytes, &gGiftSelectionA, playerFlag);
    SurpriseGift_ChooseSelection(idBytes, &gGiftSelectionB, playerFlag);
    return 1;
}

// Builds the whole record in the shared buffer and hands it to the cartridge in one call. The
// buffer is cleared first, so a missing sender message leaves the name bytes zero and a game id
// outside 5 to 7 leaves the marker 0.
void SurpriseGift_WritePartnerRecord(int32_t port) {
    std::uint8_t* record = gGiftPartnerRecord;
    std::memset(record, 0, sizeof gGiftPartnerRecord);
    if (const char* sender = Message_Get(kSenderMessageGroup, kSenderMessage)) {
        // The encoder knows no limit: the name is cut to its field.
        std::uint8_t encoded[64] = {};
        char text[32] = {};
        // At most 31 characters are copied into a zeroed buffer, so the text handed to the encoder
        // is terminated however long the message is.
        std::strncpy(text, sender, sizeof text - 1);
        Cartlink_EncodeName(encoded, text);
        std::memcpy(record, encoded, kNameBytes);
    }
    const std::int32_t game = Cartlink_GetGameId(port);
    if (game == 5 || game == 7) {
        record[11] = 1;
    } else if (game == 6) {
        record[11] = 2;
    }
    std::memcpy(record + 12, gGiftChoiceData.presets[Random_Next() % 3], GIFT_CHOICE_PRESET_BYTES);
    record[kRecordBytes] = 0xFF;
    // The setter writes the byte after the closing one too: it keeps the block's own.
    if (port >= 0 && port < 4 && gCartlinkSlots[port].giftBlock != nullptr) {
        record[kRecordBytes + 1] = gCartlinkSlots[port].giftBlock[1583];
    }
    Cartlink_SetGiftTrainer(port, record);
}

// Gives the cartridge its gift and returns the value that names it. A wanted decoration is handed
// out only if its gift bit is still clear; otherwise the selection's item is used.
uint16_t SurpriseGift_ResolveCartridgeGift(int32_t port) {
    const GiftSelection& a = gGiftSelectionA;
    if (a.wantDecoration != 0 && a.decoration < GIFT_CHOICE_TABLE_ENTRIES) {
        const std::uint8_t d = gGiftChoiceData.decorationBits[a.decoration];
        if (Cartlink_GiftBitOp(port, d, 0) == 0) {
            const std::uint16_t v = DecorationValue(d);
            Cartlink_SetGiftBit(port, d);
            Cartlink_SetSaveBit(port, SurpriseGift_DecorationFlag(d, nullptr));
            // A decoration with no value cannot name the gift, so the call goes on to the item
            // with both bits already set.
            if (v != 0) {
                return v;
            }
        }
    }
    if (a.item < GIFT_CHOICE_TABLE_ENTRIES) {
        // An empty entry would clear the waiting item while the screen names the fallback: the
        // cartridge gets the fallback itself.
        const std::uint8_t item = gGiftChoiceData.items[a.item] != 0 ? gGiftChoiceData.items[a.item]
                                                                      : static_cast<std::uint8_t>(GIFT_FALLBACK_ITEM);
        Cartlink_SetGiftItem(port, item);
        return item;
    }
    return GIFT_FALLBACK_ITEM;
}

// Works out the console's gift from selection B and changes no state, unlike its cartridge
// counterpart.
uint16_t SurpriseGift_ResolveConsoleGift(const uint8_t* received) {
    const GiftSelection& b = gGiftSelectionB;
    if (b.wantDecoration != 0 && b.decoration < GIFT_CHOICE_TABLE_ENTRIES) {
        const std::uint16_t v = DecorationValue(gGiftChoiceData.decorationBits[b.decoration]);
        // The low byte is the decoration's number and the high byte its mark: 0x0105 is decoration
        // 5 and returns GIFT_DECORATION_BASE + 5 if it has not been received.
        const auto n = static_cast<std::uint8_t>(v);
        // Only a value marked as a decoration is one; a number past the save's list has no flag.
        if ((v >> 8) == 1 && n < GIFT_DECORATION_COUNT && received[n] == 0) {
            return static_cast<std::uint16_t>(GIFT_DECORATION_BASE + n);
        }
    }
    if (b.item < GIFT_CHOICE_TABLE_ENTRIES && gGiftChoiceData.items[b.item] != 0) {
        return gGiftChoiceData.items[b.item];
    }
    return GIFT_FALLBACK_ITEM;
}

// When the day's count is used up, both outputs are left untouched, so the caller must give them a
// value beforehand. The selections come first because they seed the generator that picks the
// preset and supply what both resolvers read.
void SurpriseGift_Prepare(int32_t port, uint16_t* outCartridgeGift, uint16_t* outConsoleGift,
                          const uint8_t* receivedDecorations, int32_t playerFlag) {
    if (SurpriseGift_TryPrepareSelections(port, playerFlag) == 0) {
        return;
    }
    SurpriseGift_WritePartnerRecord(port);
    *outCartridgeGift = SurpriseGift_ResolveCartridgeGift(port);
    *outConsoleGift = SurpriseGift_ResolveConsoleGift(receivedDecorations);
}

void GiftChoice_ResetForTests(void) {
    gGiftChoiceData = GiftChoiceData{};
    gGiftSelectionA = GiftSelection{};
    gGiftSelectionB = GiftSelection{};
    std::memset(gGiftPartnerRecord, 0, sizeof gGiftPartnerRecord);
}

} // extern "C"
