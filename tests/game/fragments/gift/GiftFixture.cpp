/*
 * Puts the gift code on a cartridge made of two test-owned buffers and swaps its cartridge
 * operations for scripted ones that note each call in the running test's mCalls, where order can
 * be checked. Cues and songs are collected through listeners. All of these hooks are global, so
 * the constructor installs them and the destructor takes them out again.
 */
#include "GiftFixture.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/graphics/MenuElements.h"
#include "game/fragments/lab_library/LabData.h"

#include <cstring>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sCues;
std::vector<std::int32_t> sSongs;

// The lambdas capture nothing and reach the test through sCurrent, so the table works only while a
// test object exists.
const GiftCartlink kGiftCartlink{
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("storeAll " + std::to_string(port));
        return StorageTest::sCurrent->mStoreResult;
    },
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("powerOff " + std::to_string(port));
        return 1;
    },
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("check " + std::to_string(port));
        if (GiftTest::sChecks.empty()) {
            return 0;
        }
        const std::int32_t answer = GiftTest::sChecks.front();
        GiftTest::sChecks.pop_front();
        return answer;
    },
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("storeIdentity " + std::to_string(port));
        return 1;
    },
};

} // namespace

std::deque<std::int32_t> GiftTest::sChecks;

// The slot keeps raw pointers into both vectors, so a test may change their bytes but must not
// resize them.
GiftTest::GiftTest() : mMain(4032, 0), mExtra(1600, 0) {
    CartlinkSlot& slot = gCartlinkSlots[kPort];
    slot.mainData = mMain.data();
    slot.giftBlock = mExtra.data();
    slot.flags |= CARTLINK_FLAG_MAIN | CARTLINK_FLAG_GIFT;
    SurpriseGift_SetCartlinkForTests(&kGiftCartlink);
    Sound_SetCueListenerForTests([](int32_t cue) { sCues.push_back(cue); });
    Sound_SetMusicListenerForTests([](int32_t song) { sSongs.push_back(song); });
    Pad_SetRepeatSource(&gPadStates[0]);
    // These lists are static and outlive a test, so leftovers of the previous one go here.
    sChecks.clear();
    sCues.clear();
    sSongs.clear();
}

GiftTest::~GiftTest() {
    CartlinkSlot& slot = gCartlinkSlots[kPort];
    slot.mainData = nullptr;
    slot.giftBlock = nullptr;
    slot.flags &= ~(CARTLINK_FLAG_MAIN | CARTLINK_FLAG_GIFT);
    Sound_SetCueListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
    gPadStates[0] = PadState{};
    SurpriseGift_ResetForTests();
    GiftChoice_ResetForTests();
}

void GiftTest::Hold(std::uint16_t buttons) {
    PadState& pad = gPadStates[0];
    // Worked out before held is overwritten: 0x0100 followed by 0x0300 presses only 0x0200, and
    // the same buttons again press nothing.
    pad.pressed = static_cast<std::uint16_t>(buttons & ~pad.held);
    pad.held = buttons;
}

std::vector<std::int32_t> GiftTest::TakeCues() {
    std::vector<std::int32_t> cues;
    // The swap empties the list, so the next call returns only what was played since.
    cues.swap(sCues);
    return cues;
}

std::vector<std::int32_t> GiftTest::TakeSongs() {
    std::vector<std::int32_t> songs;
    songs.swap(sSongs);
    return songs;
}

GiftVisitLogEntry GiftTest::Visit(std::int16_t day, bool player) {
    GiftVisitLogEntry e{};
    e.day = day;
    // The card must be filled before this is called, as the player's id and name are copied from
    // it.
    e.trainerId = player ? gLabCartridgeCard.trainerId : 999;
    std::strcpy(e.name, player ? gLabCartridgeCard.trainerName : "BLUE");
    return e;
}

} // namespace KorvaneTest
