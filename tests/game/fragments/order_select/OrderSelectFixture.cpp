/*
 * Redirects the game's global hooks and pad pointers to one test object for its lifetime; the
 * destructor puts the saved pads back and clears the hooks. A test writes a pad with Press, then
 * steps a card or column, and the helpers here keep that button state until the next Press or
 * Release. Each step runs between the begin and resolve calls on the one rectangle list made at
 * construction.
 */
#include "OrderSelectFixture.h"

#include "game/audio/SoundCues.h"

#include "port/runtime/GameLibrary.h"

#include <cstring>

namespace KorvaneTest {

namespace {

// The listeners are lambdas without captures, so they reach the live object's logs through these
// pointers.
std::vector<std::int32_t>* sCues = nullptr;
std::vector<std::string>* sEffects = nullptr;

} // namespace

std::int32_t OrderTest::sRetraces = 1;

OrderTest::OrderTest() {
    sRetraces = 1;
    UiLib_SetFrameSourceForTests([] { return sRetraces; }, [] { return 60; });
    sCues = &mCues;
    sEffects = &mEffects;
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues->push_back(cue); });
    OrderColumn_SetEffectPlayerForTests([](std::int32_t kind, std::int32_t side, std::int32_t) {
        sEffects->push_back(std::to_string(kind) + "/" + std::to_string(side));
    });
    Random_LibSetSeed(174823885u);
    for (int i = 0; i < 4; ++i) {
        mSaved[i] = PadStatePtrs[i];
        PadStatePtrs[i] = &mPads[i];
    }
    mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 18);
}

OrderTest::~OrderTest() {
    for (int i = 0; i < 4; ++i) {
        PadStatePtrs[i] = mSaved[i];
    }
    OrderColumn_SetEffectPlayerForTests(nullptr);
    Sound_SetCueListenerForTests(nullptr);
    UiLib_SetFrameSourceForTests(nullptr, nullptr);
    sCues = nullptr;
    sEffects = nullptr;
}

MonRecord OrderTest::Member(std::uint8_t species, std::uint8_t level) {
    MonRecord m{};
    m.species = species;
    m.level = level;
    return m;
}

void OrderTest::Team(MonRecord* team, std::vector<std::uint8_t> levels) {
    // Missing levels become 0 and surplus ones are dropped: {10, 0, 12} puts species 1 in the
    // first slot and 3 in the third, the rest empty.
    levels.resize(ORDER_MEMBERS, 0);
    for (int k = 0; k < ORDER_MEMBERS; ++k) {
        team[k] = levels[k] != 0 ? Member(static_cast<std::uint8_t>(k + 1), levels[k]) : MonRecord{};
    }
}

void OrderTest::Press(std::int32_t pad, std::uint16_t pressed, std::uint16_t held) {
    mPads[pad].pressed = pressed;
    mPads[pad].held = static_cast<std::uint16_t>(held | pressed);
}

void OrderTest::Release() {
    for (PadState& p : mPads) {
        p.pressed = 0;
        p.held = 0;
    }
}

std::int32_t OrderTest::UpdateCard(OrderCard* card) {
    UiLib_BeginDirtyFrame(mList);
    const std::int32_t redraw = OrderCard_Update(card, mList);
    UiLib_ResolveDirtyRects(mList);
    return redraw;
}

void OrderTest::UpdateColumn(OrderColumn* column) {
    UiLib_BeginDirtyFrame(mList);
    OrderColumn_Update(column, mList);
    UiLib_ResolveDirtyRects(mList);
}

bool OrderTest::RunCardUntil(OrderCard* card, std::int32_t state, std::int32_t frames) {
    // The state is tested before each update, so a card already there gets none.
    for (std::int32_t i = 0; i < frames && card->state != state; ++i) {
        UpdateCard(card);
    }
    return card->state == state;
}

} // namespace KorvaneTest
