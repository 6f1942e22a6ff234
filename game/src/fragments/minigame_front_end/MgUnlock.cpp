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

// A bank already holding the bits has nothing to write (0); a bank that could not be read or
// written loses them at the next start.
void WriteBits(std::uint8_t bits) {
    const std::int32_t loaded = Save_EnsureBankLoaded(kBank);
    std::uint8_t block[SAVE_SETTINGS_BLOCK_SIZE];
    Save_GetSettingsBlock(block);
    block[0] = static_cast<std::uint8_t>(block[0] | bits);
    Save_SetSettingsBlock(block);
    Save_SealRecord(kProgressRecord, 0);
    if (Save_WriteBank(kBank) < 0 || loaded == 0) {
        std::fprintf(stderr, "[minigame] the unlock bits could not be saved\n");
    }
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
    WriteBits(bits);
    Heap_PopTag(kTag);
}

void MgUnlock_SetBit0(void) {
    MgUnlock_SetBits(1);
}

void MgUnlock_SetBit1(void) {
    MgUnlock_SetBits(2);
}

void MgUnlock_SetBit2(void) {
    WriteBits(4);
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

} // extern "C"
