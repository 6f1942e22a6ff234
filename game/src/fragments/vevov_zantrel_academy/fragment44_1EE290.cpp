// The academy overlay: its entry, the frame loop with its exit steps, the page table with the page
// switch and the layouts, and the drawing helpers its pages share.
//
//   1. state, data and the page table
//   2. drawing helpers
//   3. layouts
//   4. pages
//   5. the frame
//   6. the entry

#include "game/fragments/vevov_zantrel_academy/Academy.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyAccess.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/core/AssetArchive.h"
#include "game/core/Fragments.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"
#include "game/fragments/vevov_zantrel_academy/AcademyClass.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"
#include "game/fragments/vevov_zantrel_academy/AcademyItems.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTypes.h"
#include "game/fragments/vevov_zantrel_academy/CreatureData.h"
#include "game/fragments/vevov_zantrel_academy/CreatureMoves.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/fragments/vevov_zantrel_academy/CreatureSearch.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"
#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"
#include "game/fragments/vevov_zantrel_academy/MoveLearners.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a whole visit to the academy. The entry resets the globals, loads the shared resources,
// opens the first page and stays in a frame loop until the exit step is done. Each frame reads the
// pad, updates the page and draws it; a page switch is carried out only after the drawing, so that
// the layouts in use live until their frame is finished. A page is a row of function pointers, and
// its update returns the id of the page wanted next. Pages end the visit through the exit code,
// which the loop turns into a fade. Memory is held in nested heap tags, which have to be closed in
// the reverse order of their opening.
AcademyState gAcademy = {};
AcademyPad gAcademyPad = {};
uint16_t* gAcademyTables[ACADEMY_TABLE_COUNT] = {};
// Lengths in 16-bit words, not bytes. A table that was not loaded has length 0, so loops bounded
// by it do nothing.
uint32_t gAcademyTableWords[ACADEMY_TABLE_COUNT] = {};
AcademyData gAcademyData = {};
AcademyLayoutSlot gAcademyLayouts[ACADEMY_LAYOUT_SLOTS] = {};
// Also the serial of the layout opened last. Serials therefore run from 1 without gaps, which
// Academy_CloseLayouts relies on.
int32_t gAcademyLayoutCount = 0;

// ReadPad fills the copy with a single memcpy, so both structs must agree on these offsets. Moving
// a field in one of them stops the build here and does not silently mix up the buttons.
static_assert(offsetof(AcademyPad, held) == offsetof(PadState, held) &&
                  offsetof(AcademyPad, repeated) == offsetof(PadState, repeated) &&
                  offsetof(AcademyPad, y) == offsetof(PadState, y),
              "the pad copy is controller 1's record up to its pointers");

namespace {

using Game::Put;

// ---- 1. state, data and the page table --------------------------------------------------------

constexpr std::int32_t kAcademyTag = GAME_TAG('Z', 'T', 'L', 'C');
// The region of the current page: Academy_SetPage opens it anew for each page, and the two tags
// after it are popped before it.
constexpr std::uint32_t kWallTag = GAME_TAG('W', 'A', 'L', 'L');
constexpr std::uint32_t kOgscTag = GAME_TAG('O', 'G', 'S', 'C');
constexpr std::uint32_t kRscZTag = GAME_TAG('R', 's', 'c', 'Z');
constexpr std::uint32_t kDisplayListBytes = 81920;
constexpr std::uint16_t kAssetFlags = 351;
constexpr std::int32_t kTextFonts = 28;
constexpr std::int32_t kHighlightGroup = 27;
constexpr std::int32_t kArrowGroup = 166;
constexpr std::int32_t kMoreImageGroups[] = {286, 174};
constexpr std::int32_t kMessageGroups[] = {54, 59, 12};
constexpr std::uint32_t kArchiveStart = 0x47B920, kArchiveEnd = 0x47D310;
constexpr std::uint32_t kSegmentStart = 0x446E30, kSegmentEnd = 0x447D00;
constexpr std::uint8_t kColourTint[4] = {20, 20, 20, 0};
constexpr std::uint16_t kWhiteFill = 0xFFFF;
constexpr std::uint16_t kBlackFill = 0x0001;
constexpr std::int32_t kFullRedrawFrames = 12;
constexpr std::int32_t kBlankFrames = 2;
constexpr std::int32_t kAcademyBank = 3;
constexpr std::int32_t kAcademyRecord = 19;
constexpr std::int32_t kLastCourse = 2;
// Quiz kinds below 4 belong to the hall; from 4 on, the quiz came from a lesson.
constexpr std::uint16_t kLessonQuizKind = 4;
// Texture steps are fixed point with ten fraction bits, so 1024 advances one texel per pixel.
constexpr std::int32_t kOneTexel = 1024;
// Layouts whose "pic0" node is never shown.
constexpr std::uint16_t kLayoutsWithoutPicture[] = {137, 146};
constexpr std::uint32_t kHiddenPicture = UI_NAME('p', 'i', 'c', '0');
constexpr const char* kOverlaySource = "vevov_zantrel_academy/fragment44_1EE290";
constexpr std::int32_t kSwayCursorLine = 621;

// Exit steps: waiting for the fade-in, running, waiting before the battle fade, fading out, done.
enum ExitStep : std::int32_t {
    kFadingIn = 0,
    kRunning = 1,
    kBattleWait = 2,
    kFadingOut = 3,
    kDone = 4,
};

// A page without functions. It does nothing and stays open, because Academy_UpdatePage answers
// with the current id when there is no update.
constexpr AcademyPage Page(std::int16_t background, std::int32_t argument = 0) {
    return AcademyPage{nullptr, argument, nullptr, nullptr, background};
}

constexpr std::int16_t kNone = ACADEMY_NO_BACKGROUND;

// The pages by id with their backgrounds; the pages of the academy add their functions.
constexpr AcademyPage PageTable(std::uint16_t id) {
    // A constant expression, so the table can be filled before any code runs. The small lambdas
    // adapt init functions without a parameter to the pointer type of the table, which passes one.
    switch (id) {
    case ACADEMY_PAGE_ENTRANCE:
        return AcademyPage{[](std::int32_t) { AcademyEntrance_Init(); }, 0, &AcademyEntrance_Update, nullptr,
                           4};
    case 2:
        return AcademyPage{[](std::int32_t) { AcademyPlainPage_Init(); }, 0, &AcademyPlainPage_Update,
                           nullptr, kNone};
    case ACADEMY_PAGE_HALL:
        return AcademyPage{[](std::int32_t) { AcademyHall_Init(); }, 0, &AcademyHall_Update, nullptr, 4};
    case 3:
    case 4:
    case 5:
        // One reader serves three pages. The argument tells them apart: page 3 passes 2, which
        // LessonReader_Init turns into course 0, and page 5 passes 4 for course 2.
        return AcademyPage{&LessonReader_Init, id - 1, &LessonReader_Update, &LessonReader_Draw, 14};
    case 7:
        return AcademyPage{[](std::int32_t) { AcademyLibraryMenu_Init(); }, 0, &AcademyLibraryMenu_Update,
                           &AcademyLibraryMenu_Draw, 16};
    case 8:
        return AcademyPage{[](std::int32_t) { SpeciesSearch_Init(); }, 0, &SpeciesSearch_Update,
                           &SpeciesSearch_Draw, 16};
    case 9:
        return AcademyPage{[](std::int32_t) { SpeciesResults_Init(); }, 0, &SpeciesResults_Update,
                           &SpeciesResults_Draw, kNone};
    case 10:
        return AcademyPage{[](std::int32_t) { SpeciesData_Init(); }, 0, &SpeciesData_Update,
                           &SpeciesData_Draw, kNone};
    case 11:
        return AcademyPage{[](std::int32_t) { SpeciesMoves_Init(); }, 0, &SpeciesMoves_Update,
                           &SpeciesMoves_Draw, kNone};
    case 12:
        return AcademyPage{[](std::int32_t) { EvolutionChart_Init(); }, 0, &EvolutionChart_Update,
                           &EvolutionChart_Draw, kNone};
    case 13:
        return AcademyPage{[](std::int32_t) { MoveIndex_Init(); }, 0, &MoveIndex_Update, &MoveIndex_Draw, 16};
    case 14:
        return AcademyPage{[](std::int32_t) { MoveListPage_Init(); }, 0, &MoveListPage_Update,
                           &MoveListPage_Draw, 16};
    case 15:
        return AcademyPage{[](std::int32_t) { MoveLearners_Init(); }, 0, &MoveLearners_Update,
                           &MoveLearners_Draw, kNone};
    case 16:
        return AcademyPage{[](std::int32_t) { TypeChart_Init(); }, 0, &TypeChart_Update, &TypeChart_Draw, 16};
    case 17:
        return AcademyPage{[](std::int32_t) { TypeSpecies_Init(); }, 0, &TypeSpecies_Update,
                           &TypeSpecies_Draw, kNone};
    case 18:
        return AcademyPage{[](std::int32_t) { TypeMoves_Init(); }, 0, &TypeMoves_Update, &TypeMoves_Draw, 16};
    case 19:
        return AcademyPage{[](std::int32_t) { ItemIndex_Init(); }, 0, &ItemIndex_Update, &ItemIndex_Draw, 16};
    case 20:
        return AcademyPage{[](std::int32_t) { AcademyItems_Init(); }, 0, &AcademyItems_Update,
                           &AcademyItems_Draw, 16};
    case 21:
        return AcademyPage{[](std::int32_t) { AcademyDocs_ChoiceInit(); }, 0, &AcademyDocs_ChoiceUpdate,
                           &AcademyDocs_ChoiceDraw, 16};
    case 22:
        return AcademyPage{[](std::int32_t) { AcademyDocs_ReaderInit(); }, 0, &AcademyDocs_ReaderUpdate,
                           &AcademyDocs_ReaderDraw, 16};
    case 23:
        return AcademyPage{[](std::int32_t) { AcademyBreed_IndexInit(); }, 0, &AcademyBreed_IndexUpdate,
                           nullptr, 16};
    case 24:
        return AcademyPage{[](std::int32_t) { AcademyBreed_NameListInit(); }, 0, &AcademyBreed_NameListUpdate,
                           &AcademyBreed_NameListDraw, kNone};
    case 25:
        return AcademyPage{[](std::int32_t) { AcademyBreed_GroupListInit(); }, 0,
                           &AcademyBreed_GroupListUpdate, &AcademyBreed_GroupListDraw, kNone};
    case 26:
        return AcademyPage{[](std::int32_t) { AcademyBreed_OneGroupInit(); }, 0, &AcademyBreed_OneGroupUpdate,
                           &AcademyBreed_OneGroupDraw, kNone};
    case 27:
        return AcademyPage{[](std::int32_t) { AcademyBreed_TwoGroupsInit(); }, 0,
                           &AcademyBreed_TwoGroupsUpdate, &AcademyBreed_TwoGroupsDraw, kNone};
    case 28:
        return AcademyPage{[](std::int32_t) { AcademyBreed_BreedListInit(); }, 0,
                           &AcademyBreed_BreedListUpdate, &AcademyBreed_BreedListDraw, kNone};
    case 29:
        return AcademyPage{[](std::int32_t) { AcademyBreed_PartnersInit(); }, 0, &AcademyBreed_PartnersUpdate,
                           &AcademyBreed_PartnersDraw, kNone};
    case ACADEMY_PAGE_CLASS_BATTLE:
        return AcademyPage{[](std::int32_t) { AcademyClass_Init(); }, 0, &AcademyClass_Update,
                           &AcademyClass_Draw, 14};
    case ACADEMY_PAGE_BATTLE_REQUEST:
        // No drawing function here: Academy_DrawPage uses the class battle's row for this page.
        return AcademyPage{nullptr, 0, &Academy_UpdateBattleRequest, nullptr, kNone};
    default:
        return Page(kNone);
    }
}

// Writes every row again, which undoes changes made to the table while tests ran.
void InstallPageTable() {
    for (std::uint16_t id = 0; id < ACADEMY_PAGE_COUNT; ++id) {
        gAcademyPages[id] = PageTable(id);
    }
}

} // namespace

// Every id needs its own call here. A row left out would be filled with default values and not
// with what PageTable gives for it.
AcademyPage gAcademyPages[ACADEMY_PAGE_COUNT] = {
    PageTable(0),  PageTable(1),  PageTable(2),  PageTable(3),  PageTable(4),  PageTable(5),  PageTable(6),
    PageTable(7),  PageTable(8),  PageTable(9),  PageTable(10), PageTable(11), PageTable(12), PageTable(13),
    PageTable(14), PageTable(15), PageTable(16), PageTable(17), PageTable(18), PageTable(19), PageTable(20),
    PageTable(21), PageTable(22), PageTable(23), PageTable(24), PageTable(25), PageTable(26), PageTable(27),
    PageTable(28), PageTable(29), PageTable(30), PageTable(31), PageTable(32), PageTable(33), PageTable(34),
    PageTable(35), PageTable(36)};

namespace {

// Ids come back from the pages' updates, so one beyond the table yields null and callers treat it
// as a page without functions.
const AcademyPage* PageOf(std::uint16_t id) {
    return id < ACADEMY_PAGE_COUNT ? &gAcademyPages[id] : nullptr;
}

// ---- 2. drawing helpers -----------------------------------------------------------------------

// Ten pixels either way over sixteen frames.
float SwaySine() {
    // The low four bits of the frame count become an angle in steps of 4096. Frame 4 gives 16384,
    // a quarter turn and the farthest point one way; frame 12 gives 49152, the farthest the other
    // way.
    return Math_SinS(static_cast<std::uint16_t>((gAcademy.frameCount & 15) << 12));
}

// ---- 3. layouts -------------------------------------------------------------------------------

std::uint32_t LayoutTag(std::int32_t serial) {
    // Serial 7 becomes #L07 and serial 12 becomes #L12. The tag can be rebuilt from the serial
    // alone, so the slot does not have to store it for the later pop.
    const std::int32_t n = serial & 0xFF;
    return GAME_TAG('#', 'L', '0' + (n / 10) % 10, '0' + n % 10);
}

// Takes a slot, opens a heap region for it and builds the layout's tree there. A null result means
// the layout is already open, no slot is free or no memory is left; a slot with a null root means
// the layout has no data.
AcademyLayoutSlot* OpenLayout(std::uint16_t layout, bool manual) {
    AcademyLayoutSlot* free = nullptr;
    for (AcademyLayoutSlot& slot : gAcademyLayouts) {
        // A layout already open is refused and not handed back; callers who want its tree ask
        // Academy_GetLayoutRoot.
        if (slot.serial != 0 && slot.layout == layout) {
            return nullptr;
        }
        // The first free slot is remembered but the search goes on, since a later slot may hold
        // the same layout.
        if (slot.serial == 0 && free == nullptr) {
            free = &slot;
        }
    }
    if (free == nullptr) {
        return nullptr;
    }
    ++gAcademyLayoutCount;
    *free = AcademyLayoutSlot{static_cast<std::int16_t>(gAcademyLayoutCount), layout,
                              static_cast<std::int16_t>(manual ? 1 : 0), 0, nullptr};
    const std::uint32_t tag = LayoutTag(free->serial);
    AcademyLib_PushTag(tag);
    const void* data = UiLayout_Get(layout);
    // A layout the cartridge image does not hold opens without a tree: its null would otherwise
    // be read as console address 0.
    if (data == nullptr) {
        return free;
    }
    // Has to come before the arena is made: the arena claims all of the free heap, and anything
    // allocated after it would find no room until it shrinks.
    UiLayout_Prepare(data, nullptr);
    // The tree takes what it needs of all the heap has left; with nothing left there is no tree
    // and the layout is not opened.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(std::max(Heap_GetFreeBytes(), 0)), 0);
    if (arena == nullptr) {
        // Takes back all three steps made so far. If the count stayed raised, the next serial
        // would leave a gap.
        AcademyLib_PopTag(tag);
        *free = AcademyLayoutSlot{};
        --gAcademyLayoutCount;
        return nullptr;
    }
    free->root = UiNode_BuildTree(arena, data);
    // Gives back what the tree did not use. Without this the next allocation would fail, as the
    // arena was made as large as the whole free heap.
    Arena_ShrinkToFit(arena);
    if (free->root != nullptr) {
        free->root->flags |= UI_NODE_ACTIVE | UI_NODE_SHOWN;
    }
    // Panels are for restoring parts of the background, so they are collected only when there is
    // one. Manual layouts are left out, as Academy_DrawFrameContents does not draw them either.
    if (!manual && gAcademy.background != nullptr) {
        AcademyLib_CollectPanels(free->root);
    }
    return free;
}

// ---- 5. the frame -----------------------------------------------------------------------------

void ReadPad(std::int32_t step) {
    // The pad is read in every frame, also when the pages are not to hear it, so its own record
    // stays current.
    Pad_Update();
    std::memcpy(&gAcademyPad, PadStatePtrs[0], sizeof gAcademyPad);
    // The pages hear nothing while the screen fades in, in a page's first frames or during a switch.
    if (step != kRunning || gAcademy.pageFrames < ACADEMY_INPUT_DELAY || gAcademy.switching != 0) {
        // Only the button words are cleared; the rest of the copy, y among it, keeps what was
        // read.
        gAcademyPad.held = 0;
        gAcademyPad.pressed = 0;
        gAcademyPad.repeated = 0;
    }
}

void UpdatePage() {
    const std::uint16_t next = Academy_UpdatePage();
    // A different id only notes the switch here. The old page is still drawn this frame, and
    // DrawFrame then does the switching.
    if (next != gAcademy.pageId) {
        gAcademy.switching = 1;
        // The pad stays silent until the countdown drops below 0. From 3 it goes 2, 1, 0, -1, so
        // the fourth update after the switch ends the silence.
        gAcademy.switchCountdown = ACADEMY_SWITCH_FRAMES;
        gAcademy.switchPending = 1;
        gAcademy.nextPage = next;
    } else if (gAcademy.switching != 0 && --gAcademy.switchCountdown < 0) {
        gAcademy.switching = 0;
    }
}

// Ticks and loaders run before the frame is opened, and everything that frees memory runs after it
// has been handed over.
void DrawFrame() {
    EvolutionChart_Tick();
    SpeciesGrid_RunLoaders();
    Screen_BeginFrame();
    Academy_DrawFrameContents();
    Screen_EndFrame();
    // The loaders' icons were read by the frame just handed over; the switch below pops the page's
    // region, which holds the loaders' regions.
    SpeciesGrid_ReleaseLoaders();
    if (gAcademy.switchPending != 0) {
        Academy_SetPage(gAcademy.nextPage);
        gAcademy.switchPending = 0;
    }
    ++gAcademy.frameCount;
    // The count stops at its limit, since a wrapped value would fall below the input delay and
    // mute the pad again. A page switched to just above starts from 0 and leaves this line at 1.
    gAcademy.pageFrames =
        static_cast<std::int16_t>(std::min<std::int32_t>(gAcademy.pageFrames + 1, ACADEMY_PAGE_FRAMES_LIMIT));
}

// Picture and sound fade over the same number of frames, so they end together.
void FadeOut(std::uint16_t fill, bool withSound) {
    Screen_SetFillColor(fill);
    Screen_StartFadeOut(ACADEMY_FADE_FRAMES);
    if (withSound) {
        Sound_FadeOutAllScaled(ACADEMY_FADE_FRAMES);
    }
}

// Leaving fades to white with the music; the quiz to white with the music going on; a battle
// waits, then fades to black with the music.
std::int32_t NextExitStep(std::int32_t step) {
    switch (step) {
    case kFadingIn:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? kRunning : kFadingIn;
    case kRunning:
        // Pages request the end of the visit by setting a code above this one. It is looked at
        // only while running, so a code set during the fade-in waits until that is over.
        if (gAcademy.exitCode <= ACADEMY_EXIT_STAY) {
            return kRunning;
        }
        if (gAcademy.exitCode == ACADEMY_EXIT_BATTLE) {
            // The wait is counted down in later frames, during which the page is still updated and
            // drawn.
            gAcademy.exitWait = ACADEMY_BATTLE_WAIT;
            return kBattleWait;
        }
        FadeOut(kWhiteFill, gAcademy.exitCode != ACADEMY_EXIT_QUIZ);
        return kFadingOut;
    case kBattleWait:
        // A wait of 3 spends three more frames here, going 2, 1, 0, and the fade starts in the one
        // after.
        if (gAcademy.exitWait > 0) {
            --gAcademy.exitWait;
            return kBattleWait;
        }
        FadeOut(kBlackFill, true);
        return kFadingOut;
    case kFadingOut:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? kDone : kFadingOut;
    default:
        // Any other step also ends the loop, so an unexpected value cannot keep it running.
        return kDone;
    }
}

void RunFrames() {
    Screen_ShowBlankFrames(kBlankFrames);
    Screen_StartFadeIn(ACADEMY_FADE_FRAMES);
    gAcademy.switching = 0;
    gAcademy.switchCountdown = 0;
    gAcademy.switchPending = 0;
    gAcademy.ogscOpen = 0;
    SpeciesGrid_ResetLoaders();
    // Nothing of the academy is on screen yet, so the first frames must draw everything and cannot
    // restore single panels.
    AcademyLib_ForceFullRedraw(kFullRedrawFrames);
    for (std::int32_t step = kFadingIn; step != kDone;) {
        ReadPad(step);
        // Cleared before the update, so that requests a page makes in this frame survive until the
        // drawing.
        AcademyLib_ClearPanelRedraw();
        UpdatePage();
        // The model is rendered between the update that may ask for it and the drawing that may
        // use it, and outside the frame DrawFrame opens. The state changes at once, so one request
        // gives one rendering.
        if (gAcademy.modelViewState == ACADEMY_MODEL_REQUESTED) {
            gAcademy.modelImage = ModelView_Draw(gAcademy.modelView);
            gAcademy.modelViewState = ACADEMY_MODEL_RENDERED;
        }
        DrawFrame();
        // The step is advanced last, so even the frame in which the screen becomes fully covered
        // has been drawn and closed.
        step = NextExitStep(step);
    }
}

// ---- 6. the entry -----------------------------------------------------------------------------

// The archive's entries, each swapped into host order as 16-bit words.
void LoadTables() {
    AssetArchive* archive = AssetArchive_Open(kArchiveStart, kArchiveEnd, 1, 1);
    for (std::uint32_t i = 0; i < ACADEMY_TABLE_COUNT; ++i) {
        gAcademyTables[i] = nullptr;
        gAcademyTableWords[i] = 0;
        // A missing archive or an entry beyond its count leaves a null table of length 0, and the
        // loop goes on, so every table ends up defined.
        if (archive == nullptr || i >= archive->count) {
            continue;
        }
        auto* words = static_cast<std::uint16_t*>(AssetArchive_LoadEntry(archive, i));
        gAcademyTables[i] = words;
        gAcademyTableWords[i] = words != nullptr ? archive->entries[i].size / 2 : 0;
        // Halving the byte size drops an odd last byte, so the loop never touches half a word.
        // Each word is swapped in place: 0x1234 becomes 0x3412. Running this twice on the same
        // data would undo it.
        for (std::uint32_t w = 0; words != nullptr && w < archive->entries[i].size / 2; ++w) {
            words[w] = static_cast<std::uint16_t>(words[w] >> 8 | words[w] << 8);
        }
    }
}

std::uint16_t QuizKind(const std::uint8_t* quiz) {
    std::uint16_t kind = 0;
    // No buffer counts as kind 0. That sends OpenFirstPage to the hall, and so the code there that
    // reads the lesson fields is reached only with a buffer.
    if (quiz != nullptr) {
        std::memcpy(&kind, quiz + ACADEMY_QUIZ_KIND, sizeof kind);
    }
    return kind;
}

// Chooses the page by where the visit comes from. Presets are made before the page is set, because
// Academy_SetPage runs the page's init at once and the init reads them.
void OpenFirstPage() {
    const AcademyLink* link = gAcademy.link;
    switch (gAcademy.entryArg) {
    case ACADEMY_ENTRY_FIRST:
        Academy_SetPage(ACADEMY_PAGE_ENTRANCE);
        break;
    case ACADEMY_ENTRY_FROM_BATTLE:
        // Only rooms 0 to 2 have a class to go back to; any other room, or no link, opens the
        // hall.
        if (link != nullptr && link->roomIndex <= kLastCourse) {
            AcademyHall_PresetBattle();
            Academy_SetPage(ACADEMY_PAGE_CLASS_BATTLE);
        } else {
            Academy_SetPage(ACADEMY_PAGE_HALL);
        }
        break;
    case ACADEMY_ENTRY_FROM_QUIZ: {
        const std::uint8_t* quiz = link != nullptr ? link->quizBuffer : nullptr;
        const std::uint16_t kind = QuizKind(quiz);
        if (kind < kLessonQuizKind) {
            // The hall's quiz of its row kind - 1 (kinds 0 and 1 both at row 0).
            AcademyHall_PresetCursor(1, std::max(kind - 1, 0));
            Academy_SetPage(ACADEMY_PAGE_HALL);
            break;
        }
        const std::uint8_t course = quiz[ACADEMY_QUIZ_COURSE];
        // A value of 1 sends the player to the hall with the course preset; otherwise the course's
        // own lesson menu is opened.
        if (quiz[ACADEMY_QUIZ_TEST] == 1) {
            AcademyHall_PresetLesson(course);
            Academy_SetPage(ACADEMY_PAGE_HALL);
            break;
        }
        // Must come before the page is set, as LessonReader_Init takes the resume point when it
        // runs.
        LessonReader_SetResumeMenu(course, quiz[ACADEMY_QUIZ_LESSON]);
        if (course <= kLastCourse) {
            // The lesson pages follow each other, so course 2 is the first lesson page plus 2.
            Academy_SetPage(static_cast<std::uint16_t>(ACADEMY_PAGE_LESSONS_0 + course));
        }
        break;
    }
    default:
        break;
    }
}

// Prepares the shared state, then opens the first page as its last step. The order matters because
// the page's init runs right there and may already open layouts or use the type lists and colours.
void Start() {
    Model_InitSystem();
    gAcademy.exitCode = ACADEMY_EXIT_STAY;
    gAcademy.modelViewState = ACADEMY_MODEL_NONE;
    gAcademy.frameCount = 0;
    gAcademy.background = nullptr;
    AcademyLib_ForceFullRedraw(0);
    Academy_BuildTypeLists();
    AcademyLib_ResetColorTable();
    AcademyLib_TintColorTable(kColourTint);
    std::memset(gAcademyLayouts, 0, sizeof gAcademyLayouts);
    gAcademyLayoutCount = 0;
    // The library outlives the visit here: the last visit's panels went with its layouts.
    AcademyLib_ClearPanels();
    OpenFirstPage();
}

// The overlay's data as a fresh load of the overlay holds it: nothing of the last visit.
void ResetVisit() {
    // The state has to be cleared at each entry since these globals keep their values between
    // visits. The page table and the overlay's data are not touched: they do not change from visit
    // to visit.
    gAcademy = AcademyState{};
    gAcademyPad = AcademyPad{};
    std::memset(gAcademyTables, 0, sizeof gAcademyTables);
    std::memset(gAcademyTableWords, 0, sizeof gAcademyTableWords);
    std::memset(gAcademyLayouts, 0, sizeof gAcademyLayouts);
    gAcademyLayoutCount = 0;
    // Each group of pages keeps globals of its own, with its own reset. A page added later needs
    // its reset called here, or it would start with values from the last visit.
    AcademyDetail::ResetSpecies();
    AcademyDetail::ResetEntrance();
    AcademyDetail::ResetLibraryMenu();
    AcademyDetail::ResetHall();
    AcademyDetail::ResetClass();
    AcademyDetail::ResetLessonReader();
    AcademyDetail::ResetSpeciesSearch();
    AcademyDetail::ResetSpeciesResults();
    AcademyDetail::ResetSpeciesData();
    AcademyDetail::ResetEvolutionChart();
    AcademyDetail::ResetSpeciesMoves();
    AcademyDetail::ResetMoveIndex();
    AcademyDetail::ResetMoveLearners();
    AcademyDetail::ResetTypePages();
    AcademyDetail::ResetItemIndex();
    AcademyDetail::ResetAcademyItems();
    AcademyDetail::ResetDocs();
    AcademyDetail::ResetBreedIndex();
    AcademyDetail::ResetBreedLists();
    AcademyDetail::ResetBreedPartners();
}

} // namespace

extern "C" {

// ---- 2. drawing helpers -----------------------------------------------------------------------

void Academy_PlaySound(int32_t cue) {
    Sound_PlayCue(cue);
}

int32_t Academy_AreAllMedalsEarned(void) {
    // The medals are the three low bits of the level, and all must be set: a level of 11 leaves 3
    // after the mask and gives 0, while 15 leaves 7 and gives 1.
    return (Save_GetAcademyLevel() & 7) == 7 ? 1 : 0;
}

// Other languages have the extended information from the start. English needs both the lowest bit
// of the fourth unlock byte and all the medals.
int32_t Academy_IsExtendedInfoOn(void) {
    if (Lang_IsEnglish() == 0) {
        return 1;
    }
    return (gAcademy.unlockFlags[3] & 1) != 0 && Academy_AreAllMedalsEarned() != 0 ? 1 : 0;
}

void Academy_DrawSwayArrow(int32_t x, int32_t y) {
    Gfx_CallList(gTexRectSetupList);
    // The rectangle is drawn only if the texture was loaded, but the restore list below runs
    // either way, so later drawing finds its usual setup.
    if (Image_LoadTexture(gAcademy.arrowPicture) != 0) {
        // The cast cuts towards zero, so the arrow moves in whole pixels here, unlike the cursor
        // below with its quarter pixels.
        const auto sway = static_cast<std::int32_t>(static_cast<float>(ACADEMY_SWAY_PIXELS) * SwaySine());
        Gfx_DrawTexRect(x + sway, y, 40, 25, 0, 0, kOneTexel, kOneTexel, 0);
    }
    Gfx_CallList(g2dRestoreList);
}

void Academy_SwayCursorCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        // The cursor starts hidden when its node is bound and appears only once something sets the
        // flag again.
        node->flags &= static_cast<std::uint16_t>(~UI_NODE_SHOWN);
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    // The type is checked before the node is read as an image node, since any other kind of node
    // has different data in those places.
    if (node->type != UI_NODE_IMAGE) {
        // Its record has no picture to draw.
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kOverlaySource, kSwayCursorLine);
        return;
    }
    const auto* image = reinterpret_cast<const UiImageNode*>(node);
    const ImageRecord* picture = Image_Get(image->group, image->index);
    if (picture == nullptr) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    // Positions are in quarter pixels: a node at 50 with a drawing offset of 10 starts at 240. The
    // sway is multiplied by four before the cast, so the movement keeps steps of a quarter pixel.
    const std::int32_t x =
        (node->x + draw[0]) * 4 +
        static_cast<std::int32_t>(4.0f * static_cast<float>(ACADEMY_SWAY_PIXELS) * SwaySine());
    const std::int32_t y = (node->y + draw[1]) * 4;
    const bool mirrored = (node->mirror & 1) != 0;
    Image_LoadTexture(picture);
    // A mirrored picture is read from its far edge backwards. Texture coordinates have five
    // fraction bits, so a width of 16 starts at 16 << 5 = 512 and steps by -1024.
    AcademyLibDetail::PutQuarterRect(x, y, x + picture->width * 4, y + picture->height * 4,
                                     mirrored ? node->width << 5 : 0, 0, mirrored ? -kOneTexel : kOneTexel,
                                     kOneTexel);
}

void Academy_DrawPicture96x112(int32_t x, int32_t y, const uint16_t* pixels) {
    if (pixels == nullptr) {
        return;
    }
    // At two bytes a pixel the whole picture takes 21504 bytes, far more than the console's 4 KB
    // of texture memory. It is drawn as 28 strips of 4 rows, 768 bytes each, which together make
    // the 112 rows.
    constexpr std::int32_t kWidth = 96, kRows = 4, kStrips = 28;
    Gfx_CallList(gTexRectSetupList);
    Put(AcademyLibDetail::kSetPrimColor, 0xFFFFFFFFu);
    for (std::int32_t k = 0; k < kStrips; ++k) {
        // Strip 2 begins at pixel 2 * 96 * 4 = 768 and is drawn 8 rows below the top. The pixels
        // must follow each other without padding between rows.
        Gfx_LoadTexture(pixels + k * kWidth * kRows, TEX_FMT_RGBA, TEX_SIZ_16BIT, kWidth, kRows, 0, 0,
                        TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, y + k * kRows, kWidth, kRows, 0, 0, kOneTexel, kOneTexel, 0);
    }
    Gfx_CallList(g2dRestoreList);
}

void Academy_DrawFrameContents(void) {
    // Without a full redraw only the panels are put back from the background; otherwise the whole
    // background is drawn, if the page has one.
    if (AcademyLib_ChooseRedraw() == 0) {
        AcademyLib_RestorePanels(gAcademy.background);
    } else if (gAcademy.background != nullptr) {
        AcademyDetail::CallOverlayList(gAcademyData.backgroundList);
        Gfx_DrawScreenTiles(gAcademy.background);
    }
    for (const AcademyLayoutSlot& slot : gAcademyLayouts) {
        // Manual layouts are skipped, as the page that opened them draws them itself.
        if (slot.serial != 0 && slot.manual == 0) {
            // Reset before each layout, so that a clipping area set by one tree does not cut the
            // next.
            AcademyLib_ResetScissor();
            UiNode_Draw(slot.root);
        }
    }
    AcademyLib_ReapplyScissor();
    // The page draws after the layouts, so what it adds lies over them.
    Academy_DrawPage();
}

// ---- 3. layouts -------------------------------------------------------------------------------

AcademyLayoutSlot* Academy_OpenLayout(uint16_t layout) {
    return OpenLayout(layout, false);
}

AcademyLayoutSlot* Academy_OpenLayoutManual(uint16_t layout) {
    return OpenLayout(layout, true);
}

UiNode* Academy_GetLayoutRoot(uint16_t layout) {
    for (const AcademyLayoutSlot& slot : gAcademyLayouts) {
        if (slot.serial == 0 || slot.layout != layout) {
            continue;
        }
        if (slot.root != nullptr &&
            std::find(std::begin(kLayoutsWithoutPicture), std::end(kLayoutsWithoutPicture), layout) !=
                std::end(kLayoutsWithoutPicture)) {
            // The picture is switched off at each request for the root, which covers a tree
            // however its flags were set before. For a layout that is not open the result is null.
            if (UiNode* picture = UiNode_FindByName(slot.root, kHiddenPicture)) {
                picture->flags &= static_cast<std::uint16_t>(~UI_NODE_ACTIVE);
            }
        }
        return slot.root;
    }
    return nullptr;
}

void Academy_CloseLayouts(void) {
    // Closes the newest layout first by looking for the serial equal to the count. Heap tags nest,
    // so they can only be popped in that order.
    for (std::int32_t i = 0; gAcademyLayoutCount > 0 && i < ACADEMY_LAYOUT_SLOTS; ++i) {
        for (AcademyLayoutSlot& slot : gAcademyLayouts) {
            if (slot.serial == gAcademyLayoutCount) {
                AcademyLib_PopTag(LayoutTag(slot.serial));
                if (slot.root != nullptr) {
                    slot.root->flags &= static_cast<std::uint16_t>(~UI_NODE_ACTIVE);
                }
                slot = AcademyLayoutSlot{};
                break;
            }
        }
        // Lowered even when no slot had this serial, so the loop always moves on to the next older
        // one.
        --gAcademyLayoutCount;
    }
}

// ---- 4. pages ---------------------------------------------------------------------------------

void Academy_SetPage(uint16_t page) {
    // Setting the page that is already open does nothing: its init is not run again and its
    // layouts stay.
    if (page == gAcademy.pageId) {
        return;
    }
    // The panels were collected from the layouts' trees, so they are dropped before those trees
    // are freed.
    AcademyLib_ClearPanels();
    gAcademy.pageId = page;
    gAcademy.pageFrames = 0;
    Academy_CloseLayouts();
    AcademyLib_ResetScissor();
    // The tags are popped from the inside out: layouts first, then these two, and the page's
    // region last. Each has a flag because a page need not have opened it.
    if (gAcademy.rscZOpen != 0) {
        AcademyLib_PopTag(kRscZTag);
        gAcademy.rscZOpen = 0;
    }
    if (gAcademy.ogscOpen != 0) {
        AcademyLib_PopTag(kOgscTag);
        gAcademy.ogscOpen = 0;
    }
    if (gAcademy.wallOpen != 0) {
        AcademyLib_PopTag(kWallTag);
    }
    // The new region is open before init runs, so that what the page allocates lies inside it and
    // goes with the next switch.
    AcademyLib_PushTag(kWallTag);
    gAcademy.wallOpen = 1;
    const AcademyPage* p = PageOf(page);
    gAcademy.background =
        p != nullptr && p->background != ACADEMY_NO_BACKGROUND ? Assets_GetEntry8(p->background) : nullptr;
    // Last, since the init may use the background and open layouts, which collect panels only if a
    // background is set.
    if (p != nullptr && p->init != nullptr) {
        p->init(p->initArgument);
    }
}

uint16_t Academy_UpdatePage(void) {
    const AcademyPage* p = PageOf(gAcademy.pageId);
    return p != nullptr && p->update != nullptr ? p->update() : gAcademy.pageId;
}

void Academy_DrawPage(void) {
    // The battle request has no picture of its own. Drawing the class battle in its place keeps
    // the screen unchanged until the fade.
    const std::uint16_t id = gAcademy.pageId == ACADEMY_PAGE_BATTLE_REQUEST
                                 ? static_cast<std::uint16_t>(ACADEMY_PAGE_CLASS_BATTLE)
                                 : gAcademy.pageId;
    const AcademyPage* p = PageOf(id);
    if (p != nullptr && p->draw != nullptr) {
        p->draw();
    }
}

uint16_t Academy_UpdateBattleRequest(void) {
    // Set again in every frame on this page, which does no harm: the exit steps read it for the
    // start of the wait only while running.
    gAcademy.exitCode = ACADEMY_EXIT_BATTLE;
    // Staying on the page keeps the class battle's drawing during the wait before the fade.
    return ACADEMY_PAGE_BATTLE_REQUEST;
}

// ---- 6. the entry -----------------------------------------------------------------------------

uint32_t Academy_Main(uint32_t entryArg, void* link) {
    ResetVisit();
    gAcademy.entryArg = static_cast<std::uint16_t>(entryArg);
    gAcademy.link = static_cast<AcademyLink*>(link);
    gAcademy.firstVisit = 1;
    AcademyLib_ResetTagDepth();
    // The outermost region of the visit. Everything loaded below lies inside it, so the one pop at
    // the end frees it all, also when no screen was opened.
    Heap_PushTag(kAcademyTag);
    // The academy's progress lives in the save: read before the screen takes the room, so that no
    // class is taken with nowhere to record it.
    const bool saveRead = Save_EnsureBankLoaded(kAcademyBank) != 0;
    // A null screen stands for both failures, an unread save and too little room. The loading
    // below still runs, and the saved flag decides which message is printed.
    GameScreen* screen = saveRead ? Screen_OpenWithBuffers(kDisplayListBytes, 1, 0, 2, 0, 2) : nullptr;
    Assets_Init(kAssetFlags);
    Save_GetUnlockFlags(gAcademy.unlockFlags);
    Image_LoadGroup(kHighlightGroup);
    Image_LoadGroup(kArrowGroup);
    gAcademy.arrowPicture = Image_Get(kArrowGroup, 0);
    for (const std::int32_t group : kMoreImageGroups) {
        Image_LoadGroup(group);
    }
    LoadTables();
    Text_Init(kTextFonts, 0);
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    Segment_LoadRom(1, kSegmentStart, kSegmentEnd, 0);
    // Runs before the screen is activated, so the first page is complete by the time the fade-in
    // begins.
    Start();
    // Without a screen nothing could be shown or faded, without the save nothing recorded: the
    // academy is left at once.
    if (screen != nullptr) {
        Screen_Activate(screen);
        RunFrames();
        Screen_Close();
    } else {
        std::fputs(saveRead ? "[academy] no room for its screen: the academy is left\n"
                            : "[academy] the save could not be read: the academy is left\n",
                   stderr);
        // The frame loop was skipped, so the exit code is set by hand.
        gAcademy.exitCode = ACADEMY_EXIT_LEAVE;
    }
    // The academy record is written whenever the academy is left.
    Save_SealRecord(kAcademyRecord, 0);
    // The record is sealed first and the bank written after it, so that the bank goes out with the
    // sealed record.
    Save_WriteBankReported(kAcademyBank);
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Pad_ResetInputModes();
    // Popped after the text, assets and graphics buffers have been given up, as their memory lies
    // in this region.
    Heap_PopTag(kAcademyTag);
    // The caller gets the exit code less one, so a code that still says stay is turned into
    // leaving first.
    if (gAcademy.exitCode <= ACADEMY_EXIT_STAY) {
        gAcademy.exitCode = ACADEMY_EXIT_LEAVE;
    }
    return static_cast<std::uint32_t>(gAcademy.exitCode - 1);
}

// Goes further than the reset at entry: the overlay's data is emptied and the page table rebuilt
// as well, so a test can replace either without affecting the next.
void Academy_ResetForTests(void) {
    ResetVisit();
    gAcademyData = AcademyData{};
    AcademyHall_SetSoundForTests(nullptr);
    InstallPageTable();
}

} // extern "C"
