// The quiz's entry, set-up, frame loop and frame, the dispatch to the modes, and the overlay's
// registry entry and code addresses.
//
//   1. the overlay's data, registry entry and code addresses
//   2. node helpers
//   3. the modes
//   4. entry and set-up
//   5. the frame loop and the frame

#include "game/fragments/zantrel_quiz/Quiz.h"
#include "game/fragments/zantrel_quiz/QuizAcademy.h"
#include "game/fragments/zantrel_quiz/QuizTieBreak.h"
#include "game/fragments/zantrel_quiz/QuizTimeAttack.h"

#include "QuizInternal.h"

#include "../../core/BigEndian.h"
#include "../../graphics/DisplayWords.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundVoices.h"
#include "game/core/Application.h"
#include "game/core/AssetArchive.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyMarkers.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/Timers.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The callers' records are the quiz's: the mini-game dispatcher's request and the academy's buffer.
static_assert(offsetof(QuizInfo, mode) == offsetof(QuizRequest, kind) &&
                  offsetof(QuizInfo, level) == offsetof(QuizRequest, difficulty) &&
                  offsetof(QuizInfo, players) == offsetof(QuizRequest, players) &&
                  offsetof(QuizInfo, winner) == offsetof(QuizRequest, answer) &&
                  offsetof(QuizInfo, quit) == offsetof(QuizRequest, quit) &&
                  offsetof(QuizInfo, context) == offsetof(QuizRequest, game) &&
                  offsetof(QuizInfo, context) + 4 == sizeof(QuizRequest),
              "the mini-game dispatcher's request");
// These academy constants are byte offsets into its buffer, so moving a QuizInfo field fails the
// build here instead of letting the two sides read different fields.
static_assert(offsetof(QuizInfo, mode) == ACADEMY_QUIZ_KIND &&
                  offsetof(QuizInfo, course) == ACADEMY_QUIZ_COURSE &&
                  offsetof(QuizInfo, question) == ACADEMY_QUIZ_LESSON &&
                  offsetof(QuizInfo, courseDone) == ACADEMY_QUIZ_TEST,
              "the academy's quiz buffer");

// The one state shared by the set-up, the modes and the node callbacks. It is cleared with memset,
// so its members must stay plain data.
QuizState gQuiz;

// ---- 1. the overlay's data, registry entry and code addresses ---------------------------------

DisplayCommand gQuizBackgroundList[QUIZ_DISPLAY_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gQuizModelPictureList[QUIZ_DISPLAY_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gQuizFillList[QUIZ_DISPLAY_LIST_CAPACITY] = {{Game::kEndList, 0}};
QuizPauseChars gQuizPauseChars;
uint32_t gQuizCallbackAddresses[QUIZ_CODE_ADDRESSES];

namespace {

// Gives callbacks of different signatures one common type for the table. A pointer stored this way
// must be cast back to its real type before it is called.
template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// In the order of gQuizCallbackAddresses.
const GameFunction kCallbacks[QUIZ_CODE_ADDRESSES] = {
    Code(&Quiz_TextNodeCallback),          Code(&Quiz_NumberNodeCallback),
    Code(&QuizAcademy_TimeNumberCallback), Code(&QuizRetest_TimeNumberCallback),
    Code(&Quiz_PulseImageCallback),        Code(&Quiz_PortraitCallback),
};

} // namespace

// Entries follow the order of kCallbacks, so a new callback needs a line in both tables and a
// larger QUIZ_CODE_ADDRESSES.
CodeAddressEntry gQuizCodeAddresses[QUIZ_CODE_ADDRESSES] = {
    {QUIZ_ROM_START, 0, kCallbacks[0]}, {QUIZ_ROM_START, 0, kCallbacks[1]},
    {QUIZ_ROM_START, 0, kCallbacks[2]}, {QUIZ_ROM_START, 0, kCallbacks[3]},
    {QUIZ_ROM_START, 0, kCallbacks[4]}, {QUIZ_ROM_START, 0, kCallbacks[5]},
};

const FragmentRegistryEntry gQuizFragment = {QUIZ_ROM_START, QUIZ_CONSOLE_BASE, Quiz_Main, QUIZ_NAME,
                                             QUIZ_ROM_END};

// Hands over the tables that share one order, so index n must mean the same callback in the
// entries, the addresses and kCallbacks.
void Quiz_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gQuizCodeAddresses, QUIZ_CODE_ADDRESSES, QUIZ_ROM_START,
                                    gQuizCallbackAddresses, kCallbacks);
}

// ---- 2. node helpers ----------------------------------------------------------------------------

namespace Quiz {

// Checked cast used wherever a layout node is treated as a text. A missing node gives null
// silently, a node of another type gives null after a report; source and line are just labels for
// that report, chosen by the caller.
UiTextNode* TextNodeAt(UiNode* node, const char* source, std::int32_t line) {
    if (node == nullptr) {
        return nullptr;
    }
    if (node->type != UI_NODE_TEXT) {
        UiNode_ReportTypeMismatch(node, UI_NODE_TEXT, source, line);
        return nullptr;
    }
    return reinterpret_cast<UiTextNode*>(node);
}

UiImageNode* ImageNodeAt(UiNode* node, const char* source, std::int32_t line) {
    if (node == nullptr) {
        return nullptr;
    }
    if (node->type != UI_NODE_IMAGE) {
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, source, line);
        return nullptr;
    }
    return reinterpret_cast<UiImageNode*>(node);
}

// Accepts null, so callers can pass nodes that the current mode's layout does not have. The active
// and shown flags are separate bits, and changing one leaves the other as it was.
void SetActive(UiNode* node, bool active) {
    if (node != nullptr) {
        node->flags =
            static_cast<std::uint16_t>(active ? node->flags | UI_NODE_ACTIVE : node->flags & ~UI_NODE_ACTIVE);
    }
}

void SetShown(UiNode* node, bool shown) {
    if (node != nullptr) {
        node->flags =
            static_cast<std::uint16_t>(shown ? node->flags | UI_NODE_SHOWN : node->flags & ~UI_NODE_SHOWN);
    }
}

// Both colours are written because Quiz_TextNodeCallback draws two-colour glyphs, passing colour1
// and colour2 to separate calls.
void SetTextColours(UiTextNode* node, std::uint32_t rgba) {
    if (node != nullptr) {
        Game::WriteBe32(node->colour1, rgba);
        Game::WriteBe32(node->colour2, rgba);
    }
}

// Lights a mark that BindCopy has prepared, giving it a picture and a colour. The copy must
// already be bound, since its stored node record is edited here.
void SetMark(UiNode* node, AcademyStripImage& copy, std::uint16_t image, std::uint32_t colour) {
    if (node == nullptr) {
        return;
    }
    SetActive(node, true);
    // The copy keeps the node's record as bound: the picture it draws is the copy's.
    auto* copied = reinterpret_cast<UiImageNode*>(copy.nodeCopy);
    // The picture index exists only in an image node's record, so a copy of another type keeps its
    // contents and just gets the flag and the colour.
    if (copied->node.type == UI_NODE_IMAGE) {
        copied->index = image;
    }
    // The copy carries its own flags, so activating the node above does not activate the copy.
    copied->node.flags |= UI_NODE_ACTIVE;
    copy.colour = colour;
}

// Searches below gQuiz.root, so the mode's layout has to be built first; Quiz_ResetState leaves
// the root null.
UiNode* FindNode(std::uint32_t name) {
    return AcademyLib_FindNode(gQuiz.root, name);
}

// Binds the copy before resetting its transform from the node. Afterwards node and copy belong
// together: code that switches a mark on, such as SetMark, has to change both.
UiNode* BindCopy(std::uint32_t name, AcademyStripImage* copy) {
    AcademyLib_BindNodeCopy(gQuiz.root, name, copy);
    UiNode* node = FindNode(name);
    AcademyLib_ResetNodeTransform(copy, node);
    return node;
}

// The value is stored as an integer and cast back to a pointer by the callback, so what it points
// to must live as long as the node can be drawn.
void SetCallback(UiNode* node, UiNodeCallback callback, const void* value) {
    UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback),
                       reinterpret_cast<std::uintptr_t>(value));
}

// The colour sits in a different field for each node type, and types without one give null.
// Callers must handle that: FillColourOf falls back to 0, Quiz_NumberNodeCallback draws nothing.
const std::uint8_t* NodeColour(const UiNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    switch (node->type) {
    case UI_NODE_IMAGE:
        return reinterpret_cast<const UiImageNode*>(node)->prim;
    case UI_NODE_TEXT:
        return reinterpret_cast<const UiTextNode*>(node)->colour1;
    case UI_NODE_BOX:
        return reinterpret_cast<const UiBoxNode*>(node)->fill1;
    default:
        return nullptr;
    }
}

// Never gives null, so the result can go straight to a \"%s\" format or a string function even
// when the message is missing.
const char* MessageText(QuizMessageRef ref) {
    const char* text = Message_Get(ref.group, ref.index);
    return text != nullptr ? text : "";
}

// The buffer must hold QUIZ_TEXT_BYTES. On failure it is emptied, so that the text of an earlier
// question does not stay in it.
void ExpandMessage(char* buffer, QuizMessageRef ref) {
    if (Message_Expand(buffer, QUIZ_TEXT_BYTES, ref.group, ref.index) == nullptr) {
        buffer[0] = '\0';
    }
}

} // namespace Quiz

namespace {

using namespace Quiz;

constexpr std::int32_t kTag = GAME_TAG('Z', 'T', 'Q', 'Z');
constexpr std::uint16_t kAssetFlags = 271;
constexpr std::int32_t kRaceImages = 276;
constexpr std::int32_t kAcademyPicture = 14;
constexpr std::int32_t kModelSpecies = 25;
constexpr std::int32_t kModelViewSize = 80;
// Labels for the type reports of the answer nodes. Quiz_BindSharedNodes checks once for each, so a
// node of the wrong type is reported twice.
constexpr std::int32_t kAnswerColourLines[2] = {1793, 1794};
// Stick values from -5 to 5 count as neutral; 6 and -6 are the first that press the d-pad.
constexpr std::int16_t kStickThreshold = 6;

// Tests a range, so the academy modes must stay next to each other in the mode numbering, with the
// all-questions mode first and the third test last.
bool IsAcademyMode(std::int32_t mode) {
    return mode >= QUIZ_MODE_ALL_QUESTIONS && mode <= QUIZ_MODE_KENTEI_3;
}

// The all-questions mode is academic but has no picture: like the race it draws its background
// from the image group kRaceImages.
bool HasPicture(std::int32_t mode) {
    return (mode >= QUIZ_MODE_KENTEI_1 && mode <= QUIZ_MODE_KENTEI_3) || mode == QUIZ_MODE_RETEST;
}

// ---- 3. the modes -------------------------------------------------------------------------------

const char* ModeName(std::int32_t mode) {
    switch (mode) {
    case QUIZ_MODE_ALL_QUESTIONS:
        return "the all-questions quiz";
    case QUIZ_MODE_KENTEI_1:
    case QUIZ_MODE_KENTEI_2:
    case QUIZ_MODE_KENTEI_3:
        return "the academy test";
    case QUIZ_MODE_RACE:
        return "the quiz race";
    case QUIZ_MODE_TIME_ATTACK:
        return "the quiz time attack";
    case QUIZ_MODE_TIE_BREAK:
        return "the tie-break quiz";
    case QUIZ_MODE_RETEST:
        return "the academy retest";
    default:
        return nullptr;
    }
}

// What backing out of the mode at its first prompt leaves for the caller.
void WriteBackAnswer() {
    QuizInfo* info = gQuiz.info;
    const std::int32_t mode = gQuiz.mode;
    if (IsAcademyMode(mode)) {
        Quiz_ClearRetest();
    } else if (mode == QUIZ_MODE_RACE || mode == QUIZ_MODE_TIME_ATTACK) {
        info->quit = 0;
    } else if (mode == QUIZ_MODE_TIE_BREAK) {
        // The tie has no way back: the lowest player in it keeps the lead, so that the series has
        // one winner.
        for (std::uint8_t p = 0; p < QUIZ_PLAYERS; ++p) {
            // A player may be marked in the low or the high four bits, and 0x11 tests both at
            // once. With players = 0x24, p = 0 finds nothing and p = 1 finds bit 5, so the winner
            // is 1.
            if (((info->players >> p) & 0x11u) != 0) {
                info->winner = p;
                break;
            }
        }
    }
}

} // namespace

// Just raises a flag; Quiz_RunLoop acts on it at its next turn, so the caller carries on and must
// cope with a half-built quiz. The first reason is the one printed, later calls return at once.
void Quiz_Cancel(const char* why) {
    if (gQuiz.cancelled != 0) {
        return;
    }
    gQuiz.cancelled = 1;
    std::fprintf(stderr, "[quiz] %s: leaving the quiz\n", why);
}

// The modes share one numbering of steps, and each begins at its own number. Step 0 is reserved:
// it ends Quiz_RunLoop, and an unknown mode gets it at once.
int32_t Quiz_FirstStep(int16_t mode) {
    switch (mode) {
    case QUIZ_MODE_ALL_QUESTIONS:
    case QUIZ_MODE_KENTEI_1:
    case QUIZ_MODE_KENTEI_2:
    case QUIZ_MODE_KENTEI_3:
        return 2;
    case QUIZ_MODE_RACE:
        return 19;
    case QUIZ_MODE_TIME_ATTACK:
        return 46;
    case QUIZ_MODE_TIE_BREAK:
        return 34;
    case QUIZ_MODE_RETEST:
        return 61;
    default:
        return 0;
    }
}

// Builds the node tree in which Quiz_BindSharedNodes then looks up its nodes, so it has to come
// first in the set-up.
void Quiz_BuildModeLayout(void) {
    switch (gQuiz.mode) {
    case QUIZ_MODE_RACE:
        QuizRace_BuildLayout();
        return;
    case QUIZ_MODE_TIME_ATTACK:
        QuizTimeAttack_BuildLayout();
        return;
    case QUIZ_MODE_TIE_BREAK:
        QuizTieBreak_BuildLayout();
        return;
    default:
        break;
    }
    if (IsAcademyMode(gQuiz.mode)) {
        QuizAcademy_BuildLayout();
        return;
    }
    if (gQuiz.mode == QUIZ_MODE_RETEST) {
        QuizRetest_BuildLayout();
        return;
    }
    const char* name = ModeName(gQuiz.mode);
    // An unknown mode is not cancelled here. Its first step is 0 and Quiz_UpdateMode returns 0 for
    // it, so the loop ends after one turn and the caller's record is left alone.
    if (name == nullptr) {
        std::fprintf(stderr, "[quiz] unknown quiz mode %d\n", static_cast<int>(gQuiz.mode));
        return;
    }
    char why[96];
    std::snprintf(why, sizeof why, "%s is not in this build", name);
    Quiz_Cancel(why);
}

// Runs one turn of the mode and returns the step for the next one; 0 leaves the quiz.
int32_t Quiz_UpdateMode(int32_t step) {
    switch (gQuiz.mode) {
    case QUIZ_MODE_RACE:
        return QuizRace_Update(step);
    case QUIZ_MODE_TIME_ATTACK:
        return QuizTimeAttack_Update(step);
    case QUIZ_MODE_TIE_BREAK:
        return QuizTieBreak_Update(step);
    case QUIZ_MODE_ALL_QUESTIONS:
    case QUIZ_MODE_KENTEI_1:
    case QUIZ_MODE_KENTEI_2:
    case QUIZ_MODE_KENTEI_3:
        return QuizAcademy_Update(step);
    case QUIZ_MODE_RETEST:
        return QuizRetest_Update(step);
    default:
        return 0;
    }
}

void Quiz_DrawMode(int32_t step) {
    // Stored before drawing, because the time number callbacks run while the tree is drawn and
    // compare it with their answering step.
    gQuiz.drawnStep = step;
    switch (gQuiz.mode) {
    case QUIZ_MODE_RACE:
        QuizRace_Draw(step);
        break;
    case QUIZ_MODE_TIME_ATTACK:
        QuizTimeAttack_Draw(step);
        break;
    case QUIZ_MODE_TIE_BREAK:
        QuizTieBreak_Draw(step);
        break;
    case QUIZ_MODE_RETEST:
        QuizRetest_Draw(step);
        break;
    default:
        if (IsAcademyMode(gQuiz.mode)) {
            QuizAcademy_Draw(step);
        }
        break;
    }
}

// ---- 4. entry and set-up ------------------------------------------------------------------------

namespace {

// Registered by Quiz_Main as the snapshot's reader and removed on its exits, so it is asked just
// while gQuiz belongs to a running quiz.
int32_t SnapshotAnswer() {
    return gQuiz.correct;
}

// Has to run before SetInlineImages, which takes a picture from group 51 and sets up inline images
// in the text system started here.
void LoadTexts() {
    for (const std::int32_t group : {239, 280, 51, 147}) {
        Image_LoadGroup(group);
    }
    Text_Init(24, 0);
    for (const std::int32_t group : {58, 12, 0, 8, 9, 57, 6, 1, 2, 3, 14, 49, 42}) {
        Message_LoadGroup(group);
    }
}

// The pictures that the texts' TEX tags show.
void SetInlineImages() {
    const std::int32_t mode = gQuiz.mode;
    if (mode == QUIZ_MODE_RETEST) {
        return;
    }
    if (IsAcademyMode(mode)) {
        Image_LoadGroup(187);
        Text_SetInlineImages(gQuiz.inlineImages, 1);
        Text_SetInlineImage(0, Image_Get(187, 1), nullptr, 0);
        return;
    }
    Image_LoadGroup(435);
    Text_SetInlineImages(gQuiz.inlineImages, QUIZ_INLINE_IMAGES);
    Text_SetInlineImage(0, Image_Get(51, 0), nullptr, 0);
    // Slots 1 to 4 take pictures 5 to 8 and slots 5 to 8 take pictures 1 to 4. With slot 0 that
    // makes nine, so QUIZ_INLINE_IMAGES must be at least 9.
    for (std::int32_t i = 0; i < 4; ++i) {
        Text_SetInlineImage(1 + i, Image_Get(435, 5 + i), nullptr, 0);
        Text_SetInlineImage(5 + i, Image_Get(435, 1 + i), nullptr, 0);
    }
}

// A node's own colour as the fill callback's 16-bit colour.
std::uint16_t FillColourOf(const UiNode* node) {
    const std::uint8_t* rgba = NodeColour(node);
    // Without a colour the result is 0, whose alpha bit is clear.
    return rgba != nullptr ? Rgb_ToRgba5551(rgba) : 0;
}

} // namespace

// Looks up the nodes that the modes have in common and ties them to their callbacks and copies.
// Nodes absent from a layout are tolerated by the helpers, which accept null.
void Quiz_BindSharedNodes(void) {
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        gQuiz.iconNodes[i] = BindCopy(IdAt("cbu1", i), &gQuiz.iconCopies[i]);
        gQuiz.markNodes[i] = BindCopy(IdAt("cor1", i), &gQuiz.markCopies[i]);
        UiNode* answer = FindNode(IdAt("ans1", i));
        gQuiz.answerNodes[i] = answer;
        // The callback gets the buffer and not a fixed text, so writing a new answer into
        // answerBuffers[i] is enough to change what is drawn.
        SetCallback(answer, &Quiz_TextNodeCallback, gQuiz.answerBuffers[i]);
        for (const std::int32_t line : kAnswerColourLines) {
            if (UiTextNode* text = TextNodeAt(answer, kMainSource, line)) {
                SetTextColours(text, kWhite);
            }
        }
        UiNode* background = FindNode(IdAt("anb1", i));
        gQuiz.answerBackgrounds[i] = background;
        if (background != nullptr) {
            // This value is the 16-bit colour itself and not a pointer, which is why
            // UiNode_SetCallback is called directly and not through SetCallback.
            UiNode_SetCallback(background, reinterpret_cast<std::uintptr_t>(&AcademyLib_FillNodeCallback),
                               FillColourOf(background));
            SetActive(background, false);
        }
    }
    gQuiz.modelNode = FindNode(Id("sile"));
    // The time bar, the players' own markers and the frame pieces are bound for the race layout
    // alone; in other modes these pointers stay null from Quiz_ResetState.
    if (UsesRaceLayout(gQuiz.mode)) {
        gQuiz.timeBarNode = FindNode(Id("meta"));
        for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
            gQuiz.players[p].marker = BindCopy(IdAt("cor5", p), &gQuiz.players[p].markerCopy);
        }
        static constexpr std::uint32_t kPieces[QUIZ_FRAME_PIECES] = {Id("qwsl"), Id("qwsr"), Id("qwu1"),
                                                                     Id("qwu2"), Id("qws1"), Id("qws2")};
        for (std::int32_t k = 0; k < QUIZ_FRAME_PIECES; ++k) {
            gQuiz.framePieces[k] = FindNode(kPieces[k]);
        }
    }
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        UiNode* portrait = FindNode(IdAt("pic1", i));
        gQuiz.portraitNodes[i] = portrait;
        // The portrait takes its creature from the index of this answer node, so the first loop
        // must have found the answers already.
        gQuiz.portraits[i].answer = gQuiz.answerNodes[i];
        SetCallback(portrait, &Quiz_PortraitCallback, &gQuiz.portraits[i]);
    }
}

namespace {

// Failure is allowed: without a loader or a view modelView stays null, Quiz_RunLoop renders
// nothing and no model appears. The view's 80 x 80 pixels must match the size that
// Quiz_DrawModelPicture reads.
void CreateModelView() {
    gQuiz.modelLoader = ModelLoader_Create(1);
    ModelView* view = gQuiz.modelLoader != nullptr
                          ? ModelView_Create(gQuiz.modelLoader, kModelViewSize, kModelViewSize)
                          : nullptr;
    gQuiz.modelView = view;
    if (view != nullptr) {
        ModelView_SetClearColor(view, 0);
        ModelView_ShowSpecies(view, kModelSpecies);
        // Neither turned by the pad nor spinning; requests wait for their model.
        view->viewFlags = static_cast<std::uint8_t>(view->viewFlags & ~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
        view->waitFlag |= 1;
    }
    // A model picture goes from idle to render when one is wanted, to ready once Quiz_RunLoop has
    // drawn it, and back to render after Quiz_DrawFrame has shown it.
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
}

} // namespace

void Quiz_ResetState(QuizInfo* info) {
    // Drops whatever pointers the state held without releasing them, so it belongs before the
    // loading and the allocations.
    std::memset(&gQuiz, 0, sizeof gQuiz);
    gQuiz.info = info;
    // Without a record the mode is -1, which the dispatchers treat as unknown.
    gQuiz.mode = info != nullptr ? info->mode : -1;
}

// Loads the question bank's entries as 16-bit words. An entry that is missing or fails to load
// stays null with a count of 0, and bankEntries counts the others; Quiz_Main cancels when it ends
// at 0.
void Quiz_LoadBank(void) {
    gQuiz.bankEntries = 0;
    AssetArchive* archive = AssetArchive_Open(QUIZ_BANK_ROM_START, QUIZ_BANK_ROM_END, 1, 1);
    for (std::uint32_t i = 0; i < QUIZ_BANK_ENTRIES; ++i) {
        gQuiz.bank[i] = nullptr;
        gQuiz.bankWords[i] = 0;
        if (archive == nullptr || i >= archive->count) {
            continue;
        }
        auto* words = static_cast<std::uint16_t*>(AssetArchive_LoadEntry(archive, i));
        if (words == nullptr) {
            continue;
        }
        // The size is in bytes, so half of it is the word count, and an odd last byte is neither
        // swapped nor counted.
        const std::uint32_t count = archive->entries[i].size / 2;
        for (std::uint32_t w = 0; w < count; ++w) {
            // The file stores big-endian words: bytes 12 34 are read on a little-endian host as
            // 0x3412 and become 0x1234. The swap is done in place, so it must happen once per
            // load.
            words[w] = static_cast<std::uint16_t>(words[w] >> 8 | words[w] << 8);
        }
        gQuiz.bank[i] = words;
        gQuiz.bankWords[i] = count;
        ++gQuiz.bankEntries;
    }
}

void Quiz_Setup(void) {
    Model_InitSystem();
    AcademyLib_InitMarkers();
    const auto count = static_cast<std::uint32_t>(port_osGetCount());
    const std::uint32_t seed = Port_XcheckRandom(3, "func_8AB04210", count);
    // Exchanges the halves, so the fast-changing low bits of the counter become the high ones:
    // 0x00012345 turns into 0x23450001.
    Random_SetSeed(seed << 16 | seed >> 16);
    // Must come before Quiz_BindSharedNodes, which stores each player's marker node and copy in
    // these records.
    std::memset(gQuiz.players, 0, sizeof gQuiz.players);
    if (IsAcademyMode(gQuiz.mode) || gQuiz.mode == QUIZ_MODE_RETEST) {
        AcademyLib_ClearPanels();
    }
    Quiz_BuildModeLayout();
    Quiz_BindSharedNodes();
    // A mode that cannot run needs no model: it leaves at its first turn.
    if (gQuiz.cancelled == 0) {
        CreateModelView();
    }
    gQuiz.step = Quiz_FirstStep(gQuiz.mode);
    gQuiz.fullRedraw = 1;
    gQuiz.frame = 0;
    gQuiz.redrawCounter = QUIZ_REDRAW_FRAMES;
    Quiz_ResetPosition();
    Quiz_InitQuestionPool();
    // Icons and marks start inactive and wait for a mode to switch them on. Outside the race
    // layout the players' markers are null, which SetActive accepts.
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        SetActive(gQuiz.iconNodes[i], false);
        SetActive(gQuiz.markNodes[i], false);
        SetActive(gQuiz.players[i].marker, false);
    }
}

// Runs a whole quiz and returns when it is over; results reach the caller through the record, as
// the return value is 0 on every path. The record must stay valid until then.
uint32_t Quiz_Main(uint32_t /*argument*/, void* info) {
    auto* record = static_cast<QuizInfo*>(info);
    if (record == nullptr) {
        std::fprintf(stderr, "[quiz] started without its record: leaving the quiz\n");
        return 0;
    }
    Quiz_ResetState(record);
    Snapshot_SetQuizReader(&SnapshotAnswer);
    const std::int32_t mode = gQuiz.mode;
    if (mode == QUIZ_MODE_TIE_BREAK) {
        Sound_StopEffect(4095);
    }
    // The low four bits of players stand for those with a pad. When none is set, Quiz_ReadPads
    // copies no pad.
    gQuiz.noHuman = (record->players & 0x0F) == 0 ? 1 : 0;
    Heap_PushTag(kTag);
    Save_EnsureBankLoaded(3);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown or answered: the quiz is cancelled before it loads anything, and
        // its caller reads the answer a cancelled quiz leaves.
        Quiz_Cancel("no room for the quiz's screen");
        // The loop, which normally writes the answer of a cancelled quiz, is never reached on this
        // path.
        WriteBackAnswer();
        if (mode == QUIZ_MODE_TIE_BREAK) {
            Sound_StopEffect(4094);
        }
        // Undoes only what has been done so far: the buffers, the heap tag and the snapshot
        // reader. Texts, sounds and assets have not been started yet.
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(kTag);
        Snapshot_SetQuizReader(nullptr);
        return 0;
    }
    Assets_Init(kAssetFlags);
    if (HasPicture(mode)) {
        // In the other modes background stays null, and Quiz_DrawFrame takes that as the sign to
        // draw from the image group.
        gQuiz.background = Assets_GetEntry8(kAcademyPicture);
    } else {
        Image_LoadGroup(kRaceImages);
    }
    MgCount_Init();
    MgCount_SetStepFrames(20);
    // The retest keeps the item list it was given; the other modes start with it emptied, so no
    // old items remain from an earlier quiz.
    if (mode != QUIZ_MODE_RETEST) {
        std::memset(record->ReTest_koumoku, QUIZ_NO_ITEM, sizeof record->ReTest_koumoku);
    }
    Segment_LoadRom(1, QUIZ_QUESTION_FILE_START, QUIZ_QUESTION_FILE_END, 0);
    Quiz_LoadBank();
    LoadTexts();
    SetInlineImages();
    gQuiz.lumoBuffer = Heap_Alloc(QUIZ_LUMO_BYTES, 0);
    if (gQuiz.lumoBuffer != nullptr) {
        LumoSound_Start(gQuiz.lumoBuffer);
    }
    Sound_SetQuizMusic(0);
    Quiz_Setup();
    // Comes after the set-up, so the first turn of the loop finds the flag, shows one frame and
    // leaves.
    if (gQuiz.bankEntries == 0) {
        Quiz_Cancel("the question bank is missing from the cartridge image");
    }
    Screen_Activate(screen);
    Quiz_RunLoop();
    Screen_Close();
    LumoSound_Stop();
    Sound_SetQuizMusic(1);
    if (mode == QUIZ_MODE_TIE_BREAK) {
        Sound_StopEffect(4094);
    }
    // The record is sealed before its bank is written, so that the bank goes out with the seal. A
    // cancelled quiz passes here as well.
    Save_SealRecord(19, 0);
    Save_WriteBankReported(3);
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    Snapshot_SetQuizReader(nullptr);
    return 0;
}

// ---- 5. the frame loop and the frame ------------------------------------------------------------

void Quiz_ReadPads(void) {
    const std::uint8_t players = gQuiz.info != nullptr ? gQuiz.info->players : 0;
    if (gQuiz.noHuman == 0) {
        for (std::int16_t p = 0; p < QUIZ_PLAYERS; ++p) {
            if ((players >> p & 1) != 0) {
                gQuiz.padNumber = p;
                gQuiz.pad = *PadStatePtrs[p];
                break;
            }
        }
    }
    if (gQuiz.mode != QUIZ_MODE_RACE && gQuiz.mode != QUIZ_MODE_TIME_ATTACK) {
        return;
    }
    // The stick held up or down is one press of the d-pad; holding it gives no repeats.
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    std::uint16_t bits = 0;
    if (gQuiz.pad.rawY >= kStickThreshold) {
        bits |= PAD_BUTTON_D_UP;
    } else if (gQuiz.pad.rawY <= -kStickThreshold) {
        bits |= PAD_BUTTON_D_DOWN;
    }
    gQuiz.pad.held |= bits;
    // Only bits that were not set last turn count as pressed. Holding up for three turns gives one
    // press, and going straight from up to down gives a press of down.
    gQuiz.pad.pressed |= static_cast<std::uint16_t>(bits & ~gQuiz.virtualDpad);
    gQuiz.virtualDpad = bits;
}

void Quiz_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(5);
    do {
        Pad_Update();
        Quiz_ReadPads();
        // Kept because the update replaces gQuiz.step: the frame is drawn for the step that has
        // just run, and a new step is first drawn after its own update.
        const std::int32_t current = gQuiz.step;
        // A cancelled quiz does not run its mode any more, yet the loop's body still draws one
        // last frame. A mode that cancels during its update is stopped at the next turn.
        gQuiz.step = gQuiz.cancelled != 0 ? 0 : Quiz_UpdateMode(current);
        // Rendered before Quiz_DrawFrame opens the screen's frame, so the finished picture can be
        // shown in the same turn.
        if (gQuiz.modelViewState == QUIZ_MODEL_RENDER && gQuiz.modelView != nullptr) {
            gQuiz.modelPicture = ModelView_Draw(gQuiz.modelView);
            gQuiz.modelViewState = QUIZ_MODEL_READY;
        }
        Quiz_DrawFrame(current);
    } while (gQuiz.step != 0);
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
    // Written last: the set-up of a mode that could not run may have begun filling the record.
    if (gQuiz.cancelled != 0 && gQuiz.info != nullptr) {
        WriteBackAnswer();
    }
}

void Quiz_DrawFrame(int32_t step) {
    Screen_BeginFrame();
    // Both frame buffers hold the whole background after the first frames; then only the lower
    // panel changes under the texts.
    const std::int16_t before = gQuiz.redrawCounter;
    if (gQuiz.redrawCounter > 0) {
        --gQuiz.redrawCounter;
    }
    // Tests the value before the decrement and needs it above 1: a counter of 3 gives two full
    // redraws, then panels. Raising redrawCounter again brings the full redraws back.
    gQuiz.fullRedraw = before > 1 ? 1 : 0;
    if (gQuiz.fullRedraw != 0) {
        if (gQuiz.background != nullptr) {
            Gfx_DrawFullScreenImage(gQuiz.background);
        } else {
            Quiz_DrawBackground(kRaceImages, 0);
        }
    } else if (gQuiz.background == nullptr) {
        Quiz_DrawPanel(kRaceImages, 0);
    }
    const bool race = UsesRaceLayout(gQuiz.mode);
    if (race) {
        for (UiNode* piece : gQuiz.framePieces) {
            // The frame pieces are drawn just with the full background. Afterwards they stay in
            // the frame buffers and would be drawn again for nothing.
            SetActive(piece, gQuiz.fullRedraw != 0);
        }
    }
    Quiz_DrawMode(step);
    if (race) {
        Quiz_DrawTimeBar();
    }
    const bool modelShown = gQuiz.media == QUIZ_MEDIA_SILHOUETTE || gQuiz.media == QUIZ_MEDIA_MODEL;
    // Comes after the mode's own drawing, so the model lies on top of the layout. All three must
    // be there: a finished picture, its pointer and the node that gives the place.
    if (modelShown && gQuiz.modelViewState == QUIZ_MODEL_READY && gQuiz.modelPicture != nullptr &&
        gQuiz.modelNode != nullptr) {
        Quiz_DrawModelPicture(gQuiz.modelNode->x, gQuiz.modelNode->y, gQuiz.modelPicture,
                              gQuiz.media == QUIZ_MEDIA_SILHOUETTE ? 255 : 0);
        // A shown model is rendered anew every frame.
        gQuiz.modelViewState = QUIZ_MODEL_RENDER;
    }
    // Advanced at the end, so the animations of one turn see the same frame number.
    ++gQuiz.frame;
    Screen_EndFrame();
}

// Returns the quiz's globals to their starting values. Nothing is released, so it must not be used
// while a quiz is running.
void Quiz_ResetForTests(void) {
    std::memset(&gQuiz, 0, sizeof gQuiz);
    std::memset(&gQuizRace, 0, sizeof gQuizRace);
    // Assigned from a fresh value and not cleared by memset, so default values of its members,
    // where there are such, are kept.
    gQuizTimeAttack = QuizTimeAttackState{};
    gQuizTieBreak = QuizTieBreakState{};
    QuizAcademy_ResetForTests();
    gQuizData = QuizData{};
    for (DisplayCommand* list : {gQuizImageList, gQuizBackgroundList, gQuizModelPictureList, gQuizFillList}) {
        std::memset(list, 0, sizeof(DisplayCommand) * QUIZ_DISPLAY_LIST_CAPACITY);
        // Zeroed lists would lack an end, so the end command is put back as in their definitions.
        list[0] = {Game::kEndList, 0};
    }
    std::memset(&gQuizPauseChars, 0, sizeof gQuizPauseChars);
    std::memset(gQuizDefaultText, 0, sizeof gQuizDefaultText);
    std::memset(gQuizCallbackAddresses, 0, sizeof gQuizCallbackAddresses);
    Snapshot_SetQuizReader(nullptr);
}
