#pragma once

/* The quiz overlay: four-choice questions about the series' creatures in one of several modes,
 * chosen by the caller through a QuizInfo record into which the quiz writes its results. Three
 * resident callers run it after mapping the academy library: the academy (its tests, the retest of
 * one question and the all-questions mode), the mini-game dispatcher (the race and the time
 * attack) and the end of a tied series (the tie-break).
 *
 * Every mode shares one entry, one frame loop and one question engine: a bank of 598 entries read
 * from the cartridge image (choice lists of (message group, index) pairs, and question scripts
 * that say where a question's texts and answer lists come from), a per-run pool of questions in
 * asking order and a history that keeps a subject from coming back in one run. Each mode runs its
 * own numbered steps; step 0 ends the loop after the mode's fade-out.
 *
 * The quiz's own data (its 2D display lists, window styles, animation constants and the pause
 * characters of the typewriter reveal) lies in the overlay's data image and reaches these globals
 * when it is lifted; until then they are zeros or end-of-list commands. Game thread only. */

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUIZ_NAME "fragment45"
#define QUIZ_ROM_START 0x225180u
#define QUIZ_ROM_END 0x23C2E0u
#define QUIZ_CONSOLE_BASE 0x8AB00000u

/* The question bank's archive and the question ROM file loaded into segment 1. */
#define QUIZ_BANK_ROM_START 0x47D310u
#define QUIZ_BANK_ROM_END 0x48B920u
#define QUIZ_QUESTION_FILE_START 0x446E30u
#define QUIZ_QUESTION_FILE_END 0x447D00u

/* QuizInfo.mode. Any other value ends the quiz after its set-up and one frame. */
enum QuizMode {
    QUIZ_MODE_ALL_QUESTIONS = 0,
    QUIZ_MODE_KENTEI_1 = 1,
    QUIZ_MODE_KENTEI_2 = 2,
    QUIZ_MODE_KENTEI_3 = 3,
    QUIZ_MODE_RACE = 4,
    QUIZ_MODE_TIME_ATTACK = 6,
    QUIZ_MODE_TIE_BREAK = 8,
    QUIZ_MODE_RETEST = 11,
};

enum {
    QUIZ_PLAYERS = 4,
    QUIZ_ANSWERS = 4,
    QUIZ_BANK_ENTRIES = 598,
    QUIZ_POOL_CAPACITY = 278,
    /* Items of a list A, B or C; the list's end word makes 500 pairs. */
    QUIZ_LIST_CAPACITY = 499,
    QUIZ_HISTORY_ENTRIES = 1024,
    QUIZ_TEXT_BYTES = 256,
    QUIZ_RETEST_ITEMS = 10,
    /* An empty item of ReTest_koumoku, or no retest course. */
    QUIZ_NO_ITEM = 0xFF,
    QUIZ_TIME_SEGMENTS = 20,
    /* Frames of the background's full redraws after the set-up, plus one. */
    QUIZ_REDRAW_FRAMES = 15,
    QUIZ_INLINE_IMAGES = 9,
    QUIZ_FRAME_PIECES = 6,
    QUIZ_PORTRAIT_BYTES = 3200,
    /* The Lumetta-style sound engine's work buffer. */
    QUIZ_LUMO_BYTES = 0x8400,
    /* The academy's QuizInfo buffer; the mini-game callers pass 24 bytes. */
    QUIZ_INFO_ACADEMY_BYTES = 36,
    /* QuizPlayer.operatorKind. */
    QUIZ_OPERATOR_ABSENT = 0,
    QUIZ_OPERATOR_HUMAN = 1,
    QUIZ_OPERATOR_COMPUTER = 2,
    /* QuizPlayer.result. */
    QUIZ_RESULT_NONE = 0,
    QUIZ_RESULT_CORRECT = 1,
    QUIZ_RESULT_WRONG = 2,
    /* QuizState.media. */
    QUIZ_MEDIA_TEXT = 0,
    QUIZ_MEDIA_SUBJECT = 1,
    QUIZ_MEDIA_SILHOUETTE = 2,
    QUIZ_MEDIA_CRY = 3,
    QUIZ_MEDIA_MODEL = 4,
    /* QuizState.modelViewState. */
    QUIZ_MODEL_IDLE = 0,
    QUIZ_MODEL_RENDER = 1,
    QUIZ_MODEL_READY = 2,
    /* QuizIconSlot.state. */
    QUIZ_ICON_IDLE = 0,
    QUIZ_ICON_CORRECT = 1,
    QUIZ_ICON_WRONG = 2,
    QUIZ_WINDOW_STYLES = 5,
    QUIZ_WINDOW_RECORD_BYTES = 48,
    /* Frames of the style-5 colour cycle. */
    QUIZ_COLOUR_CYCLE = 30,
    /* Image groups of the window frames and of the digits and marks. */
    QUIZ_WINDOW_IMAGES = 153,
    QUIZ_DIGIT_IMAGES = 280,
    QUIZ_MARK_IMAGES = 277,
};

/* The caller's record (the mini-game callers' 24 bytes, the first 28 of the academy's buffer). */
typedef struct QuizInfo {
    /* A QuizMode. */
    int16_t mode;
    /* 1..3: the question range of modes 4, 6 and 8, the computers' strength in mode 8, the best-score
     * slot of mode 6. */
    uint8_t level;
    /* Academy course 0..2 (modes 1..3 and 11). */
    uint8_t course;
    /* After a failed test the 1-based numbers of the wrongly answered questions; QUIZ_NO_ITEM empty. */
    uint8_t ReTest_koumoku[QUIZ_RETEST_ITEMS];
    /* Bit i: player i is a human on controller i + 1; bit 4 + i: a computer player (mode 8). */
    uint8_t players;
    /* Written by modes 4, 6 and 8: the winning player 0..3. */
    uint8_t winner;
    /* Modes 4, 6 and 8: 1 once the after-game menu's quit item is taken. */
    uint32_t quit;
    /* Mode 8: the tie is named by line 617 + context of message group 57. */
    uint8_t context;
    /* Mode 11: the 1-based question within the course. */
    uint8_t question;
    /* The course whose questions ReTest_koumoku holds; QUIZ_NO_ITEM none. */
    uint8_t retestCourse;
    uint8_t reserved23[3];
    /* Mode 11: 1 when the correct answer completed the course. */
    uint8_t courseDone;
    uint8_t reserved27;
} QuizInfo;

/* A message of the game's tables. */
typedef struct QuizMessageRef {
    uint16_t group;
    uint16_t index;
} QuizMessageRef;

/* The (group, index) of no message; a deleted list item until the list is compacted. */
#define QUIZ_LIST_END 0xFFFFu
#define QUIZ_LIST_DELETED 0xFFFEu

/* List A (the subjects), B (the correct answers parallel to A) or C (the wrong answers). */
typedef struct QuizList {
    int16_t count;
    QuizMessageRef items[QUIZ_LIST_CAPACITY];
} QuizList;

/* One entry of kaitou_rireki: the question's history key and the subject chosen. */
typedef struct QuizHistoryEntry {
    int16_t key;
    int16_t subject;
} QuizHistoryEntry;

/* The value of a portrait node ("pic1".."pic4"): the answer text it shows and its picture. */
typedef struct QuizPortrait {
    UiNode* answer;
    void* pixels;
    /* The answer's message index last loaded, -1 while nothing is; 1 when that load found a picture. */
    int32_t loaded;
    int32_t found;
} QuizPortrait;

typedef struct QuizPlayer {
    /* QUIZ_OPERATOR_*. */
    int16_t operatorKind;
    /* Correct answers so far (mode 8: 1 once right). */
    int16_t score;
    /* QUIZ_RESULT_* for the current question. */
    int16_t result;
    /* The answer button pressed for the current question: 8, 1, 4 or 2. */
    int16_t button;
    int32_t announced;
    /* 1 while locked out after a wrong answer. */
    int32_t otetuki_flg;
    /* Question ends still to pass before the lock is lifted. */
    int16_t otetuki_cnt;
    /* "cor5".."cor8" and its bound copy. */
    UiNode* marker;
    AcademyStripImage markerCopy;
    /* Mode 8's computer player: answer delay (frames) and accuracy (percent). */
    int16_t comDelay;
    int16_t comAccuracy;
} QuizPlayer;

/* A player's icon ("pli1".."pli4") of the race layout, bouncing after a right answer and shaking
 * after a wrong one. */
typedef struct QuizIconSlot {
    UiNode* node;
    AcademyStripImage copy;
    float targetScale;
    /* QUIZ_ICON_*. */
    int16_t state;
    int16_t baseX, baseY;
    int16_t y;
    int16_t speed;
    int16_t shake;
    float scale;
    /* The idle breathing's phase. */
    uint16_t idlePhase;
} QuizIconSlot;

/* The quiz-wide state, zeroed at every entry. */
typedef struct QuizState {
    QuizInfo* info;
    int16_t mode;
    int16_t playerCount;
    /* Players bits 0..3 all clear. */
    int16_t noHuman;
    /* The mode's step; 0 ends the loop. */
    int32_t step;
    uint16_t frame;
    /* The controlling pad's copy (the lowest human) and its number; the stick's virtual d-pad bits of
     * the last frame. */
    PadState pad;
    int16_t padNumber;
    uint16_t virtualDpad;
    /* The full-screen picture of the academy modes, or null. */
    void* background;
    int16_t redrawCounter;
    /* 1 on the frames that draw the whole background. */
    int16_t fullRedraw;
    /* QUIZ_MODEL_*; the picture the view rendered. */
    int32_t modelViewState;
    void* modelPicture;
    ModelLoader* modelLoader;
    ModelView* modelView;
    /* The layout's tree. */
    UiNode* root;
    /* A mode could not be played: the loop leaves at once. */
    int16_t cancelled;

    /* The bank, each entry in host order, with its size in 16-bit words. */
    const uint16_t* bank[QUIZ_BANK_ENTRIES];
    uint32_t bankWords[QUIZ_BANK_ENTRIES];
    int16_t bankEntries;

    /* The pool in asking order and what it has asked. */
    int16_t pool[QUIZ_POOL_CAPACITY];
    int16_t poolCount;
    int32_t used[QUIZ_POOL_CAPACITY];
    int16_t position;
    /* Questions built, at most 999; pool counts added at each wrap, at most 1000. */
    int16_t asked;
    int16_t wrapTotal;
    QuizList listA, listB, listC;
    QuizHistoryEntry kaitou_rireki[QUIZ_HISTORY_ENTRIES];
    int16_t historyIndex;

    /* The question being asked. */
    int16_t media;
    int16_t argumentSlot;
    /* An index into list A. */
    int16_t subject;
    int16_t portraitFlag;
    /* The correct answer's position 0..3. */
    int16_t correct;
    const char* correctText;
    const char* wrongTexts[3];
    int16_t cry;
    int16_t cryRepeat;
    /* The time bar's segments left; set once it has run out. */
    int16_t segments;
    int16_t timeUp;
    /* The typewriter reveal's character count. */
    int16_t revealCount;
    QuizMessageRef question;
    QuizMessageRef answers[QUIZ_ANSWERS];

    /* Shared nodes and what they draw from. */
    UiNode* questionNode;
    UiNode* answerNodes[QUIZ_ANSWERS];
    UiNode* answerBackgrounds[QUIZ_ANSWERS];
    UiNode* iconNodes[QUIZ_ANSWERS];
    AcademyStripImage iconCopies[QUIZ_ANSWERS];
    UiNode* markNodes[QUIZ_ANSWERS];
    AcademyStripImage markCopies[QUIZ_ANSWERS];
    UiNode* portraitNodes[QUIZ_ANSWERS];
    QuizPortrait portraits[QUIZ_ANSWERS];
    UiNode* modelNode;
    UiNode* timeBarNode;
    UiNode* framePieces[QUIZ_FRAME_PIECES];
    char answerBuffers[QUIZ_ANSWERS][QUIZ_TEXT_BYTES];
    char questionBuffer[QUIZ_TEXT_BYTES];
    char rulesBuffer[QUIZ_TEXT_BYTES];
    QuizPlayer players[QUIZ_PLAYERS];

    InlineImageSlot inlineImages[QUIZ_INLINE_IMAGES];
    void* lumoBuffer;

    /* Presentation: the step the mode's drawing is for, the players' icons, the markers' and the
     * C-button icons' pulse phases, the "efct" window's style and its colour cycle, the colour of the
     * academy modes' time number. */
    int32_t drawnStep;
    QuizIconSlot iconSlots[QUIZ_PLAYERS];
    uint16_t markerPhases[QUIZ_ANSWERS];
    uint16_t iconPhases[QUIZ_ANSWERS];
    AcademyWindowStyle windowStyle;
    int16_t colourCycling;
    int16_t colourCount;
    int16_t colour[3];
    int16_t colourStep[3];
    uint8_t timeNumberColour[3];
} QuizState;

extern QuizState gQuiz;

/* ---- The overlay's data (zeros or one end-of-list command until lifted) ---------------------- */

#define QUIZ_DISPLAY_LIST_CAPACITY 32
/* The 2D set-ups: of the digits, marks, pulsing images and portraits' pictures, of the background and panel bands, of the model
 * picture (blending towards the primitive colour by the LOD fraction), of the flat rectangles of
 * the time bar. */
extern DisplayCommand gQuizImageList[QUIZ_DISPLAY_LIST_CAPACITY];
extern DisplayCommand gQuizBackgroundList[QUIZ_DISPLAY_LIST_CAPACITY];
extern DisplayCommand gQuizModelPictureList[QUIZ_DISPLAY_LIST_CAPACITY];
extern DisplayCommand gQuizFillList[QUIZ_DISPLAY_LIST_CAPACITY];

/* The overlay's tuning data: the five window style records, the icons' bounce and idle constants,
 * the console address of the countdown object's geo list (0 builds none). */
typedef struct QuizData {
    uint8_t windowStyles[QUIZ_WINDOW_STYLES][QUIZ_WINDOW_RECORD_BYTES];
    float iconBounce;
    float iconIdleAmplitude;
    float iconIdleCentre;
    uint32_t countdownGeoList;
} QuizData;
extern QuizData gQuizData;

/* What a question node without a buffer of its own shows. */
extern char gQuizDefaultText[QUIZ_TEXT_BYTES];

/* The one-character texts at which a mode's typewriter reveal sounds its pause cue. */
#define QUIZ_PAUSE_BYTES 4
typedef struct QuizPauseChars {
    char academy[QUIZ_PAUSE_BYTES];
    char retest[QUIZ_PAUSE_BYTES];
    char race[QUIZ_PAUSE_BYTES];
    char timeAttack[QUIZ_PAUSE_BYTES];
    char tieBreak[QUIZ_PAUSE_BYTES];
} QuizPauseChars;
extern QuizPauseChars gQuizPauseChars;

/* The callbacks the layouts' nodes get, by console address for the game data that names them:
 * the text, number, time number (academy and retest), pulsing image and portrait callbacks. The
 * addresses are data; bound by Quiz_BindCodeAddresses. */
#define QUIZ_CODE_ADDRESSES 6
extern uint32_t gQuizCallbackAddresses[QUIZ_CODE_ADDRESSES];
extern CodeAddressEntry gQuizCodeAddresses[QUIZ_CODE_ADDRESSES];
void Quiz_BindCodeAddresses(void);

extern const FragmentRegistryEntry gQuizFragment;

/* ---- Entry, set-up and frame ------------------------------------------------------------------ */

/* The overlay's entry: argument ignored, info the caller's QuizInfo; 0. */
uint32_t Quiz_Main(uint32_t argument, void* info);
/* The state zeroed with the caller's record and mode kept. */
void Quiz_ResetState(QuizInfo* info);
/* The 598 entries of the bank archive, each swapped once into host order; missing ones empty. */
void Quiz_LoadBank(void);
void Quiz_Setup(void);
/* The nodes every mode shares found in the mode's tree and bound. */
void Quiz_BindSharedNodes(void);
void Quiz_RunLoop(void);
/* One turn's input: the controlling pad's copy and, in modes 4 and 6, its stick as d-pad bits. */
void Quiz_ReadPads(void);
void Quiz_DrawFrame(int32_t step);

/* The mode's layout; its step; its drawing. A mode without one leaves at once. */
void Quiz_BuildModeLayout(void);
int32_t Quiz_UpdateMode(int32_t step);
void Quiz_DrawMode(int32_t step);
/* The first step of the mode after its set-up. */
int32_t Quiz_FirstStep(int16_t mode);
/* The quiz cannot be played (a table is missing, or the mode is not in this build): what backing
 * out of the mode leaves in QuizInfo, a message, and the loop ends at its next turn. */
void Quiz_Cancel(const char* why);

/* ---- Question engine -------------------------------------------------------------------------- */

void Quiz_InitQuestionPool(void);
void Quiz_ResetPosition(void);
void Quiz_AdvancePosition(void);
void Quiz_BuildQuestion(void);
void Quiz_ShuffleAnswers(void);
void Quiz_HideAnswers(void);
void Quiz_ShowAnswers(void);
void Quiz_SetAnswerText(int32_t answer, const QuizList* list, int32_t item);
void Quiz_MarkCorrect(int32_t player);
void Quiz_MarkWrong(int32_t player, int32_t answer);
/* (Random_Next() >> 12) mod n, 0 for n of 0; and a random answer position. */
uint32_t Quiz_RandomBelow(uint32_t n);
int32_t Quiz_RandomPosition(void);
/* The entry whose history the question's shares. */
int16_t Quiz_HistoryKey(int16_t entry);
/* The time bar full again. */
void Quiz_ResetTimeBar(void);
/* One frame of the time bar, frame counting from 0 at the answering step's start: 1 on the frame
 * the time runs out (its cue unless closed says an answer has just closed the question). */
int32_t Quiz_TickTimeBar(int32_t frame, int32_t closed);
/* One frame of the typewriter reveal of the question into the buffer, with the mode's pause
 * character; 1 once the whole text shows. The question node's type is checked at that line. */
int32_t Quiz_RevealQuestion(char* buffer, const char* pause, const char* source, int32_t line);
/* The whole question text into the buffer at once. */
void Quiz_ShowWholeQuestion(char* buffer, const char* source, int32_t line);
/* Once a frame of an answering step: a cry question's cry again after 40 frames of quiet. */
void Quiz_StepCryRepeat(void);
/* When a question closes: the locks counted down; 1 when every playing player answered wrong.
 * The players whose lock was lifted get their bit in *unlocked. */
int32_t Quiz_PassLocks(uint32_t* unlocked);
/* The question text g/n expanded into the question buffer (the question node's message). */
void Quiz_SetQuestionText(int32_t group, int32_t index);
/* A quiz sound of the sequence player with the number of players. */
void Quiz_Cue(int32_t code, int32_t argument);

/* ---- Shared drawing, callbacks and animation ------------------------------------------------- */

/* Value: a text (a null value the default text). Hides the node's own text; prints the value in the
 * node's font and colours, letter spacing 1, line height 32, aligned by the low four bits of the
 * node's alignment: 0 centred, 1 right, else left. */
void Quiz_TextNodeCallback(int32_t event, UiNode* node);
/* Value: an int16_t, drawn with Quiz_DrawNumber in the node's first three colour bytes. */
void Quiz_NumberNodeCallback(int32_t event, UiNode* node);
/* Value: the "fki1" node. In the academy's answering step 8 (the retest's 67) the time left, and
 * "fki1" shown; in other steps "fki1" hidden. */
void QuizAcademy_TimeNumberCallback(int32_t event, UiNode* node);
void QuizRetest_TimeNumberCallback(int32_t event, UiNode* node);
/* The image node's picture swaying 10 pixels either way over 16 frames, mirrored by bit 0. */
void Quiz_PulseImageCallback(int32_t event, UiNode* node);
/* Value: a QuizPortrait. The answer's creature as a 40 x 40 picture drawn 53 x 53. */
void Quiz_PortraitCallback(int32_t event, UiNode* node);

/* Both colour words of a text node, R in the top byte. */
void Quiz_SetTextColour(UiNode* node, uint32_t rgba);
/* 0..999 (clamped) in digits of group 280, centred on x, y the top. */
void Quiz_DrawNumber(int32_t x, int32_t y, int32_t value, uint8_t r, uint8_t g, uint8_t b);
void Quiz_DrawCorrectMark(int32_t x, int32_t y);
void Quiz_DrawWrongMark(int32_t x, int32_t y);
void Quiz_DrawBackground(int32_t group, int32_t index);
void Quiz_DrawPanel(int32_t group, int32_t index);
void Quiz_DrawModelPicture(int32_t x, int32_t y, const void* picture, int32_t fraction);
void Quiz_DrawTimeBar(void);

/* The "efct" window's style: 1 question interludes, 2 the tie-break's set-up and questions, 3 prompts
 * and questions, 4 the after-game menu, 5 winners and best scores, with the colour cycle. */
void Quiz_SetWindowStyle1(void);
void Quiz_SetWindowStyle2(void);
void Quiz_SetWindowStyle3(void);
void Quiz_SetWindowStyle4(void);
void Quiz_SetWindowStyle5(void);
/* One frame of the style-5 colour cycle. */
void Quiz_StepColourCycle(void);
/* A player's icon bounces (QUIZ_ICON_CORRECT) or shakes (QUIZ_ICON_WRONG) from now on. */
void Quiz_StartIconAnimation(int32_t slot, int32_t state);
/* One frame of a player's icon. */
void Quiz_AnimateIconSlot(int32_t slot);
/* One frame of the answer markers', the players' markers' and the C-button icons' pulses. */
void Quiz_PulseMarkers(void);

/* ---- The race (mode 4) ------------------------------------------------------------------------ */

#define QUIZ_RACE_LAYOUT 225
#define QUIZ_RACE_GOAL 10

typedef struct QuizRaceState {
    /* The countdown's 3D object. */
    SceneNode* countdown;
    char reveal[QUIZ_TEXT_BYTES];
    /* The step whose entry has run, and the frames counted in it. */
    int32_t current;
    int32_t frames;
    int16_t countdownNumber;
    /* A correct answer was given or the time ran out; the players that could still answer. */
    int16_t closed;
    int16_t answerers;
    int16_t revealDone;
    int16_t all_miss_flg;
    /* The lock pass of the question that closed has run. */
    int16_t locksPassed;
    int16_t reachMusic;
    int16_t wrapped;
    int16_t winnerShown;
    /* -1 until decided. */
    int16_t winner;
    /* The after-game menu's item, -1 while there is no menu. */
    int16_t cursor;
    /* Frames of the answer time. */
    int32_t answerFrames;
    /* Bit a: answer a is claimed. */
    uint8_t claimed;
    UiNode* claimNodes[QUIZ_ANSWERS];
    UiNode* reactionNodes[QUIZ_PLAYERS];
    UiNode* revealNode;
    UiNode* rulesNode;
    UiNode* countdownNode;
    UiNode* promptNode;
    AcademyStripImage promptCopy;
    UiNode* arrows[3];
    UiNode* menuItems[4];
    AcademyNodePair framePairs[2];
} QuizRaceState;

extern QuizRaceState gQuizRace;

/* The layout with its countdown object, the players from the human bits; quit 0, no winner. */
void QuizRace_BuildLayout(void);
/* One frame of the race's steps 19..33; the next step. */
int32_t QuizRace_Update(int32_t step);
/* The layout; the countdown object in step 23. */
void QuizRace_Draw(int32_t step);
/* One frame of every player's answering. */
void QuizRace_Answer(void);
/* 30 once a player (the first of 0..3) has ten points, else the step. */
int32_t QuizRace_CheckWinner(int32_t step);

/* Tests only: the state and the overlay's data as before any run. */
void Quiz_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(QuizInfo) == 28 && offsetof(QuizInfo, level) == 2 && offsetof(QuizInfo, course) == 3 &&
                  offsetof(QuizInfo, ReTest_koumoku) == 4 && offsetof(QuizInfo, players) == 14 &&
                  offsetof(QuizInfo, winner) == 15 && offsetof(QuizInfo, quit) == 16 &&
                  offsetof(QuizInfo, context) == 20 && offsetof(QuizInfo, question) == 21 &&
                  offsetof(QuizInfo, retestCourse) == 22 && offsetof(QuizInfo, courseDone) == 26,
              "the quiz's record");
static_assert(sizeof(QuizInfo) <= QUIZ_INFO_ACADEMY_BYTES, "the academy's buffer holds the record");
#endif
