// The order cards: the member buttons, picking with refusals, details and peeking, the level-sum
// cap, the confirmation and waiting prompts, partners clearing each other's picks, the automatic
// player and the quit request.

#include "OrderSelectFixture.h"

#include <algorithm>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kR = PAD_BUTTON_R, kL = PAD_BUTTON_L;
constexpr std::uint16_t kCUp = PAD_BUTTON_C_UP, kCLeft = PAD_BUTTON_C_LEFT, kDown = PAD_BUTTON_D_DOWN;

// Both cards register with the one column, so a test can watch a clear made through one card reach
// the other. OrderCard_Init needs a column that is already set up, hence the constructor's
// OrderColumn_Init. Tests that call Make in a loop run OrderColumn_Init again each time, so cards
// and tokens of the previous round do not linger.
class OrderCardTest : public OrderTest {
  protected:
    OrderCardTest() { OrderColumn_Init(&mColumn, 0); }

    // A card with a pad (player 0..3) or automatic (-1), opened and in the picking state.
    void Make(OrderCard* card, std::int32_t player, std::vector<std::uint8_t> levels, std::int32_t picks = 3,
              std::int32_t twoPanel = 1, std::int32_t cap = 0, std::int32_t quit = 0) {
        MonRecord team[ORDER_MEMBERS];
        Team(team, std::move(levels));
        const std::uint8_t name[12] = {'A', 'S', 'H', 0};
        // An automatic card has no pad, but its tokens still need an owner number; 2 keeps it
        // apart from player 0, who holds the pad in these tests.
        OrderCard_Init(card, player, 0, player < 0 ? 2 : player, picks, team, &mColumn, twoPanel, quit, cap, name,
                       nullptr, 0);
        card->state = ORDER_CARD_OPENING;
        // The assertion sits in a void helper, so a card that never reaches picking marks the test
        // failed but returns only from Make; the calling test runs on.
        ASSERT_TRUE(RunCardUntil(card, ORDER_CARD_PICKING));
    }
    // One frame with the buttons pressed, then released.
    std::int32_t Tap(OrderCard* card, std::uint16_t pressed, std::uint16_t held = 0) {
        // The press goes to pad 0 whatever card is passed, so Tap drives only cards made for
        // player 0.
        Press(0, pressed, held);
        const std::int32_t redraw = UpdateCard(card);
        // The pad is let go after a single update, or the next update would see the same press
        // again. No update follows the release, so the card still shows the result of the press
        // when Tap returns.
        Release();
        return redraw;
    }
    // Frames until the prompt is open.
    void OpenPrompt(OrderCard* card) {
        // The bound of 40 frames turns a prompt that never opens into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 40 && card->prompt.state != ORDER_PROMPT_OPEN; ++i) {
            UpdateCard(card);
        }
        ASSERT_EQ(card->prompt.state, ORDER_PROMPT_OPEN);
    }
    // Widening the signed bytes to int lets a test compare with plain lists and prints the entries
    // as numbers; -1 marks a place not picked yet.
    std::vector<int> Picks(const OrderCard& card) const { return {card.picks, card.picks + ORDER_MEMBERS}; }

    OrderColumn mColumn{};
    OrderCard mCard{};
    OrderCard mPartner{};
};

TEST_F(OrderCardTest, EachButtonAloneNamesOneMember) {
    // A name needs exactly one member button: A with B gives -1 although each alone names a
    // member. A with R and down still gives 3, while R alone leaves no member button at all and so
    // gives -1.
    const std::pair<std::uint16_t, int> cases[] = {
        {kB, 0}, {kCLeft, 1}, {kCUp, 2}, {kA, 3}, {PAD_BUTTON_C_DOWN, 4}, {PAD_BUTTON_C_RIGHT, 5},
        {0, -1}, {kA | kB, -1}, {kCUp | PAD_BUTTON_C_DOWN, -1},
        // Buttons outside the member mask do not spoil a member button.
        {kA | kR | kDown, 3}, {kR, -1}};
    for (const auto& [buttons, member] : cases) {
        EXPECT_EQ(OrderCard_ButtonToMember(buttons), member) << std::hex << buttons;
    }
}

TEST_F(OrderCardTest, InitTakesTheCapTheTeamSizeAndRegistersWithTheColumn) {
    MonRecord team[ORDER_MEMBERS];
    // Level 0 marks an empty slot, and the sixth slot is not given. Four members remain, so the
    // six picks asked for below come down to four.
    Team(team, {5, 5, 0, 5, 5});
    OrderCard_Init(&mCard, 0, 0, 0, 6, team, &mColumn, 1, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(mCard.levelCap, 600) << "a cap of 0 is none";
    EXPECT_EQ(mCard.picksNeeded, 4) << "a short team needs only its members";
    EXPECT_EQ(Picks(mCard), std::vector<int>(6, -1));
    // The delay is checked as a range rather than a value; the same 6 to 20 frames separate the
    // automatic player's picks further down.
    EXPECT_GE(mCard.autoDelay, 6);
    EXPECT_LE(mCard.autoDelay, 20);
    EXPECT_EQ(mCard.prompt.type, ORDER_PROMPT_NONE);
    EXPECT_EQ(mCard.prompt.layout, 0);
    // The last argument marks a replay. This card belongs to player 1 and would otherwise have a
    // pad, yet it must end up with no pad and a prompt controller of -1.
    OrderCard_Init(&mPartner, 1, 1, 1, 3, team, &mColumn, 0, 0, 150, nullptr, nullptr, 1);
    EXPECT_EQ(mPartner.levelCap, 150);
    EXPECT_EQ(mPartner.prompt.controller, -1) << "a replay answers on its own";
    EXPECT_EQ(OrderCard_GetPad(&mPartner), nullptr);
    EXPECT_EQ(mColumn.card[0], &mCard);
    EXPECT_EQ(mColumn.card[1], &mPartner);
    // The column adds up the reduced counts: 4 from the short team plus 3 from the partner. With
    // the 6 first asked for, the sum would be 9 and could never be reached.
    EXPECT_EQ(mColumn.totalPicks, 7);
}

TEST_F(OrderCardTest, ButtonsPickRefuseShowDetailsPeekAndClear) {
    // Slot 3 is the empty one because A names it, which gives the refusals below a button to
    // press.
    Make(&mCard, 0, {10, 10, 10, 0, 10, 10});
    mCues.clear();
    Tap(&mCard, kCUp);
    EXPECT_EQ(Picks(mCard), (std::vector<int>{2, -1, -1, -1, -1, -1}));
    EXPECT_EQ(mColumn.token[0].owner, 0);
    EXPECT_EQ(mColumn.token[0].member, 2);
    Tap(&mCard, kCUp);
    Tap(&mCard, kA);
    Tap(&mCard, kB | kCLeft);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{160, 5, 5})) << "picked twice, an empty slot, a combination";
    // The second place is still -1 after the three further taps, so no refusal used up a pick.
    EXPECT_EQ(Picks(mCard)[1], -1);

    // R with a member's button shows it while held; R alone peeks at the picks.
    mCues.clear();
    // R is outside the member mask, so B still names member 0; holding R turns the pick into a
    // look at the details.
    EXPECT_EQ(Tap(&mCard, kB, kR), 1);
    EXPECT_EQ(mCard.shown, 0);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{8}));
    EXPECT_EQ(Picks(mCard)[1], -1) << "a shown member is not picked";
    // Tap ran no update after its release, so the card passes straight from the details to the
    // peek, and that change asks for a redraw. The second update with R still held returns 0,
    // because the flag reports a change and not a button being down.
    Press(0, 0, kR);
    EXPECT_EQ(UpdateCard(&mCard), 1);
    EXPECT_EQ(mCard.shown, -1);
    EXPECT_EQ(mCard.peek, 1);
    EXPECT_EQ(UpdateCard(&mCard), 0) << "nothing changed";
    Release();
    mCues.clear();
    Tap(&mCard, kA, kR);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{5})) << "details of an empty slot";

    // L takes back the whole selection: the picks return to -1 and the column's token loses its
    // owner with them.
    Tap(&mCard, kL);
    EXPECT_EQ(Picks(mCard), std::vector<int>(6, -1));
    EXPECT_EQ(mColumn.token[0].owner, -1);
}

TEST_F(OrderCardTest, TheLevelCapHoldsOnlyAboveItsSum) {
    struct Case {
        std::int32_t cap;
        std::int32_t twoPanel;
        std::int32_t state;
        std::int32_t prompt;
    };
    // Levels 30 + 40 + 50 = 120.
    for (const Case c : {Case{120, 1, ORDER_CARD_CONFIRMING, ORDER_PROMPT_CONFIRM_SMALL},
                         Case{119, 1, ORDER_CARD_OVER_CAP, ORDER_PROMPT_OVER_CAP_SMALL},
                         Case{119, 0, ORDER_CARD_OVER_CAP, ORDER_PROMPT_OVER_CAP_LARGE}}) {
        SCOPED_TRACE(c.cap);
        OrderColumn_Init(&mColumn, 0);
        // The fourth member is never picked, and its level 60 must not count. Summing the whole
        // team would give 180 and put even the first case over its cap of 120.
        Make(&mCard, 0, {30, 40, 50, 60}, 3, c.twoPanel, c.cap);
        Tap(&mCard, kB);
        Tap(&mCard, kCLeft);
        Tap(&mCard, kCUp);
        // The third pick settles the state within its own update: 120 against a cap of 120 goes on
        // to the confirmation, 120 against 119 does not. The prompt is looked at one update later.
        ASSERT_EQ(mCard.state, c.state);
        UpdateCard(&mCard);
        EXPECT_EQ(mCard.prompt.type, c.prompt);
        if (c.state != ORDER_CARD_OVER_CAP) {
            continue;
        }
        EXPECT_EQ(mCard.prompt.argument, c.cap);
        // Emptied before the prompt opens, so that the cue found afterwards belongs to the opening
        // and not to the three picks.
        mCues.clear();
        OpenPrompt(&mCard);
        EXPECT_EQ(mCues, (std::vector<std::int32_t>{5})) << "the notice sounds as it opens";
        Tap(&mCard, kA);
        EXPECT_EQ(mCard.prompt.state, ORDER_PROMPT_OPEN) << "A does not close a notice";
        Tap(&mCard, kB);
        // Closing the notice costs the player the whole selection; the card returns to picking
        // with nothing chosen.
        ASSERT_TRUE(RunCardUntil(&mCard, ORDER_CARD_PICKING, 30));
        EXPECT_EQ(Picks(mCard), std::vector<int>(6, -1));
    }
}

TEST_F(OrderCardTest, NoOnOnePartnersConfirmationSendsBothBackToPicking) {
    Make(&mCard, 0, {10, 10, 10}, 3, 0);
    Make(&mPartner, -1, {10, 10, 10}, 3, 0);
    // Only the partner is stepped here, so it has picked, confirmed and begun to wait before the
    // first card makes a pick.
    ASSERT_TRUE(RunCardUntil(&mPartner, ORDER_CARD_WAITING, 300));
    Tap(&mCard, kB);
    Tap(&mCard, kCLeft);
    Tap(&mCard, kCUp);
    ASSERT_EQ(mCard.state, ORDER_CARD_CONFIRMING);
    OpenPrompt(&mCard);
    mCues.clear();
    // The prompt opens on its first entry; down moves the cursor to 1, the refusal, and A answers
    // with it.
    Tap(&mCard, kDown);
    EXPECT_EQ(mCard.prompt.cursor, 1);
    Tap(&mCard, kA);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{1, 162}));
    ASSERT_TRUE(RunCardUntil(&mCard, ORDER_CARD_PICKING, 30));
    EXPECT_EQ(Picks(mCard), std::vector<int>(6, -1));
    // The partner has not been updated since it began to wait, so its picks can only have been
    // cleared through the shared column. Its state follows in its own next update.
    EXPECT_EQ(Picks(mPartner), std::vector<int>(6, -1)) << "the whole side is taken back";
    UpdateCard(&mPartner);
    EXPECT_EQ(mPartner.state, ORDER_CARD_PICKING);
}

TEST_F(OrderCardTest, TheComputerPicksInTeamOrderConfirmsAndWaits) {
    Make(&mCard, -1, {10, 10, 10, 10, 10, 10});
    std::vector<std::int32_t> pickFrames;
    for (std::int32_t frame = 0; frame < 200 && mCard.state == ORDER_CARD_PICKING; ++frame) {
        // Counting the places still at -1 before and after the update finds the frame of a pick
        // without relying on which member was taken.
        const std::int32_t before = std::count(mCard.picks, mCard.picks + ORDER_MEMBERS, -1);
        UpdateCard(&mCard);
        if (std::count(mCard.picks, mCard.picks + ORDER_MEMBERS, -1) != before) {
            pickFrames.push_back(frame);
        }
    }
    EXPECT_EQ(Picks(mCard), (std::vector<int>{0, 1, 2, -1, -1, -1}));
    ASSERT_EQ(pickFrames.size(), 3u);
    // Starts at the second pick, because only the gap between two picks is held to 6 to 20 frames;
    // the first pick has no earlier one to measure from.
    for (std::size_t i = 1; i < pickFrames.size(); ++i) {
        EXPECT_GE(pickFrames[i] - pickFrames[i - 1], 6);
        EXPECT_LE(pickFrames[i] - pickFrames[i - 1], 20);
    }
    // The cues were not cleared after Make, so the test counts one cue number rather than
    // comparing the whole list.
    EXPECT_EQ(std::count(mCues.begin(), mCues.end(), 2), 3);
    ASSERT_TRUE(RunCardUntil(&mCard, ORDER_CARD_WAITING, 60));
    EXPECT_TRUE(std::find(mCues.begin(), mCues.end(), 161) != mCues.end()) << "the first choice";
    for (int i = 0; i < 200; ++i) {
        UpdateCard(&mCard);
    }
    EXPECT_EQ(mCard.state, ORDER_CARD_WAITING) << "it never closes the notice";
    EXPECT_EQ(mCard.prompt.type, ORDER_PROMPT_WAITING);
    EXPECT_EQ(mCard.prompt.state, ORDER_PROMPT_OPEN);
}

TEST_F(OrderCardTest, StartAsksToQuitOnlyWhereQuittingIsAllowed) {
    for (const std::int32_t quit : {0, 1}) {
        OrderColumn_Init(&mColumn, 0);
        Make(&mCard, 0, {10, 10, 10}, 3, 1, 0, quit);
        Tap(&mCard, kB);
        Tap(&mCard, kCLeft);
        Tap(&mCard, kCUp);
        OpenPrompt(&mCard);
        Tap(&mCard, PAD_BUTTON_START);
        // The same press is tried with both settings, so the expected request equals the
        // permission itself: 0 where quitting is not allowed, 1 where it is.
        EXPECT_EQ(mCard.quitRequest, quit);
    }
}

TEST_F(OrderCardTest, AnAnsweredPromptReopensFromWhereItClosed) {
    OrderPrompt p{};
    p.type = ORDER_PROMPT_NONE;
    p.controller = 0;
    EXPECT_EQ(OrderPrompt_Ask(&p, ORDER_PROMPT_CONFIRM_SMALL, 0), 0);
    EXPECT_EQ(p.state, ORDER_PROMPT_OPENING);
    // A prompt asked again while closing turns back to opening and keeps its timer of 7, so it
    // grows on from its present size. The new question has a different type, which does not matter
    // for this.
    p.state = ORDER_PROMPT_CLOSING;
    p.timer = 7.0f;
    EXPECT_EQ(OrderPrompt_Ask(&p, ORDER_PROMPT_WAITING, 0), 0);
    EXPECT_EQ(p.state, ORDER_PROMPT_OPENING);
    EXPECT_FLOAT_EQ(p.timer, 7.0f);
    p.state = ORDER_PROMPT_ANSWERED;
    // 254 in a signed byte is -2, the cursor value of a notice closed with B; asking then returns
    // -1 instead of the 0 of a pending prompt.
    p.cursor = static_cast<std::int8_t>(254);
    EXPECT_EQ(OrderPrompt_Ask(&p, ORDER_PROMPT_WAITING, 0), -1) << "a notice closed with B";
    EXPECT_EQ(p.type, ORDER_PROMPT_NONE);
    // The answer was handed out once and the type went back to none, so the same question now
    // counts as new and opens from 0.
    EXPECT_EQ(OrderPrompt_Ask(&p, ORDER_PROMPT_WAITING, 0), 0);
    EXPECT_FLOAT_EQ(p.timer, 0.0f) << "an answered prompt restarts";
}

} // namespace
} // namespace KorvaneTest
