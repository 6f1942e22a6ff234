// The mini-game mode's unlock bits: setting them in the save and the two button codes.

#include "game/fragments/minigame_front_end/MgUnlock.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstdio>

uint16_t gMgUnlockCodeA[MG_UNLOCK_CODE_LENGTH];
uint16_t gMgUnlockCodeB[MG_UNLOCK_CODE_LENGTH];
int32_t gMgUnlockCodePositions[2];

namespace {

constexpr std::int32_t kTag = GAME_TAG('M', 'G', 'S', 'F');
constexpr std::int32_t kBank = 3;
constexpr std::int32_t kProgressRecord = 20;

// Bits the save has not taken yet: the bank could not be read (no room) or the flash refused it.
// They go with the next write, at the latest once the front end has given its heap back.
std::uint8_t sOwedBits = 0;

// The bits and those owed into the settings block and bank 3 written; what the save did not take
// stays owed. The last try (the front end's end) tells the player of a bank it cannot read, and
// then owes nothing more.
void WriteBits(std::uint8_t bits, bool lastTry) {
    sOwedBits = static_cast<std::uint8_t>(sOwedBits | bits);
    const std::int32_t loaded =
        lastTry ? Save_LoadBankToRecord(kBank, "The mini-game unlock", "Earn it again on the series screen.")
                : Save_EnsureBankLoaded(kBank);
    if (loaded == 0) {
        if (lastTry) {
            sOwedBits = 0;
        } else {
            std::fputs(
                "[minigame] the save could not be loaded: the unlock is saved once the front end ends\n",
                stderr);
        }
        return;
    }
    std::uint8_t block[SAVE_SETTINGS_BLOCK_SIZE];
    Save_GetSettingsBlock(block);
    block[0] = static_cast<std::uint8_t>(block[0] | sOwedBits);
    Save_SetSettingsBlock(block);
    Save_SealRecord(kProgressRecord, 0);
    // A bank already holding the bits has nothing to write (0); bits it could not write stay owed,
    // and go with the next write whatever becomes of the bank.
    if (Save_WriteBankKept(kBank) < 0) {
        std::fprintf(stderr, "[minigame] the unlock bits could not be saved\n");
        return;
    }
    sOwedBits = 0;
}

void Check(std::uint16_t pressed, const std::uint16_t (&code)[MG_UNLOCK_CODE_LENGTH], std::int32_t& position,
           std::uint8_t bit) {
    if (position < 0 || position >= MG_UNLOCK_CODE_LENGTH || pressed != code[position]) {
        position = 0;
        return;
    }
    position += 1;
    if (position == MG_UNLOCK_CODE_LENGTH) {
        Sound_PlayEffect(MG_UNLOCK_CODE_EFFECT);
        MgUnlock_SetBits(bit);
        position = 0;
    }
}

} // namespace

extern "C" {

void MgUnlock_SetBits(uint8_t bits) {
    Heap_PushTag(kTag);
    WriteBits(bits, false);
    Heap_PopTag(kTag);
}

void MgUnlock_SetBit0(void) {
    MgUnlock_SetBits(1);
}

void MgUnlock_SetBit1(void) {
    MgUnlock_SetBits(2);
}

void MgUnlock_SetBit2(void) {
    WriteBits(4, false);
}

void MgUnlock_WriteOwed(void) {
    if (sOwedBits == 0) {
        return;
    }
    Heap_PushTag(kTag);
    WriteBits(0, true);
    Heap_PopTag(kTag);
}

void MgUnlock_CheckCodes(void) {
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if (Lang_IsEnglish() == 0 || pressed == 0) {
        return;
    }
    Check(pressed, gMgUnlockCodeA, gMgUnlockCodePositions[0], 1);
    Check(pressed, gMgUnlockCodeB, gMgUnlockCodePositions[1], 2);
}

void MgUnlock_ResetCodes(void) {
    gMgUnlockCodePositions[0] = 0;
    gMgUnlockCodePositions[1] = 0;
}

uint8_t MgUnlock_GetOwedBits(void) {
    return sOwedBits;
}

void MgUnlock_ResetForTests(void) {
    MgUnlock_ResetCodes();
    sOwedBits = 0;
}

} // extern "C"
