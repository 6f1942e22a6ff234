// The Lab front screen: set-up, one frame of logic, the entry and its fades.

#include "game/fragments/lab_front/LabFront.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTag = GAME_TAG('L', 'A', 'B', 'O');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint16_t kDpad = kUp | kDown | kLeft | kRight;

constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueOpen = 4;
constexpr std::int32_t kCueRefuse = 5;
constexpr std::int32_t kCueGift = 85;

constexpr std::int32_t kInlineImages = 2;
// Kept at file scope because the text state goes on reading the slots after LabFront_Init has
// returned.
InlineImageSlot sInlineImages[kInlineImages];

// Groups 16 and 17 must stay in this list: LabFront_Init takes the frame tile and the window
// background from them right after loading it.
constexpr std::int32_t kImageGroups[] = {27, 239, 121, 56, 164, 334, 245, 160, 161, 162, 163, 16, 17};

// Frames at the video's rate for a count given at 60 frames per second.
std::int32_t AtRate(std::int32_t frames60) {
    // Rounds to the nearest frame: 8 frames become 7 at 50 per second, and 150 become 75 at 30.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(Video_GetFramesPerSecond()) * frames60 / 60.0));
}

// The fraction is cut off, and a length of 0 gives 0 frames, in which case the fade loops draw
// nothing.
std::int32_t FadeFrames(float length) {
    return static_cast<std::int32_t>(static_cast<float>(Video_GetFramesPerSecond()) * length * 0.5f);
}

// 30..150 frames at 60 frames per second with the eyes open.
std::uint8_t OpenEyesFrames() {
    const std::int32_t low = AtRate(30);
    // At 60 frames per second this asks for a random value with a bound of 121 and adds 30. The +
    // 1 is there so that the upper end belongs to the range.
    return static_cast<std::uint8_t>(low + static_cast<std::int32_t>(LabLib_Random(
                                               static_cast<std::uint32_t>(AtRate(150) - low + 1))));
}

bool FirstGeneration() {
    return gLabCartridgeCard.gameId >= 1 && gLabCartridgeCard.gameId <= 4;
}

const PadState& Controller1() {
    return *PadStatePtrs[0];
}

void Play(std::int32_t cue) {
    Sound_PlayCue(cue);
}

// The message is a number from 1 to 5, which LabFront_HelpMessage turns into text 28 to 32. It
// stays until the cursor moves.
void Refuse(LabFrontState& s, std::int32_t message) {
    Play(kCueRefuse);
    s.message = message;
}

// A freshly pressed: the item under the cursor.
void Choose(LabFrontState& s) {
    // Two gates come before the choice. Without placeAllowed only columns 1 and 2 of the bottom
    // row work; without storageAllowed only its columns 0 to 2 do. Column 3 and all gifts
    // therefore need both, and when both are missing the place is the reason given.
    const bool rowTwo = s.row == 2;
    if (s.placeAllowed == 0 && !(rowTwo && (s.column == 1 || s.column == 2))) {
        Refuse(s, 1);
        return;
    }
    if (s.storageAllowed == 0 && !(rowTwo && s.column <= 2)) {
        Refuse(s, 5);
        return;
    }
    if (rowTwo) {
        switch (s.column) {
        case 0:
            // An exchange needs a second cartridge, so a single one is refused with message 2.
            if (LabFront_CountCartridgePorts() > 1) {
                Play(83);
                gLabNextScreen = LAB_FRONT_TO_EXCHANGE;
            } else {
                Refuse(s, 2);
            }
            break;
        case 1:
            Play(84);
            gLabNextScreen = LAB_FRONT_TO_CARTRIDGE;
            break;
        case 2:
            Play(82);
            gLabNextScreen = LAB_FRONT_TO_BOOK;
            break;
        default:
            Play(81);
            gLabNextScreen = LAB_FRONT_TO_STORAGE;
            break;
        }
        return;
    }
    if (s.column == 2) {
        if (LabFront_OpenItemDialog(s.giftItem)) {
            Play(kCueGift);
        } else {
            Refuse(s, 3);
        }
        return;
    }
    // Above the bottom row every column but 2 is a creature, and the row tells which of the two.
    if (LabFront_OpenCreatureDialog(s.row == 0 ? s.firstGift : s.secondGift)) {
        Play(kCueGift);
    } else {
        Refuse(s, 4);
    }
}

// The top row has two positions only while both an item and a creature wait there. With one gift
// the cursor has nowhere to go and stays.
void ToggleTopRow(LabFrontState& s) {
    if (s.row == 0 && s.giftItem != 0 && s.firstGift != 0) {
        s.column = s.column == 2 ? 3 : 2;
    }
}

// Handles one direction per call, in the order right, left, down, up, so a diagonal on the pad
// acts as its horizontal part.
void Steer(LabFrontState& s, std::uint16_t dpad) {
    if ((dpad & kRight) != 0) {
        if (s.row == 2) {
            s.column = static_cast<std::uint16_t>((s.column + 1) & 3);
        } else {
            ToggleTopRow(s);
        }
    } else if ((dpad & kLeft) != 0) {
        if (s.row == 2) {
            // Adding 3 and masking steps back by one in a ring of four: column 0 becomes 3, column
            // 2 becomes 1.
            s.column = static_cast<std::uint16_t>((s.column + 3) & 3);
        } else {
            ToggleTopRow(s);
        }
    } else if ((dpad & kDown) != 0) {
        if (s.row == 1) {
            s.row = 2;
        } else if (s.row == 0) {
            if (s.secondGift != 0) {
                LabFront_SetCursor(3, 1);
            } else {
                // The column is kept on the way down, so leaving the gift item lands on column 2
                // of the bottom row.
                s.row = 2;
            }
        }
    } else if ((dpad & kUp) != 0) {
        if (s.row == 2) {
            if (s.secondGift != 0) {
                LabFront_SetCursor(3, 1);
            } else if (s.giftItem != 0 || s.firstGift != 0) {
                // Column 3 prefers the creature above it and the other columns prefer the item;
                // each takes the other gift if its own is missing. With only an item waiting, up
                // from column 3 goes to column 2 of the top row.
                if (s.column == 3) {
                    LabFront_SetCursor(s.firstGift != 0 ? 3 : 2, 0);
                } else {
                    LabFront_SetCursor(s.giftItem != 0 ? 2 : 3, 0);
                }
            }
        } else if (s.row == 1 && s.firstGift != 0) {
            LabFront_SetCursor(3, 0);
        }
    }
}

} // namespace

LabFrontData gLabFrontData;
LabFrontState* gLabFront;
MemPool* gLabFrontPool;

extern "C" {

const FragmentRegistryEntry gLabFrontFragment = {0, LAB_FRONT_CONSOLE_BASE, LabFront_Run, LAB_FRONT_NAME, 0};

// Runs the screen until something sets gLabNextScreen, then returns that value so the caller knows
// where to go. The heap tag pushed at the start is popped on both ways out.
uint32_t LabFront_Run(uint32_t fromScreen, void* /*unused*/) {
    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(81920, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: the Lab is left as with B on its front.
        std::fputs("[lab] no room for its screen: the Lab is left\n", stderr);
        Heap_PopTag(kTag);
        gLabNextScreen = LAB_FRONT_LEAVE;
        return LAB_FRONT_LEAVE;
    }
    Assets_Init(7);
    Text_Init(12, 0);
    LabFront_Init(static_cast<std::int32_t>(fromScreen));
    Screen_Activate(screen);
    const std::int32_t n = FadeFrames(gLabFrontData.fadeIn);
    Screen_SetFillColor(1);
    Screen_StartFadeIn(n);
    // Frames are drawn here without LabFront_Update, so the intro and the cursor logic start only
    // after the fade-in.
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        LabFront_Draw(0);
    }
    Play(kCueOpen);
    while (gLabNextScreen == LAB_FRONT_STAY) {
        // The message box speaks for a dialog that waits on the cartridge: the pads rest meanwhile.
        if (gLabMessageBox.mode == LAB_MESSAGE_BOX_HIDDEN) {
            Pad_Update();
        }
        LabFront_Update();
        LabLib_UpdateWidgets();
        LabFront_Draw(1);
    }
    LabFront_FadeOut();
    Screen_Close();
    Pool_FreeSystem(gLabFront);
    gLabFront = nullptr;
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    gLabFrontPool = nullptr;
    return static_cast<std::uint32_t>(gLabNextScreen);
}

// Expects gLabNextScreen to be chosen already. Only leaving the Lab fades the sound and changes
// the fill colour; on the way to another Lab screen both stay as they are.
void LabFront_FadeOut(void) {
    const std::int32_t n = FadeFrames(gLabFrontData.fadeOut);
    if (gLabNextScreen == LAB_FRONT_LEAVE) {
        Sound_FadeOutAllScaled(n);
        Screen_SetFillColor(0xFFFF);
    }
    if (gLabFront != nullptr) {
        gLabFront->leaving = 1;
    }
    Screen_StartFadeOut(n);
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        LabFront_Draw(2);
    }
}

// Builds the state for one visit. The cartridge card is filled early because the gift checks, the
// storage loads and the permissions below read its port or game id.
void LabFront_Init(int32_t fromScreen) {
    gLabFrontPool = Pool_Create(LAB_FRONT_POOL_BYTES, 0);
    auto* s = static_cast<LabFrontState*>(Pool_AllocSystem(sizeof(LabFrontState)));
    gLabFront = s;
    // Later steps rely on this clearing: gift fields that are not set below stay 0, which means no
    // gift.
    std::memset(s, 0, sizeof *s);

    LabCartridgeCard& card = gLabCartridgeCard;
    card.port = static_cast<std::int8_t>(Cartlink_GetActivePort());
    card.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(card.port));
    card.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(card.port));
    std::memset(card.trainerName, 0, sizeof card.trainerName);
    char name[32] = {};
    Cartlink_GetTrainerName(card.port, name);
    // One byte less than the field is copied, so the zero from the memset above still ends the
    // name.
    std::memcpy(card.trainerName, name, sizeof card.trainerName - 1);

    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    gLabImages.frameTile = Image_Get(16, 1);
    gLabImages.windowBackground = Image_Get(17, 0);
    Save_EnsureBankLoaded(3);
    Image_LoadGroup(55);
    std::uint8_t unlock[SAVE_UNLOCK_FLAGS_SIZE] = {};
    Save_GetUnlockFlags(unlock);
    ImageRecord* first = nullptr;
    // Bit 0 of the fourth unlock byte decides the first help image, and group 323 is loaded only
    // when the bit is clear.
    if ((unlock[3] & 1) != 0) {
        first = Image_Get(55, 1);
    } else {
        Image_LoadGroup(323);
        first = Image_Get(323, 0);
    }
    // The help lines' two inline images: the text state reads them from these slots.
    Text_ClearInlineImages(sInlineImages, kInlineImages);
    Text_SetInlineImages(sInlineImages, kInlineImages);
    Text_SetInlineImage(0, first, nullptr, 0);
    Text_SetInlineImage(1, Image_Get(55, 0), nullptr, 0);
    Message_LoadGroup(30);
    Message_LoadGroup(8);
    Message_LoadGroup(39);
    gLabImages.background = static_cast<ImageRecord*>(Assets_GetEntry8(3));

    if (!FirstGeneration() && Cartlink_IsStateFlagClear(card.port) == 0) {
        s->giftItem = Cartlink_GetGiftItem(card.port);
    }
    // Creature gifts are packed towards the front: with only the second progress pair set, species
    // B goes into firstGift. So secondGift is never set here without firstGift.
    const bool progress0 = Save_GetProgressPair(0) != 0;
    const bool progress1 = Save_GetProgressPair(1) != 0;
    if (progress0) {
        s->firstGift = LAB_FRONT_GIFT_SPECIES_A;
        if (progress1) {
            s->secondGift = LAB_FRONT_GIFT_SPECIES_B;
        }
    } else if (progress1) {
        s->firstGift = LAB_FRONT_GIFT_SPECIES_B;
    }
    if (s->giftItem != 0) {
        LabStorage_Load(gLabFrontPool);
    }
    if (s->firstGift != 0) {
        Save_EnsureBankLoaded(1);
        Save_EnsureBankLoaded(2);
        LabStorage_LoadMons(gLabFrontPool, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, LAB_MON_SOURCES, card.port);
    }

    const bool gift = s->giftItem != 0 || s->firstGift != 0;
    // The notice is shown only when the screen is entered with LAB_FRONT_LEAVE and a gift waits;
    // coming back from another Lab screen goes straight to the cursor.
    s->notice = fromScreen == LAB_FRONT_LEAVE && gift ? static_cast<std::int8_t>(LAB_FRONT_NOTICE_WAIT) : 0;
    s->intro = LAB_FRONT_INTRO_FRAMES;
    s->blinkTimer = OpenEyesFrames();
    s->talkTimer = LAB_FRONT_TALK_FRAMES;

    // Puts the cursor back on the entry the player returns from. On a fresh entry it goes to a
    // gift, and the creature's position replaces the item's if both wait.
    switch (fromScreen) {
    case LAB_FRONT_TO_BOOK:
        LabFront_SetCursor(2, 2);
        break;
    case LAB_FRONT_TO_EXCHANGE:
        LabFront_SetCursor(0, 2);
        break;
    case LAB_FRONT_TO_CARTRIDGE:
        LabFront_SetCursor(1, 2);
        break;
    case LAB_FRONT_LEAVE:
        if (s->giftItem != 0) {
            s->newGiftItem = 1;
            LabFront_SetCursor(2, 0);
        }
        if (s->firstGift != 0) {
            s->newGiftCreature = 1;
            LabFront_SetCursor(3, 0);
        } else if (s->giftItem == 0) {
            LabFront_SetCursor(3, 2);
        }
        break;
    default:
        LabFront_SetCursor(3, 2);
        break;
    }

    // Stays set during the intro. LabFront_Update clears it when the windows reach full size, and
    // LabFront_FadeOut sets it again.
    s->leaving = 1;
    s->placeAllowed = static_cast<std::uint32_t>(Cartlink_IsSavedAtAllowedPlace(card.port));
    s->storageAllowed = FirstGeneration() ? 1u : static_cast<std::uint32_t>(Cartlink_GetSlotFlag20(card.port));
    s->message = 0;
    LabLib_TweenInit(&s->glow, 0, 255, 0, static_cast<std::uint8_t>(AtRate(2)), static_cast<std::uint8_t>(AtRate(20)),
                     static_cast<std::uint8_t>(AtRate(2)), static_cast<std::uint8_t>(AtRate(20)));

    gLabPanelsShown = 1;
    gLabInputEnabled = 1;
    Pad_SetRepeatSource(PadStatePtrs[0]);
    // Must be reset here, since the main loop in LabFront_Run ends on any other value.
    gLabNextScreen = LAB_FRONT_STAY;
    LabLib_InitWidgets();
}

// Does not check its arguments. The positions in use are columns 2 and 3 in row 0, column 3 in row
// 1 and columns 0 to 3 in row 2. The state must exist.
void LabFront_SetCursor(uint16_t column, uint16_t row) {
    gLabFront->column = column;
    gLabFront->row = row;
}

int32_t LabFront_CountCartridgePorts(void) {
    std::int32_t n = 0;
    for (std::int32_t port = 0; port < 4; ++port) {
        const std::uint8_t state = Cartlink_GetLoadState(port);
        // Ports in load state 1 or 4 are left out; every other state counts as a cartridge.
        n += state != 1 && state != 4 ? 1 : 0;
    }
    return n;
}

// Tells from the cursor which gift was taken, so it must run before the cursor moves. Taking the
// first creature moves the second one up, which keeps firstGift filled whenever secondGift is. The
// cursor then goes to the bottom row, where a position always exists.
void LabFront_ClearTakenGift(void) {
    LabFrontState& s = *gLabFront;
    if (s.column == 3 && s.row == 0) {
        s.firstGift = s.secondGift;
        s.secondGift = 0;
    } else if (s.column == 3 && s.row == 1) {
        s.secondGift = 0;
    } else {
        s.giftItem = 0;
    }
    LabFront_SetCursor(3, 2);
}

// One frame of logic in stages, each of which can end the frame: the intro, then the blink and
// talk timers, the input switch, the notice, and last the buttons and cursor.
void LabFront_Update(void) {
    LabFrontState& s = *gLabFront;
    if (s.intro > 0) {
        --s.intro;
        if (s.intro > 0) {
            // The fraction of the intro that has passed. Each window grows around a fixed centre
            // from a 32 by 32 square.
            const double f = (LAB_FRONT_INTRO_FRAMES - s.intro) / static_cast<double>(LAB_FRONT_INTRO_FRAMES);
            const auto grow = [f](LabFrontRect& r, std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy) {
                r.w = static_cast<std::uint16_t>(std::lround(w * f) + 32);
                r.h = static_cast<std::uint16_t>(std::lround(h * f) + 32);
                r.x = static_cast<std::int16_t>(cx - r.w / 2);
                r.y = static_cast<std::int16_t>(cy - r.h / 2);
            };
            // Halfway through, the width is 157 + 32 = 189 and the height 10 + 32 = 42, which puts
            // the corner at 215 - 94 = 121 and 60 - 21 = 39.
            grow(s.windowA, 313, 19, 215, 60);
            grow(s.windowB, 521, 75, 319, 393);
        } else {
            s.leaving = 0;
            // The end values equal what grow would give at a fraction of 1, for example 313 + 32 =
            // 345 and 215 - 172 = 43. A change to one has to be made in the other, or the window
            // jumps on the last frame.
            s.windowA = {43, 35, 345, 51};
            s.windowB = {43, 340, 553, 107};
        }
        return;
    }
    if (--s.blinkTimer == 0) {
        s.blink ^= 1;
        // Adding 2 keeps the shut time above zero, so the decrement on the next frame does not
        // start from 0.
        s.blinkTimer = s.blink != 0
                           ? static_cast<std::uint8_t>(LabLib_Random(static_cast<std::uint32_t>(AtRate(8) - 1)) + 2)
                           : OpenEyesFrames();
    }
    if (s.talkTimer > 0) {
        --s.talkTimer;
    }
    // Placed after the timers so that the blinking goes on while input is switched off.
    if (gLabInputEnabled == 0) {
        return;
    }
    const std::uint16_t pressed = Controller1().pressed;
    if (s.notice == static_cast<std::int8_t>(LAB_FRONT_NOTICE_WAIT)) {
        // Only A or a direction dismisses the notice; B does nothing here. The press is used up
        // and does not also act on the cursor.
        if ((pressed & (kA | kDpad)) != 0) {
            s.notice = LAB_FRONT_NOTICE_FRAMES;
            Play(kCueOpen);
        }
        return;
    }
    if (s.notice > 0) {
        if (--s.notice > 0) {
            // Refilling the timer holds it at its full value while the notice counts down, so it
            // starts to run out only once the notice has ended.
            s.talkTimer = LAB_FRONT_TALK_FRAMES;
        }
        return;
    }
    // The old position is kept so that a move can be recognised below, whatever caused it.
    const std::uint16_t column = s.column;
    const std::uint16_t row = s.row;
    if ((pressed & kB) != 0) {
        Play(kCueBack);
        gLabNextScreen = LAB_FRONT_LEAVE;
    } else if ((pressed & kA) != 0) {
        Choose(s);
    } else {
        // Directions come from the repeating pad, so a held one keeps moving, while A and B need a
        // fresh press.
        Steer(s, Pad_GetRepeatedDpad());
    }
    if (s.column != column || s.row != row) {
        Play(kCueMove);
        s.message = 0;
        s.talkTimer = LAB_FRONT_TALK_FRAMES;
        // A gift stops being new when the cursor leaves it, not when it arrives. One flag covers
        // both creatures, so moving from the first to the second clears it too.
        if (column == 2 && row == 0) {
            s.newGiftItem = 0;
        }
        if (column == 3 && row <= 1) {
            s.newGiftCreature = 0;
        }
    }
}

// Picks the help text by priority: the notice, then a refusal, then the entry under the cursor.
int32_t LabFront_HelpMessage(void) {
    const LabFrontState& s = *gLabFront;
    if (s.notice != 0) {
        if (s.giftItem != 0) {
            // Text 14 is for an item and a creature together, 10 for an item alone and 12 for a
            // creature alone.
            return s.firstGift != 0 ? 14 : 10;
        }
        return 12;
    }
    if (s.message != 0) {
        return 27 + s.message;
    }
    if (s.row == 2) {
        switch (s.column) {
        case 0:
            return 2;
        case 1:
            return 3;
        case 2:
            // Outside game ids 1 to 4, the text changes at 100 owned: 99 gives 8 and 100 gives 4.
            // The cartridge is not asked for those four ids, because the first test already
            // settles the answer.
            return !FirstGeneration() && Cartlink_CountDexOwned(gLabCartridgeCard.port) < 100 ? 8 : 4;
        default:
            return FirstGeneration() ? 9 : 5;
        }
    }
    if (s.column == 2) {
        return s.newGiftItem != 0 ? 11 : 6;
    }
    if (s.row == 0) {
        return s.newGiftCreature != 0 ? 13 : 7;
    }
    return s.newGiftCreature != 0 ? 13 : 15;
}

void LabFront_ResetForTests(void) {
    gLabFront = nullptr;
    gLabFrontPool = nullptr;
    gLabFrontData = LabFrontData{};
}

} // extern "C"
