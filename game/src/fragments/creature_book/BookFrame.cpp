// The creature book's frame: the entry with its fades, the set-up of a visit and of a resume, the
// book record filled from the cartridge, and the leaving.

#include "game/fragments/creature_book/CreatureBook.h"

#include "game/audio/LumoSound.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Pushed first and popped last in Book_Main. kPartTag nests inside it, pushed at the end of
// Book_Init and popped by Book_Main, while kUnknownTag is pushed and popped within
// Book_LoadCartridgeData. Pops have to mirror the pushes.
constexpr std::int32_t kBookTag = GAME_TAG('B', 'O', 'O', 'K');
constexpr std::int32_t kPartTag = GAME_TAG('p', 'a', 'r', 't');
constexpr std::int32_t kUnknownTag = GAME_TAG('U', 'N', 'K', 'N');
constexpr std::int32_t kFirstGen2Species = 152;
constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kBoxKind = 0x21;
constexpr std::int32_t kRootRate = 0x10000;

// The sound engine's work area: it plays on while the zoom view or the area map runs.
alignas(16) std::uint8_t sSoundArea[LUMO_SOUND_BUFFER_BYTES];

std::int32_t CardPort() {
    return gLabCartridgeCard.port;
}

// The factor counts half seconds: at 60 frames a second, 0.5 gives 60 * 0.5 / 2 = 15 frames.
// Fractions are dropped, so 25 frames a second with factor 1 gives 12, not 12.5.
std::int32_t FadeFrames(float factor) {
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(static_cast<float>(Video_GetFramesPerSecond()) *
                                                                factor / 2.0f));
}

std::int32_t Rounded(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// A view may be missing, or may have no object yet; both are passed over, so callers hand in their
// views unchecked.
void SetRootRate(ModelView* view, std::int32_t rate) {
    if (view != nullptr && view->object != nullptr) {
        view->object->animSpeed = rate;
    }
}

// Runs on a first visit and on a resume alike, after gBook has been cleared, because it fills
// letterIcon, descriptionGroup and picture there.
void LoadGroups() {
    for (const std::int32_t group : {334, 335, 455, 196, 50, 264, 266, 267, 123, 292, 238, 145}) {
        Image_LoadGroup(group);
    }
    Image_LoadGroup(51);
    if (const ImageRecord* icon = Image_Get(51, 0)) {
        const std::uint32_t bytes = Image_GetPixelBytes(icon);
        // The pixels are copied because the group is freed just below. The size is capped at the
        // room in letterIcon, so a larger image is cut short instead of running into the fields
        // behind it.
        std::memcpy(gBook.letterIcon, Image_GetPixels(icon), bytes < BOOK_LETTER_ICON_BYTES ? bytes : BOOK_LETTER_ICON_BYTES);
    }
    Image_FreeGroup(51);
    Image_LoadGroup(293);
    gLabImages.largeArrow = Image_Get(293, 0);
    gLabImages.smallArrow = Image_Get(293, 1);
    BookLib_LoadBackground();
    for (const std::int32_t group : {40, 13, 12}) {
        Message_LoadGroup(group);
    }
    const std::int32_t game = gLabCartridgeCard.gameId;
    // Game ids 3 to 5 read their descriptions from message group 5, other ids from group 4. The
    // choice is just noted here; Book_LoadModeAssets loads the group for the species page.
    gBook.descriptionGroup = game >= 3 && game <= 5 ? 5 : 4;
    gBook.picture = Assets_GetEntry8(5);
    LabLib_InitBackgroundPulse();
}

// Widest of messages 11 to 15 of group 40, which LoadGroups must have loaded before. A missing
// message is measured as an empty text.
std::int16_t OrderLabelWidth() {
    const char* labels[5];
    for (std::int32_t i = 0; i < 5; ++i) {
        const char* text = Message_Get(40, 11 + i);
        labels[i] = text != nullptr ? text : "";
    }
    return static_cast<std::int16_t>(LabLib_MaxTextWidth(labels, 5, 4, 1));
}

// The forms of species 201 among the records of a cartridge area, held.
void MarkHeldForms(std::int32_t kind, std::int32_t group, MonRecord* records, std::int32_t capacity) {
    RecordStream* stream = RecordStream_Open(kind, CardPort(), group, RECORD_STREAM_READ);
    if (stream == nullptr) {
        return;
    }
    const std::int32_t n = RecordStream_Read(records, capacity, stream);
    RecordStream_Close(stream);
    // The buffer is filled afresh by each call, so just the n records of this read are looked at.
    for (std::int32_t i = 0; i < n; ++i) {
        if (records[i].species == BOOK_FORM_SPECIES) {
            const std::int32_t letter = Mon_GetFormFromDvs(records[i].dvWord);
            if (letter >= 1 && letter <= BOOK_FORMS) {
                // Letters count from 1, so letter 1 is kept at index 0. State 3 replaces the 2
                // that Book_LoadCartridgeData wrote for a seen form, which is why the seen forms
                // must be entered before this runs.
                gBookRecord->formStates[letter - 1] = 3;
            }
        }
    }
}

// What the book keeps across its views (its lists, its area sound) is given back once it goes to
// the Lab's front, whichever way it leaves.
void LeaveForLabFront() {
    if (gBookList != nullptr)
        Pool_FreeSystem(gBookList);
    // Cleared along with the free, so that a second call frees nothing and Book_EntrySpecies
    // answers 0 instead of reading freed rows.
    gBookList = nullptr;
    LumoSound_Stop();
    if (gBookRecord != nullptr)
        Pool_FreeSystem(gBookRecord);
    gBookRecord = nullptr;
}

} // namespace

// Cleared on each entry by Book_Init, a resume included. What must outlast the zoom view or the
// map lives in gBookRecord and gBookList instead.
BookState gBook;
BookData gBookData;

extern "C" {

const FragmentRegistryEntry gCreatureBookFragment = {0, CREATURE_BOOK_CONSOLE_BASE, Book_Main, CREATURE_BOOK_NAME,
                                                     0};

void Book_SetAllRedraw(uint8_t n) {
    std::memset(gBook.redraw, n, sizeof gBook.redraw);
}

// An argument of 0 starts a new visit; another value resumes the species page after the zoom view
// or the map. The species travels as a number inside the pointer, which is never dereferenced, and
// matters just on a resume. The return value is the species the book was left on, or the argument
// when no screen could be opened.
uint32_t Book_Main(uint32_t argument, void* species) {
    Heap_PushTag(kBookTag);
    GameScreen* screen = Screen_OpenWithBuffers(81920, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: back to the Lab's front as with B, the book's lists given back.
        std::fputs("[creature book] no room for its screen: back to the Lab\n", stderr);
        // On a resume the record and the lists are still held from the earlier entry, so they have
        // to be released here even though Book_Init has not run.
        LeaveForLabFront();
        Heap_PopTag(kBookTag);
        gLabNextScreen = BOOK_TO_LAB_FRONT;
        GameFlow_SetLabScreen(BOOK_TO_LAB_FRONT);
        return argument;
    }
    Assets_Init(7);
    Text_Init(28, 0);
    Text_DisableClipping();
    Book_Init(static_cast<std::int32_t>(argument),
              static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(species)));
    Screen_Activate(screen);
    const std::int32_t in = FadeFrames(gBookData.fadeIn);
    Screen_StartFadeIn(in);
    // Book_Update is not called during the fade, so the book acts on no buttons until the picture
    // is fully in. Book_Draw is told the stage: 0 while fading in, 1 in the main loop, 2 while
    // fading out.
    for (std::int32_t i = 0; i < in; ++i) {
        Pad_Update();
        Book_Draw(0);
    }
    // Movement starts after the fade: Book_Init left the views without their spin flag, and
    // Book_Leave takes these settings back before the fade-out.
    gBookBackgroundAnimating = 1;
    if (gBook.smallView != nullptr) {
        gBook.smallView->viewFlags |= MODEL_VIEW_SPIN;
    }
    if (gBook.bigView != nullptr) {
        gBook.bigView->viewFlags |= MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN;
    }
    SetRootRate(gBook.smallView, kRootRate);
    SetRootRate(gBook.bigView, kRootRate);
    // Book_Init set gLabNextScreen to BOOK_STAY, so the loop runs until another target is written
    // there. The frame in which that happens is still drawn.
    while (gLabNextScreen == BOOK_STAY) {
        Pad_Update();
        Book_Update();
        Book_Draw(1);
    }
    // Draws the fade-out and saves the big view, so it must come before the screen is closed and
    // the part tag popped.
    Book_Leave();
    Screen_Close();
    Heap_PopTag(kPartTag);
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    // For the zoom view and the map the record, the lists and the sound stay alive, since the
    // resume in Book_Init uses them without building them again.
    if (gLabNextScreen == BOOK_TO_LAB_FRONT) {
        LeaveForLabFront();
    }
    Heap_PopTag(kBookTag);
    GameFlow_SetLabScreen(gLabNextScreen);
    return gBook.currentSpecies;
}

// A first visit allocates the record, starts the sound, reads the cartridge and builds the lists.
// A resume takes over the record and lists kept from before and restores the species page. Both
// paths share the images, the views and the redraw set-up, and both return with kPartTag still
// pushed.
void Book_Init(int32_t argument, int32_t species) {
    gBook = BookState{};
    gLabNextScreen = BOOK_STAY;
    if (argument == 0) {
        gBookRecord = static_cast<BookRecord*>(Pool_AllocSystem(sizeof(BookRecord)));
        std::memset(gBookRecord, 0, sizeof(BookRecord));
        LumoSound_Start(sSoundArea);
        if (LabLib_IsGen1Cartridge() != 0) {
            gBookRecord->listKind = BOOK_LIST_NUMBER;
            gBook.currentSpecies = 1;
        } else {
            gBookRecord->listKind = BOOK_LIST_REGIONAL;
            gBook.currentSpecies = kFirstGen2Species;
        }
        // Must precede Book_InitLists, which builds its rows from the states, the last known
        // positions and the seen count stored here.
        Book_LoadCartridgeData();
    } else {
        gBook.currentSpecies = static_cast<std::uint16_t>(species);
    }
    LoadGroups();

    // Without a loader both views stay null, which the later code allows for: the book then runs
    // without models.
    if (gLabModelLoader != nullptr) {
        gBook.smallView = ModelView_Create(gLabModelLoader, 100, 100);
        gBook.bigView = ModelView_Create(gLabModelLoader, 264, 210);
    }
    if (ModelView* v = gBook.smallView) {
        // Held still for the fade-in; Book_Main sets the spin again afterwards.
        v->viewFlags &= static_cast<std::uint8_t>(~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
        ModelView_SetDrawCallback(v, BookLib_ViewBackgroundCallback);
    }
    if (ModelView* v = gBook.bigView) {
        v->viewFlags = static_cast<std::uint8_t>((v->viewFlags | MODEL_VIEW_C_BUTTONS) &
                                                 ~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
        ModelView_SetDrawCallback(v, LabLib_ModelViewBackground);
    }
    if (argument != 0) {
        BookLib_ResumeSpeciesBackground(species);
    } else {
        // Needs currentSpecies already set, because building the list places the cursor on that
        // species.
        Book_InitLists();
        BookLib_SetSpeciesBackground(gBook.currentSpecies, BOOK_PHASE_START);
    }

    if (argument != 0) {
        if (ModelView* v = gBook.bigView) {
            ModelView_SetSpecies(v, species);
            // Puts back what Book_Leave saved on the way to the zoom view or the map. The species
            // is set first, then the saved view is applied to it.
            BookLib_RestoreView(v);
            SetRootRate(v, 0);
        }
        if (gBook.smallView != nullptr) {
            gBook.smallView->waitFlag = 0;
        }
        gBook.mode = BOOK_MODE_SPECIES_PAGE;
        // The button that led away is selected again: argument 1 means the zoom view, other
        // non-zero values the map.
        gBook.button = argument == 1 ? BOOK_BUTTON_ZOOM : BOOK_BUTTON_MAP;
        if (gBookListInUse != nullptr) {
            // gBook was cleared above, so the distances to the known neighbours are worked out
            // again from the kept list.
            gBook.prevDistance = Book_PrevKnownDistance(gBookListInUse);
            gBook.nextDistance = Book_NextKnownDistance(gBookListInUse);
        }
        LabLib_ResetDpadRepeat();
    } else {
        if (ModelView* v = gBook.smallView) {
            ModelView_ShowSpecies(v, gBook.currentSpecies);
            SetRootRate(v, 0);
            v->waitFlag = 0;
        }
        gBook.mode = BOOK_MODE_LIST;
        gBookRecord->orderLabelWidth = OrderLabelWidth();
    }
    gBook.displayedSpecies = gBook.currentSpecies;
    if (gBookListInUse != nullptr) {
        Book_UpdateScrollThumb(gBookListInUse);
    }

    Book_SetAllRedraw(3);
    for (std::int32_t b = BOOK_REGION_BUTTON0; b <= BOOK_REGION_BUTTON2; ++b) {
        // The species page shows the three buttons and the list shows the hints, so one of the two
        // groups is marked and the other set to 0. Book_Leave makes the same choice from the
        // screen it is heading for.
        gBook.redraw[b] = argument != 0 ? 3 : 0;
    }
    gBook.redraw[BOOK_REGION_HINTS] = argument != 0 ? 0 : 3;

    const std::int32_t fps = Video_GetFramesPerSecond();
    // A quarter of a second for the first two times and a twelfth for the last two: at 60 frames a
    // second 15, 15, 5 and 5.
    LabLib_TweenInit(&gBook.highlight, 0, 255, 0, static_cast<std::uint8_t>(Rounded(fps / 4.0)),
                     static_cast<std::uint8_t>(Rounded(fps / 4.0)), static_cast<std::uint8_t>(Rounded(fps / 12.0)),
                     static_cast<std::uint8_t>(Rounded(fps / 12.0)));
    Book_InitColumns();
    Book_InitPanels();

    Heap_PushTag(kPartTag);
    Book_LoadModeAssets(gBook.mode);
}

// For the species page LoadGroups must have run, since it chooses descriptionGroup. Modes other
// than the species page get the list's images.
void Book_LoadModeAssets(int32_t mode) {
    if (mode == BOOK_MODE_SPECIES_PAGE) {
        for (const std::int32_t group : {1, 2, 3, gBook.descriptionGroup}) {
            Message_LoadGroup(group);
        }
        Image_LoadGroup(332);
        LabLib_LoadBackground(59);
    } else {
        Image_LoadGroup(155);
        Image_LoadGroup(265);
    }
}

// Fills the record from the cartridge in the port. Needs gBookRecord allocated, and leaves the
// form fields at zero for a first generation cartridge.
void Book_LoadCartridgeData(void) {
    BookRecord& r = *gBookRecord;
    const std::int32_t port = CardPort();
    Cartlink_ScanSpecies(port);
    for (std::int32_t n = 1; n <= BOOK_SPECIES; ++n) {
        r.speciesStates[n - 1] = static_cast<std::uint8_t>(Cartlink_GetDexState(port, n));
    }
    r.lastRegional = 0;
    r.lastKnown = 0;
    // One loop serves two orders: p is a place in the regional order for lastRegional and a
    // species number for lastKnown. As p rises, the last hit stays. With numbers 3 and 200 known,
    // lastKnown is 200, and the number list later gets 200 rows, unknown species among them.
    for (std::int32_t p = 1; p <= BOOK_SPECIES; ++p) {
        const std::int32_t s = Species_GetByListOrder(p);
        // The range is tested before the states are indexed, so a place without a listed species
        // is skipped.
        if (s >= 1 && s <= BOOK_SPECIES && r.speciesStates[s - 1] != 0) {
            r.lastRegional = static_cast<std::uint8_t>(p);
        }
        if (r.speciesStates[p - 1] != 0) {
            r.lastKnown = static_cast<std::uint8_t>(p);
        }
    }
    const bool firstGeneration = LabLib_IsGen1Cartridge() != 0;
    gBookListCount = firstGeneration ? r.lastKnown : r.lastRegional;
    r.seenCount = static_cast<std::uint8_t>(Cartlink_CountDexSeen(port));
    r.ownedCount = static_cast<std::uint8_t>(Cartlink_CountDexOwned(port));
    r.heldCount = static_cast<std::uint8_t>(Cartlink_CountSpeciesSet(port));
    std::memset(r.formStates, 0, sizeof r.formStates);
    r.formsSeen = 0;
    r.formsHeld = 0;
    if (firstGeneration) {
        return;
    }
    std::int32_t seen = 0;
    // The entries come in sighting order and a 0 ends them, so the index reached is the number of
    // seen forms.
    for (; seen < BOOK_FORMS; ++seen) {
        const std::int32_t letter = Cartlink_GetFormEntry(port, seen);
        if (letter == 0) {
            break;
        }
        if (letter >= 1 && letter <= BOOK_FORMS) {
            r.formStates[letter - 1] = 2;
        }
    }
    r.formsSeen = static_cast<std::uint8_t>(seen);

    Heap_PushTag(kUnknownTag);
    MemPool* pool = Pool_Create(0x8000, 0);
    const std::int32_t boxes = Cartlink_GetKindGroupCount(port, kBoxKind);
    const std::int32_t partySize = Cartlink_GetKindEntryCount(kPartyKind);
    const std::int32_t boxSize = Cartlink_GetKindEntryCount(kBoxKind);
    // Room for 6 records and 20 more per box, so 14 boxes give 286. Reads start at the front of
    // the same buffer and are capped at this capacity, whatever entry counts the cartridge data
    // reports.
    const std::int32_t capacity = 6 + 20 * (boxes > 0 ? boxes : 0);
    auto* records = pool != nullptr ? static_cast<MonRecord*>(
                                          Pool_Alloc(pool, static_cast<std::uint32_t>(capacity) * sizeof(MonRecord)))
                                    : nullptr;
    // If the memory could not be had, the seen forms stay marked and formsHeld comes out as 0.
    if (records != nullptr) {
        MarkHeldForms(kPartyKind, 0, records, partySize < capacity ? partySize : capacity);
        for (std::int32_t box = 0; box < boxes; ++box) {
            MarkHeldForms(kBoxKind, box, records, boxSize < capacity ? boxSize : capacity);
        }
    }
    // Counted from the states and not while reading, so two creatures of the same letter count
    // once.
    for (const std::uint8_t state : r.formStates) {
        r.formsHeld = static_cast<std::uint8_t>(r.formsHeld + (state == 3 ? 1 : 0));
    }
    Heap_PopTag(kUnknownTag);
}

// Reverses what Book_Main switched on after the fade-in, then marks the screen for drawing and
// fades it out. gLabNextScreen must already name the target, as the redraw marks and the saving
// depend on it.
void Book_Leave(void) {
    gBookBackgroundAnimating = 0;
    if (ModelView* v = gBook.smallView) {
        v->viewFlags &= static_cast<std::uint8_t>(~MODEL_VIEW_SPIN);
    }
    if (ModelView* v = gBook.bigView) {
        v->viewFlags &= static_cast<std::uint8_t>(~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
    }
    SetRootRate(gBook.smallView, 0);
    SetRootRate(gBook.bigView, 0);
    Book_SetAllRedraw(3);
    const bool front = gLabNextScreen == BOOK_TO_LAB_FRONT;
    for (std::int32_t b = BOOK_REGION_BUTTON0; b <= BOOK_REGION_BUTTON2; ++b) {
        gBook.redraw[b] = front ? 0 : 3;
    }
    gBook.redraw[BOOK_REGION_HINTS] = front ? 3 : 0;
    for (BookPanel& panel : gBook.panels) {
        panel.redraw = 3;
    }
    const std::int32_t n = FadeFrames(gBookData.fadeOut);
    Screen_StartFadeOut(n);
    // As in the fade-in, Book_Update is left out, so the chosen target cannot be changed by the
    // book during the fade.
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        Book_Draw(2);
    }
    // Saved after the last drawn frame, so the view comes back as it was last seen. Going to the
    // Lab's front saves nothing, since the next visit starts anew.
    if ((gLabNextScreen == BOOK_TO_ZOOM || gLabNextScreen == BOOK_TO_MAP) && gBook.bigView != nullptr &&
        gBookRecord != nullptr) {
        BookLib_SaveView(gBook.bigView);
    }
}

// Clears the state and tuning data and puts the real view functions back. gBookRecord and
// gBookList are neither freed nor cleared.
void Book_ResetForTests(void) {
    gBook = BookState{};
    gBookData = BookData{};
    Book_SetViewsForTests(nullptr);
}

} // extern "C"
