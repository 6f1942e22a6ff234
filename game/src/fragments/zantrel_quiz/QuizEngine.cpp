// The question engine every quiz mode asks through: the pool of a run, the question scripts and
// their lists, the choice of subject, correct answer and wrong answers, the shuffle over the four
// positions, the history, and the pieces every answering step shares (markers, time bar,
// typewriter reveal, cry repeat, locks).
//
//   1. random draws and small helpers
//   2. the pool
//   3. the lists and the scripts
//   4. building a question
//   5. answers and markers
//   6. the answering step's pieces

#include "game/fragments/zantrel_quiz/Quiz.h"

#include "QuizInternal.h"

#include "game/audio/LumoSound.h"
#include "game/audio/SoundVoices.h"
#include "game/core/Random.h"
#include "game/core/Utilities.h"
#include "game/core/Video.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelViews.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using namespace Quiz;

// ---- 1. random draws and small helpers -----------------------------------------------------------

constexpr std::int32_t kRaceSwaps = 500;
constexpr std::int32_t kAnswerSwaps = 100;
constexpr std::int32_t kTestQuestions = 10;
// Quiz_BuildQuestion stops the count of questions asked here, so the int16 counter cannot run over
// in a long session.
constexpr std::int16_t kMaxAsked = 999;
constexpr std::int16_t kMaxWrapTotal = 1000;
// Quiz_StepCryRepeat compares with "greater than", so a cry is played again on the 41st counted
// frame at the earliest.
constexpr std::int16_t kCryRepeatFrames = 40;
// The scripts' command bit and their end word.
constexpr std::uint16_t kCommand = 0x8000u;
constexpr std::uint16_t kEndWord = 0xFFFFu;

// The first entry and the count of a question range.
struct Range {
    std::int16_t first;
    std::int16_t count;
};

// Runs from entry 330 to 597, the last entry of kLevel3, and so covers the tests, the retest
// entries and the three levels.
constexpr Range kAllQuestions{330, 268};
// A test question takes two neighbouring entries, its two forms: 40 entries hold 20 questions and
// 22 hold 11. DrawTestPairs relies on that layout.
constexpr Range kTests[3] = {{330, 40}, {370, 22}, {392, 22}};
// Each base is one below its first retest entry because item numbers start at 1: item 1 of the
// first test is entry 414, just past the last test entry, 413.
constexpr std::int16_t kRetestBase[3] = {413, 433, 444};
constexpr Range kLevel1{456, 23};
constexpr Range kLevel2{479, 47};
constexpr Range kLevel3{526, 72};

// Reads a bank entry word by word, never past its end.
class EntryReader {
  public:
    // An entry outside the bank, or one without words, leaves the count at 0, so the first Next
    // already fails and callers need no check of their own.
    explicit EntryReader(std::int32_t entry) {
        if (entry >= 0 && entry < QUIZ_BANK_ENTRIES) {
            mWords = gQuiz.bank[entry];
            mCount = mWords != nullptr ? gQuiz.bankWords[entry] : 0;
        }
    }
    // At the entry's end it returns false and leaves the word as it was, so the caller has to test
    // the result before using the word.
    bool Next(std::uint16_t& word) {
        if (mAt >= mCount) {
            return false;
        }
        word = mWords[mAt++];
        return true;
    }

  private:
    const std::uint16_t* mWords = nullptr;
    std::uint32_t mCount = 0;
    std::uint32_t mAt = 0;
};

} // namespace

// The result lies in 0 to n - 1. For n of 0 it returns 0 without dividing and without drawing, so
// the random sequence does not move on.
uint32_t Quiz_RandomBelow(uint32_t n) {
    return n == 0 ? 0 : (Random_Next() >> 12) % n;
}

int32_t Quiz_RandomPosition(void) {
    return static_cast<std::int32_t>((Random_Next() >> 12) & 3);
}

// Entries mapped to one key share their history: a subject asked under 470 or 474 counts as asked
// under 456 too. ChooseSubject looks up by this key and ChooseCorrectAnswer stores it, so both
// have to go through here.
int16_t Quiz_HistoryKey(int16_t entry) {
    switch (entry) {
    case 470:
    case 474:
        return 456;
    case 472:
    case 473:
        return 465;
    case 509:
        return 503;
    case 511:
        return 480;
    case 513:
        return 496;
    case 552:
        return 529;
    default:
        return entry;
    }
}

void Quiz_Cue(int32_t code, int32_t argument) {
    Sound_PlayQuizSound(code, argument, gQuiz.playerCount);
}

// ---- 2. the pool ---------------------------------------------------------------------------------

namespace {

void FillPool(Range range) {
    const std::int16_t count = std::min<std::int16_t>(range.count, QUIZ_POOL_CAPACITY);
    for (std::int16_t i = 0; i < count; ++i) {
        gQuiz.pool[i] = static_cast<std::int16_t>(range.first + i);
    }
    gQuiz.poolCount = count;
}

// Two different random positions below n (n at least 2).
std::pair<std::uint32_t, std::uint32_t> TwoDifferent(std::uint32_t n) {
    const std::uint32_t a = Quiz_RandomBelow(n);
    std::uint32_t b = Quiz_RandomBelow(n);
    // With n below 2 both draws would be 0 for ever. DrawTestPairs therefore returns early below
    // four entries, and Quiz_InitQuestionPool shuffles only when the count is above 1.
    while (b == a) {
        b = Quiz_RandomBelow(n);
    }
    return {a, b};
}

// Ten different questions of a test in random order, each in one of its two forms; the retest
// items name their question numbers.
void DrawTestPairs(std::int32_t test) {
    const Range range = kTests[test];
    FillPool(range);
    if (range.count < 4) {
        return;
    }
    std::int16_t* pool = gQuiz.pool;
    const std::uint32_t pairs = static_cast<std::uint32_t>(range.count / 2);
    for (std::int32_t k = 0; k < kRaceSwaps; ++k) {
        const auto [g, h] = TwoDifferent(pairs);
        // Both entries of a question move together, so the forms stay side by side at 2k and 2k +
        // 1, as the choice of form and the packing below expect.
        std::swap(pool[2 * g], pool[2 * h]);
        std::swap(pool[2 * g + 1], pool[2 * h + 1]);
    }
    const std::int32_t asked = std::min<std::int32_t>(kTestQuestions, static_cast<std::int32_t>(pairs));
    for (std::int32_t k = 0; k < asked; ++k) {
        // The draw is 0 to 99, so the two forms change places in half of the cases; the form left
        // at the even slot is the one asked.
        if (Quiz_RandomBelow(100) >= 50) {
            std::swap(pool[2 * k], pool[2 * k + 1]);
        }
    }
    for (std::int32_t j = 0; j < asked; ++j) {
        // Packs the chosen forms to the front in place; j is not beyond 2j, so no slot is
        // overwritten before it is read. The item number is the same for both forms: in the second
        // test, entries 374 and 375 give 4 / 2 + 1 and 5 / 2 + 1, both 3.
        pool[j] = pool[2 * j];
        gQuiz.info->ReTest_koumoku[j] = static_cast<std::uint8_t>((pool[j] - range.first) / 2 + 1);
    }
}

// Level 4 shares the range of level 3 except in the race, where it falls through to level 1, as
// does any level not named here.
Range LevelRange(std::int32_t mode, std::int32_t level) {
    if (level == 2) {
        return kLevel2;
    }
    if (level == 3 || (level == 4 && mode != QUIZ_MODE_RACE)) {
        return kLevel3;
    }
    return kLevel1;
}

} // namespace

// Everything is cleared before the mode is looked at, so a missing info record or an unknown mode
// leaves an empty pool, which Quiz_BuildQuestion answers by returning early. A zeroed history slot
// has key 0, which no entry of the ranges above maps to. The position is not touched here;
// Quiz_ResetPosition does that.
void Quiz_InitQuestionPool(void) {
    std::memset(gQuiz.pool, 0, sizeof gQuiz.pool);
    std::memset(gQuiz.used, 0, sizeof gQuiz.used);
    std::memset(gQuiz.kaitou_rireki, 0, sizeof gQuiz.kaitou_rireki);
    gQuiz.historyIndex = 0;
    gQuiz.poolCount = 0;
    QuizInfo* info = gQuiz.info;
    if (info == nullptr) {
        return;
    }
    const std::int32_t mode = gQuiz.mode;
    switch (mode) {
    case QUIZ_MODE_ALL_QUESTIONS:
        FillPool(kAllQuestions);
        return;
    case QUIZ_MODE_KENTEI_1:
    case QUIZ_MODE_KENTEI_2:
    case QUIZ_MODE_KENTEI_3:
        DrawTestPairs(mode - QUIZ_MODE_KENTEI_1);
        return;
    case QUIZ_MODE_RETEST: {
        // A retest is a pool of one question. A course above 2 has no base and gives -1, which
        // fails the range check and leaves the pool empty.
        const std::int32_t entry = info->course <= 2 ? kRetestBase[info->course] + info->question : -1;
        if (entry >= 0 && entry < QUIZ_BANK_ENTRIES) {
            FillPool({static_cast<std::int16_t>(entry), 1});
        }
        return;
    }
    case QUIZ_MODE_RACE:
    case QUIZ_MODE_TIME_ATTACK:
    case QUIZ_MODE_TIE_BREAK:
        break;
    default:
        return;
    }
    std::memset(info->ReTest_koumoku, QUIZ_NO_ITEM, sizeof info->ReTest_koumoku);
    FillPool(LevelRange(mode, info->level));
    const auto count = static_cast<std::uint32_t>(gQuiz.poolCount);
    if (count > 1) {
        for (std::int32_t k = 0; k < kRaceSwaps; ++k) {
            const auto [a, b] = TwoDifferent(count);
            std::swap(gQuiz.pool[a], gQuiz.pool[b]);
        }
    }
}

void Quiz_ResetPosition(void) {
    gQuiz.position = 0;
    gQuiz.asked = 0;
    gQuiz.wrapTotal = 0;
}

// At the end of the pool the position returns to 0 and the pool's size is added to wrapTotal: with
// 23 questions, moving on from position 22 adds 23. The used marks stay as they are.
void Quiz_AdvancePosition(void) {
    ++gQuiz.position;
    if (gQuiz.position >= gQuiz.poolCount) {
        gQuiz.position = 0;
        gQuiz.wrapTotal = static_cast<std::int16_t>(std::min<std::int32_t>(gQuiz.wrapTotal + gQuiz.poolCount, kMaxWrapTotal));
    }
    gQuiz.subject = 0;
}

// ---- 3. the lists and the scripts ----------------------------------------------------------------

namespace {

void Append(QuizList& list, QuizMessageRef item) {
    // Past the list's room an item is dropped.
    if (list.count < QUIZ_LIST_CAPACITY) {
        list.items[list.count++] = item;
    }
}

// The choice list of a bank entry; 0xFFFF or an entry without pairs leaves it empty.
void LoadChoiceList(QuizList& list, std::uint16_t entry) {
    list.count = 0;
    // The end word becomes -1, which the reader treats as an entry without words.
    EntryReader reader(entry == kEndWord ? -1 : entry);
    std::uint16_t group = 0, index = 0;
    // Only a group word can end the list; an index of 0xFFFF is taken as data. A group whose index
    // is cut off by the entry's end is dropped.
    while (reader.Next(group) && group != kEndWord && reader.Next(index)) {
        Append(list, {group, index});
    }
}

// The item is only marked, not removed, so the positions named by later commands of the same
// script still mean the same items. Compact closes the gaps once the script has run.
void Delete(QuizList& list, std::uint16_t item) {
    if (item < list.count) {
        list.items[item] = {QUIZ_LIST_DELETED, QUIZ_LIST_DELETED};
    }
}

void Replace(QuizList& list, std::uint16_t item, QuizMessageRef ref) {
    if (item < list.count) {
        list.items[item] = ref;
    }
}

// Keeps the order of the remaining items. An item goes only when both its words carry the deleted
// mark.
void Compact(QuizList& list) {
    std::int16_t kept = 0;
    for (std::int16_t i = 0; i < list.count; ++i) {
        const QuizMessageRef ref = list.items[i];
        if (ref.group != QUIZ_LIST_DELETED || ref.index != QUIZ_LIST_DELETED) {
            list.items[kept++] = ref;
        }
    }
    list.count = kept;
}

QuizList& ListOf(std::uint16_t op, std::uint16_t first) {
    // The commands come in runs of three, for A, B and C in that order: op 9 with first 8 gives
    // list B. The op has to lie within first to first + 2.
    QuizList* lists[3] = {&gQuiz.listA, &gQuiz.listB, &gQuiz.listC};
    return *lists[op - first];
}

// The question node's message: its fields written (lines 1370 and 1372) and expanded (1373).
void SetQuestionMessage(QuizMessageRef ref) {
    gQuiz.question = ref;
    if (UiTextNode* text = TextNodeAt(gQuiz.questionNode, kMainSource, 1370)) {
        text->group = ref.group;
    }
    if (UiTextNode* text = TextNodeAt(gQuiz.questionNode, kMainSource, 1372)) {
        text->index = ref.index;
    }
    // Called for its report alone; the text is expanded below whatever the node's type.
    TextNodeAt(gQuiz.questionNode, kMainSource, 1373);
    ExpandMessage(gQuiz.questionBuffer, ref);
}

// Runs the entry's script to its end word (or the entry's end).
void RunScript(std::int32_t entry) {
    EntryReader reader(entry);
    std::uint16_t word = 0;
    std::uint16_t a = 0, b = 0, c = 0;
    // The end word has the command bit set as well, so it has to be tested before the word is
    // taken as a command.
    while (reader.Next(word) && word != kEndWord) {
        // Words without the command bit are passed over. This also skips such operands after a
        // command the switch does not know.
        if ((word & kCommand) == 0) {
            continue;
        }
        const std::uint16_t op = word & 0x7FFF;
        // Operands cut off by the entry's end end the script.
        switch (op) {
        case 0:
            if (!reader.Next(a) || !reader.Next(b)) {
                return;
            }
            SetQuestionMessage({a, b});
            break;
        // The second operand names list A; the first is the message argument slot that
        // ChooseSubject later fills with the subject's text.
        case 1:
            if (!reader.Next(a) || !reader.Next(b)) {
                return;
            }
            LoadChoiceList(gQuiz.listA, b);
            gQuiz.media = QUIZ_MEDIA_SUBJECT;
            gQuiz.argumentSlot = static_cast<std::int16_t>(a);
            break;
        // The operand's value is not used, but it has to be read: left in place, one with its top
        // bit set would be run as the next command.
        case 2:
        case 17:
            if (!reader.Next(a)) {
                return;
            }
            if (op == 17) {
                gQuiz.portraitFlag = 1;
            }
            break;
        // Loading starts the list afresh, so items a script adds to B or C have to come after this
        // command.
        case 3:
        case 4:
            if (!reader.Next(a)) {
                return;
            }
            LoadChoiceList(op == 3 ? gQuiz.listB : gQuiz.listC, a);
            break;
        case 5:
        case 6:
        case 7:
            if (!reader.Next(a) || !reader.Next(b)) {
                return;
            }
            Append(ListOf(op, 5), {a, b});
            break;
        case 8:
        case 9:
        case 10:
            if (!reader.Next(a)) {
                return;
            }
            Delete(ListOf(op, 8), a);
            break;
        case 11:
        case 12:
        case 13:
            if (!reader.Next(a) || !reader.Next(b) || !reader.Next(c)) {
                return;
            }
            Replace(ListOf(op, 11), a, {b, c});
            break;
        // The op is added as an offset to QUIZ_MEDIA_SILHOUETTE, so the media constants from there
        // on have to keep the order of commands 14 to 16. The end word as operand keeps list A as
        // already loaded.
        case 14:
        case 15:
        case 16:
            if (!reader.Next(a)) {
                return;
            }
            if (a != kEndWord) {
                LoadChoiceList(gQuiz.listA, a);
            }
            gQuiz.media = static_cast<std::int16_t>(QUIZ_MEDIA_SILHOUETTE + (op - 14));
            break;
        default:
            break;
        }
    }
}

// ---- 4. building a question ----------------------------------------------------------------------

// The first unused position from the current one on. Every position used (no data of the game gets
// there) starts the pool's run over: nothing is marked used any more.
void SkipUsedPositions() {
    // At most one full round is made; without that bound a pool with every position used would
    // keep the loop running. After a full round the position is back where it started.
    for (std::int16_t k = 0; k < gQuiz.poolCount && gQuiz.used[gQuiz.position] != 0; ++k) {
        Quiz_AdvancePosition();
    }
    if (gQuiz.used[gQuiz.position] != 0) {
        std::memset(gQuiz.used, 0, sizeof gQuiz.used);
    }
    gQuiz.subject = 0;
}

// The subject: a shuffled order of list A, its first entry, or in the modes with a history the first
// one not asked under this question's key (the last one when all were).
void ChooseSubject(std::int16_t entry) {
    // Has to come before the draw: the order below and the subject kept in the history are
    // positions in the compacted list.
    Compact(gQuiz.listA);
    const std::int16_t n = gQuiz.listA.count;
    if (n <= 0) {
        gQuiz.subject = 0;
        return;
    }
    std::int16_t order[QUIZ_LIST_CAPACITY];
    for (std::int16_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    // The two positions may be equal here, which only wastes a swap, so a list of one item needs
    // no special case.
    for (std::int32_t k = 0; k < 5 * n; ++k) {
        const std::uint32_t a = Quiz_RandomBelow(static_cast<std::uint32_t>(n));
        const std::uint32_t b = Quiz_RandomBelow(static_cast<std::uint32_t>(n));
        std::swap(order[a], order[b]);
    }
    std::int16_t subject = order[0];
    if (gQuiz.mode >= QUIZ_MODE_RACE) {
        const std::int16_t key = Quiz_HistoryKey(entry);
        std::bitset<QUIZ_LIST_CAPACITY> asked;
        for (const QuizHistoryEntry& h : gQuiz.kaitou_rireki) {
            // The subject's range is checked because std::bitset::set throws on a position outside
            // the set.
            if (h.key == key && h.subject >= 0 && h.subject < QUIZ_LIST_CAPACITY) {
                asked.set(static_cast<std::size_t>(h.subject));
            }
        }
        // The last in the order stands in when the loop finds nothing new. With the order 2, 0, 1
        // and subject 2 already asked, 0 is taken; with all three asked, 1 remains.
        subject = order[n - 1];
        for (std::int16_t i = 0; i < n; ++i) {
            if (!asked.test(static_cast<std::size_t>(order[i]))) {
                subject = order[i];
                break;
            }
        }
    }
    gQuiz.subject = subject;
    const QuizMessageRef ref = gQuiz.listA.items[subject];
    switch (gQuiz.media) {
    case QUIZ_MEDIA_SUBJECT:
        Message_SetArgString(gQuiz.argumentSlot, MessageText(ref));
        break;
    case QUIZ_MEDIA_SILHOUETTE:
    case QUIZ_MEDIA_MODEL:
        if (gQuiz.modelView != nullptr) {
            // Message indices count from 0 and species from 1, so index 24 shows species 25. The
            // cry below is shifted the same way when played, while gQuiz.cry keeps the unshifted
            // index.
            ModelView_ShowSpecies(gQuiz.modelView, ref.index + 1);
        }
        gQuiz.modelViewState = QUIZ_MODEL_RENDER;
        break;
    case QUIZ_MEDIA_CRY:
        gQuiz.cry = static_cast<std::int16_t>(ref.index);
        LumoSound_PlayEffect(ref.index + 1);
        gQuiz.cryRepeat = 0;
        break;
    default:
        break;
    }
}

// The correct answer is the item of list B at the subject's position, so A and B have to run
// parallel, after compaction too: subject 3 of A is answered by item 3 of B.
void ChooseCorrectAnswer(std::int16_t entry) {
    Compact(gQuiz.listB);
    // Without a list B the question has an empty correct answer rather than the last one's.
    Quiz_SetAnswerText(0, &gQuiz.listB, gQuiz.listB.count > 0 ? gQuiz.subject : -1);
    TextNodeAt(gQuiz.answerNodes[0], kMainSource, 1549);
    // ChooseWrongAnswers compares against this text, so it has to be set before the wrong answers
    // are drawn.
    gQuiz.correctText = MessageText(gQuiz.answers[0]);
    if (gQuiz.listB.count > 0 && gQuiz.mode >= QUIZ_MODE_RACE) {
        // The history is a ring: after the last slot the index returns to 0 and the oldest entry
        // is overwritten, which lets that subject be chosen again.
        gQuiz.kaitou_rireki[gQuiz.historyIndex] = {Quiz_HistoryKey(entry), gQuiz.subject};
        gQuiz.historyIndex = static_cast<std::int16_t>((gQuiz.historyIndex + 1) % QUIZ_HISTORY_ENTRIES);
    }
}

// Whether list C still has an item other than those chosen whose text is neither the correct one
// nor one chosen.
bool CanChooseWrong(const std::int16_t* chosen, std::int32_t n) {
    // These conditions have to match those of the draw in ChooseWrongAnswers. Were this test more
    // lenient, the draw there could look for an item that does not exist and not end.
    const QuizList& c = gQuiz.listC;
    for (std::int16_t v = 0; v < c.count; ++v) {
        if (std::find(chosen, chosen + n, v) != chosen + n) {
            continue;
        }
        const char* text = MessageText(c.items[v]);
        // Different items can show the same text, so the texts are compared as well as the
        // positions.
        bool clash = String_Compare(text, gQuiz.correctText) == 0;
        for (std::int32_t k = 0; k < n && !clash; ++k) {
            clash = String_Compare(text, gQuiz.wrongTexts[k]) == 0;
        }
        if (!clash) {
            return true;
        }
    }
    return false;
}

// Three different wrong answers of list C, none showing the correct text or another's text. Where
// the list has no such item left the answer is empty: a draw that can never succeed is not made.
void ChooseWrongAnswers() {
    Compact(gQuiz.listC);
    const QuizList& c = gQuiz.listC;
    std::int16_t chosen[3] = {-1, -1, -1};
    for (std::int32_t j = 0; j < 3; ++j) {
        if (!CanChooseWrong(chosen, j)) {
            Quiz_SetAnswerText(j + 1, &c, -1);
            gQuiz.wrongTexts[j] = "";
            continue;
        }
        // Draws until an item fits. CanChooseWrong has just found at least one, so the loop has
        // something to hit, and each fitting item has the same chance.
        for (;;) {
            const auto v = static_cast<std::int16_t>(Quiz_RandomBelow(static_cast<std::uint32_t>(c.count)));
            if (std::find(chosen, chosen + j, v) != chosen + j) {
                continue;
            }
            const char* text = MessageText(c.items[v]);
            bool clash = String_Compare(text, gQuiz.correctText) == 0;
            for (std::int32_t k = 0; k < j && !clash; ++k) {
                clash = String_Compare(text, gQuiz.wrongTexts[k]) == 0;
            }
            if (!clash) {
                chosen[j] = v;
                gQuiz.wrongTexts[j] = text;
                Quiz_SetAnswerText(j + 1, &c, v);
                break;
            }
        }
    }
}

} // namespace

// The order of the steps matters: the script fills the lists, the subject is picked from A, its
// position gives the correct answer in B, and the wrong ones from C are checked against that
// answer's text. The correct answer ends up at position 0, where Quiz_ShuffleAnswers expects it.
void Quiz_BuildQuestion(void) {
    gQuiz.listA.count = gQuiz.listB.count = gQuiz.listC.count = 0;
    if (gQuiz.poolCount <= 0) {
        return;
    }
    if (gQuiz.mode != QUIZ_MODE_ALL_QUESTIONS && gQuiz.used[gQuiz.position] != 0) {
        SkipUsedPositions();
    }
    gQuiz.asked = std::min<std::int16_t>(static_cast<std::int16_t>(gQuiz.asked + 1), kMaxAsked);
    const std::int16_t entry = gQuiz.pool[gQuiz.position];
    // Scripts set these two only when they differ from a plain text question, so without the reset
    // the previous question's values would carry over.
    gQuiz.media = QUIZ_MEDIA_TEXT;
    gQuiz.portraitFlag = 0;
    RunScript(entry);
    ChooseSubject(entry);
    // Only known after the script has run. Questions with a subject, picture or cry stay unmarked
    // and can come up again, as their subject may then be another one.
    if (gQuiz.media == QUIZ_MEDIA_TEXT && gQuiz.mode != QUIZ_MODE_ALL_QUESTIONS) {
        gQuiz.used[gQuiz.position] = 1;
    }
    ChooseCorrectAnswer(entry);
    ChooseWrongAnswers();
}

// ---- 5. answers and markers ----------------------------------------------------------------------

void Quiz_SetAnswerText(int32_t answer, const QuizList* list, int32_t item) {
    if (answer < 0 || answer >= QUIZ_ANSWERS) {
        return;
    }
    // A null list or a position outside it blanks the answer; the choosers above pass -1 for that
    // purpose.
    const bool inList = list != nullptr && item >= 0 && item < list->count;
    const QuizMessageRef ref = inList ? list->items[item] : kNoMessage;
    gQuiz.answers[answer] = ref;
    UiNode* node = gQuiz.answerNodes[answer];
    if (UiTextNode* text = TextNodeAt(node, kMainSource, 1171)) {
        text->group = ref.group;
    }
    if (UiTextNode* text = TextNodeAt(node, kMainSource, 1172)) {
        text->index = ref.index;
    }
    TextNodeAt(node, kMainSource, 1174);
    TextNodeAt(node, kMainSource, 1175);
    ExpandMessage(gQuiz.answerBuffers[answer], ref);
}

// Takes it that the correct answer is at 0, so it has to follow Quiz_BuildQuestion and run once
// per question. The correct position is carried along with each swap: a swap of 0 and 2 moves it
// to 2, a following swap of 2 and 3 to 3.
void Quiz_ShuffleAnswers(void) {
    gQuiz.correct = 0;
    for (std::int32_t k = 0; k < kAnswerSwaps; ++k) {
        const std::int32_t a = Quiz_RandomPosition();
        std::int32_t b = Quiz_RandomPosition();
        while (b == a) {
            b = Quiz_RandomPosition();
        }
        std::swap(gQuiz.answers[a], gQuiz.answers[b]);
        if (gQuiz.correct == a) {
            gQuiz.correct = static_cast<std::int16_t>(b);
        } else if (gQuiz.correct == b) {
            gQuiz.correct = static_cast<std::int16_t>(a);
        }
    }
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        // The swaps moved only the message references, so nodes and text buffers are filled again
        // from the final order.
        const QuizMessageRef ref = gQuiz.answers[i];
        if (UiNode* node = gQuiz.answerNodes[i]; node != nullptr && node->type == UI_NODE_TEXT) {
            auto* text = reinterpret_cast<UiTextNode*>(node);
            text->group = ref.group;
            text->index = ref.index;
        }
        ExpandMessage(gQuiz.answerBuffers[i], ref);
        SetActive(gQuiz.markNodes[i], false);
        SetActive(gQuiz.iconNodes[i], true);
        // Clearing the result is what lets Quiz_MarkCorrect give a point for the new question.
        gQuiz.players[i].result = QUIZ_RESULT_NONE;
    }
    Quiz_ResetTimeBar();
}

void Quiz_HideAnswers(void) {
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        for (UiNode* node : {gQuiz.answerNodes[i], gQuiz.portraitNodes[i], gQuiz.answerBackgrounds[i],
                             gQuiz.iconNodes[i], gQuiz.markNodes[i], gQuiz.players[i].marker}) {
            SetActive(node, false);
        }
    }
}

// Without the portrait flag the portrait nodes are left alone, so those of an earlier question
// have to be put away by Quiz_HideAnswers first.
void Quiz_ShowAnswers(void) {
    const bool portraits = gQuiz.portraitFlag != 0;
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        if (portraits) {
            SetActive(gQuiz.portraitNodes[i], true);
            SetActive(gQuiz.answerNodes[i], false);
        } else {
            SetActive(gQuiz.answerNodes[i], true);
        }
        SetActive(gQuiz.answerBackgrounds[i], true);
        SetActive(gQuiz.iconNodes[i], true);
    }
}

namespace {

// The answer and the player are checked separately: with an answer out of range the player's own
// marker is still set.
void Mark(std::int32_t player, std::int32_t answer, std::uint16_t image, std::uint32_t colour) {
    if (answer >= 0 && answer < QUIZ_ANSWERS) {
        SetMark(gQuiz.markNodes[answer], gQuiz.markCopies[answer], image, colour);
    }
    if (player >= 0 && player < QUIZ_PLAYERS) {
        QuizPlayer& p = gQuiz.players[player];
        SetMark(p.marker, p.markerCopy, image, colour);
    }
}

} // namespace

void Quiz_MarkCorrect(int32_t player) {
    if (player < 0 || player >= QUIZ_PLAYERS) {
        return;
    }
    Quiz_Cue(1, player);
    QuizPlayer& p = gQuiz.players[player];
    // Only a player without a result scores, so a second call, or one after a wrong answer, adds
    // no point. The result has to be written after this test.
    if (p.result == QUIZ_RESULT_NONE) {
        ++p.score;
    }
    Mark(player, gQuiz.correct, 0, kCorrectColour);
    p.result = QUIZ_RESULT_CORRECT;
}

// Leaves the score and the player's lock as they are; locking after a wrong answer is up to the
// caller.
void Quiz_MarkWrong(int32_t player, int32_t answer) {
    if (player < 0 || player >= QUIZ_PLAYERS) {
        return;
    }
    Quiz_Cue(2, player);
    Mark(player, answer, 1, kWrongColour);
    gQuiz.players[player].result = QUIZ_RESULT_WRONG;
}

// ---- 6. the answering step's pieces --------------------------------------------------------------

void Quiz_ResetTimeBar(void) {
    gQuiz.segments = QUIZ_TIME_SEGMENTS;
    gQuiz.timeUp = 0;
}

// At 60 frames a second a segment goes every 15 frames and a cue sounds every 30. Returns 1 only
// on the frame the time runs out; timeUp then holds further ticks back until Quiz_ResetTimeBar.
int32_t Quiz_TickTimeBar(int32_t frame, int32_t closed) {
    const std::int32_t fps = Video_GetFramesPerSecond();
    // The lower bound of 1 keeps the remainders below from dividing by 0 at a very low frame rate.
    const std::int32_t quarter = std::max(fps / 4, 1);
    const std::int32_t half = std::max(fps / 2, 1);
    std::int32_t up = 0;
    if (frame % quarter == 0 && gQuiz.timeUp == 0) {
        --gQuiz.segments;
        // An empty bar lasts one more quarter second: the tick from 1 to 0 only empties it, and
        // the next one ends the time. A question already closed ends without the cue.
        if (gQuiz.segments < 0) {
            gQuiz.segments = 0;
            gQuiz.timeUp = 1;
            up = 1;
            if (closed == 0) {
                Quiz_Cue(101, 0);
            }
        }
    }
    if (frame % half == 0 && gQuiz.timeUp == 0) {
        // The argument falls with the bar, 4 at 7 segments and 1 at the last, and stays above 0,
        // the value used when the time is up.
        Quiz_Cue(101, gQuiz.segments / 2 + 1);
    }
    return up;
}

namespace {

// Bytes of the character at p: two for a lead byte of 0x80 or more that has a second byte.
std::int32_t CharBytes(const char* p) {
    // A lead byte right before the terminator counts as one byte, so stepping through a text
    // cannot jump over its end.
    return static_cast<std::uint8_t>(p[0]) >= 0x80 && p[1] != '\0' ? 2 : 1;
}

bool SameCharacter(const char* shown, const char* pause) {
    if (shown == nullptr || pause == nullptr || pause[0] == '\0') {
        return false;
    }
    const std::int32_t n = CharBytes(shown);
    // Only the first character of the pause text counts. The lengths are compared first, so memcmp
    // stays within both texts.
    return CharBytes(pause) == n && std::memcmp(shown, pause, static_cast<std::size_t>(n)) == 0;
}

} // namespace

// The text is expanded in full on every call and then cut after revealCount characters, since the
// cut overwrites part of the buffer. It returns 1 once the text ends before the count is reached:
// "ABC" stands whole at count 3, but only count 4 reports it. An empty text is complete at once.
int32_t Quiz_RevealQuestion(char* buffer, const char* pause, const char* source, int32_t line) {
    TextNodeAt(gQuiz.questionNode, source, line);
    ExpandMessage(buffer, gQuiz.question);
    if (gQuiz.revealCount < 1) {
        gQuiz.revealCount = 1;
    }
    char* p = buffer;
    const char* last = nullptr;
    for (std::int16_t n = 0; n < gQuiz.revealCount; ++n) {
        if (*p == '\0') {
            return 1;
        }
        last = p;
        p += CharBytes(p);
    }
    *p = '\0';
    // The count grows on even frames only, and the cue depends on the last character shown.
    if ((gQuiz.frame & 1) == 0) {
        ++gQuiz.revealCount;
        Quiz_Cue(SameCharacter(last, pause) ? 0x1000D : 0x1000C, 0);
    }
    return 0;
}

void Quiz_ShowWholeQuestion(char* buffer, const char* source, int32_t line) {
    TextNodeAt(gQuiz.questionNode, source, line);
    ExpandMessage(buffer, gQuiz.question);
}

void Quiz_StepCryRepeat(void) {
    if (gQuiz.media != QUIZ_MEDIA_CRY) {
        return;
    }
    ++gQuiz.cryRepeat;
    // Both conditions have to hold. The counter keeps rising while channels are active, so a cry
    // that runs long is repeated on the first quiet frame.
    if (gQuiz.cryRepeat > kCryRepeatFrames && (LumoSound_GetActiveChannels() & 0xFF) == 0) {
        Message_Get(0, gQuiz.cry);
        LumoSound_PlayEffect(gQuiz.cry + 1);
        gQuiz.cryRepeat = 0;
    }
}

// Counts the locks down by one question. A player with a result in this question keeps the count,
// so a lock just earned is not shortened, unless every player present was wrong; then all locks
// move. A count of 2 is lifted by the second such pass. Returns 1 for the all-miss case.
int32_t Quiz_PassLocks(uint32_t* unlocked) {
    bool someoneNotWrong = false;
    for (const QuizPlayer& p : gQuiz.players) {
        someoneNotWrong |= p.operatorKind != QUIZ_OPERATOR_ABSENT && p.result != QUIZ_RESULT_WRONG;
    }
    const bool allMiss = !someoneNotWrong;
    std::uint32_t lifted = 0;
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        QuizPlayer& p = gQuiz.players[i];
        if (p.otetuki_flg == 0 || (!allMiss && p.result != QUIZ_RESULT_NONE)) {
            continue;
        }
        if (--p.otetuki_cnt <= 0) {
            p.otetuki_cnt = 0;
            p.otetuki_flg = 0;
            // One bit per player: locks lifted for players 0 and 2 give 5.
            lifted |= 1u << i;
        }
    }
    if (unlocked != nullptr) {
        *unlocked = lifted;
    }
    return allMiss ? 1 : 0;
}

void Quiz_SetQuestionText(int32_t group, int32_t index) {
    const QuizMessageRef ref{static_cast<std::uint16_t>(group), static_cast<std::uint16_t>(index)};
    // Kept besides the node because Quiz_RevealQuestion and Quiz_ShowWholeQuestion expand the text
    // from here again.
    gQuiz.question = ref;
    if (UiNode* node = gQuiz.questionNode; node != nullptr && node->type == UI_NODE_TEXT) {
        auto* text = reinterpret_cast<UiTextNode*>(node);
        text->group = ref.group;
        text->index = ref.index;
    }
    ExpandMessage(gQuiz.questionBuffer, ref);
}
