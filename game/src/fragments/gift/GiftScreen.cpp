// The gift screen's flow: the entry with its fades and the bookkeeping at exit, the set-up, one
// frame of the conversation and of the delivery, the scenes, the typewriter and the wall clock.

#include "game/fragments/gift/SurpriseGift.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Scheduler.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/gift_choice/GiftChoice.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTag = GAME_TAG('G', 'I', 'F', 'T');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kScenes = 61;
constexpr std::int32_t kMusicTalk = 68;
constexpr std::int32_t kMusicGift = 50;
constexpr std::int32_t kHintSlot = 70;
// Frames a failed delivery waits for the cartridge to be pulled out before it is tried again as it is.
constexpr std::uint8_t kRetryFrames = 240;
constexpr std::int32_t kImageGroups[] = {56, 452, 336, 450, 451, 449, 453, 53, 16, 17};

// Turns a length in frames at 60 per second into frames at the current rate, rounded to the
// nearest: 12 stays 12 at 60 and becomes 10 at 50.
std::int32_t AtRate(std::int32_t frames60) {
    return static_cast<std::int32_t>(
        std::lround(static_cast<double>(Video_GetFramesPerSecond()) * frames60 / 60.0));
}

// A tenth of a second, cut down to whole frames: 6 at 60 frames per second, 5 at 50.
std::int32_t FadeFrames() {
    return static_cast<std::int32_t>(static_cast<double>(Video_GetFramesPerSecond()) * 0.3 / 3.0);
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

std::int32_t CardPort() {
    return gLabCartridgeCard.port;
}

// s.music has to follow the song that is playing, since SurpriseGift_TickClock and
// SurpriseGift_NextScene decide by it when the talk music returns.
void PlayMusic(GiftState& s, std::int32_t song) {
    Sound_PlayMusic(song);
    s.music = song;
}

// Scene 28 opens a visit after today's has been noted, and 23 greets a trainer the log does not
// know. The rest are greeted by the cartridge's clock: 4 to 9 gives 18, 10 to 17 gives 19, and 18
// through 3 gives 20.
std::int32_t FirstScene(const GiftState& s) {
    if (SurpriseGift_IsNewTrainer() != 0) {
        return s.giftToday != 0 ? 23 : 28;
    }
    if (s.giftToday == 0) {
        return 28;
    }
    if (s.hour >= 4 && s.hour <= 9) {
        return 18;
    }
    return s.hour >= 10 && s.hour <= 17 ? 19 : 20;
}

// Sizes a window around a fixed centre. The 48 is added after scaling, so the window never gets
// smaller than that: a width of 297 at one third gives 99 + 48 = 147, and around 215 its left edge
// is 142.
void Grow(GiftRect& r, float f, std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy) {
    r.w = static_cast<std::int16_t>(std::lround(static_cast<float>(w) * f) + 48);
    r.h = static_cast<std::int16_t>(std::lround(static_cast<float>(h) * f) + 48);
    r.x = static_cast<std::int16_t>(cx - r.w / 2);
    r.y = static_cast<std::int16_t>(cy - r.h / 2);
}

// Step 2 of the delivery: the cartridge check after a failed write, then the write.
void Deliver(GiftState& s) {
    const std::int32_t port = CardPort();
    // s.check holds the stage: 0 writes now, 1 waits after a failure, 2 lets a few frames pass
    // before the next write. confirmCountdown serves both waits, counting up in stage 1 and down
    // in stage 2, so it is set afresh whenever the stage changes.
    if (s.check == 1) {
        switch (SurpriseGift_Cartlink()->stepCheckSame(port)) {
        case 1:
            s.messageBoxMode = 1;
            break;
        case 2:
            s.check = 2;
            s.confirmCountdown = 3;
            s.messageBoxMode = 0;
            break;
        case 3:
            s.messageBoxMode = 3;
            break;
        default:
            // Nothing has happened since the failure (the cartridge has not left): a write the
            // disk refused is tried again after a pause, since a cartridge behind a file is never
            // pulled out and put back.
            if (s.messageBoxMode == 2 && ++s.confirmCountdown >= kRetryFrames) {
                s.check = 0;
                s.confirmCountdown = 0;
            }
            break;
        }
    }
    if (s.check == 1) {
        return;
    }
    if (s.check == 2) {
        // From 3, this frame leaves 2 and the next leaves 1, both returning; the third reaches 0
        // and goes on to the write.
        if (s.confirmCountdown > 0 && --s.confirmCountdown > 0) {
            return;
        }
        s.check = 0;
    }
    if (SurpriseGift_Deliver(s.day, s.giftToday, s.declined, s.deliver) != 0) {
        s.messageBoxMode = GIFT_MESSAGE_BOX_HIDDEN;
        s.deliveryStep = 0;
        PlayMusic(s, kMusicGift);
        // This is the cartridge's gift. The console's gift takes over the same slot when
        // SurpriseGift_OutcomeScene runs, after scene 8 or 9.
        Message_SetArgString(kHintSlot, SurpriseGift_GiftName(gGiftCartridgeGift));
        SurpriseGift_SetScene(gGiftCartridgeGift >= GIFT_DECORATION_BASE ? 8 : 9);
        return;
    }
    // From here on attempts are retries: SurpriseGift_Deliver must not choose gifts again, or the
    // cartridge and the save could end up with different ones.
    s.deliver = 0;
    s.check = 1;
    s.confirmCountdown = 0;
    Sound_PlayCue(5);
    s.messageBoxMode = 2;
    // Asked at once so that the message box already shows the right state on the frame of the
    // failure; any result other than 1 or 3 keeps mode 2.
    switch (SurpriseGift_Cartlink()->stepCheckSame(port)) {
    case 3:
        s.messageBoxMode = 3;
        break;
    case 1:
        s.messageBoxMode = 1;
        break;
    default:
        break;
    }
}

void Talk(GiftState& s) {
    // Read before the text advances. On the frame that completes the text the method returns, so a
    // press of A that hurries the text along does not also skip to the next scene.
    const bool wasComplete = s.typewriter.complete != 0;
    SurpriseGift_AdvanceText(&s.typewriter);
    if (!wasComplete) {
        return;
    }
    const std::uint16_t pressed = Pressed();
    // Scene 58 needs no button: once its text is complete, the delivery starts by itself.
    if (gGiftScene == 58) {
        s.deliveryStep = 1;
        s.eyeState = 2;
        s.expressionShown = 1;
        s.expressionImage = static_cast<std::uint8_t>(SurpriseGift_CurrentScene()->expression);
        s.eyeCountdown = static_cast<std::uint8_t>(LabLib_Random(static_cast<std::uint32_t>(AtRate(4))) + 1);
    } else if (gGiftScene == 6 && (pressed & kB) != 0) {
        Sound_PlayCue(3);
        SurpriseGift_SetScene(7);
        // Scene 7 leads to the end of the talk, and SurpriseGift_Main then notes the visit as
        // declined.
        s.declined = 1;
    } else if ((pressed & kA) != 0) {
        Sound_PlayCue(gGiftScene == 6 ? 344 : 2);
        const std::int32_t next = SurpriseGift_NextScene(gGiftScene);
        if (next < 0) {
            s.finished = 1;
        } else {
            SurpriseGift_SetScene(next);
        }
    }
}

} // namespace

GiftData gGiftData;
// Allocated by SurpriseGift_Setup and freed by SurpriseGift_Main. Most functions here use it
// unchecked, so they may be called only between the two.
GiftState* gGift;
int32_t gGiftScene;

extern "C" {

const FragmentRegistryEntry gSurpriseGiftFragment = {0, SURPRISE_GIFT_CONSOLE_BASE, SurpriseGift_Main,
                                                     SURPRISE_GIFT_NAME, 0};

// Runs the whole visit and returns 0 however it ends. The early exits come before
// SurpriseGift_Setup, so they have just the heap tag to undo; every return after the push must pop
// it.
uint32_t SurpriseGift_Main(uint32_t port, void* /*arg*/) {
    const auto p = static_cast<std::int32_t>(port);
    Heap_PushTag(kTag);
    // The visit log says whether today's gift was taken: read before the screen takes the room, so
    // that no gift is ever handed over, nor a visit noted, without it.
    if (Save_EnsureBankLoaded(3) == 0) {
        std::fputs("[gift] the save could not be read: no gift is handed over\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    GameScreen* screen = Screen_OpenWithBuffers(81920, 1, 0, 2, 0, 3);
    if (screen == nullptr) {
        // Nothing could be shown: the gift is left as when declined, before the cartridge is read.
        std::fputs("[gift] no room for its screen: no gift is handed over\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(7);
    Text_Init(28, 0);
    SurpriseGift_Setup(p);
    Screen_Activate(screen);
    const std::int32_t n = FadeFrames();
    Screen_StartFadeIn(n);
    // The state is not updated during the fades, so the windows start to open only after the
    // picture is in.
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        SurpriseGift_Draw(0);
    }
    Sound_PlayCue(4);
    GiftState& s = *gGift;
    while (s.finished == 0) {
        // The message box speaks for a delivery that waits on the cartridge: the pads rest meanwhile.
        if (s.messageBoxMode == GIFT_MESSAGE_BOX_HIDDEN) {
            Pad_Update();
        }
        SurpriseGift_Update();
        SurpriseGift_Draw(1);
    }
    // The music gets three times the frames of the picture's fade, 18 against 6 at 60 frames per
    // second.
    Sound_StopMusic(3 * n);
    Screen_StartFadeOut(n);
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        SurpriseGift_Draw(2);
    }
    Screen_Close();
    // A declined gift is noted once the screen is closed, and only if today had no visit yet.
    // Otherwise the cartridge's identity is stored, but only after a completed delivery.
    if (s.giftToday != 0 && s.declined != 0) {
        SurpriseGift_Deliver(s.day, 1, 1, s.deliver);
    } else if (gGiftDelivered != 0) {
        SurpriseGift_Cartlink()->storeIdentity(p);
    }
    // s refers to this same memory, so its last use has to come before this line.
    Pool_FreeSystem(gGift);
    gGift = nullptr;
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Cartlink_ReleasePort(p);
    Heap_PopTag(kTag);
    return 0;
}

// The order matters: the port is loaded before the card is read from it, the card is filled before
// the logs are compared with it, and the logs are loaded before giftToday and the visit pattern
// are worked out.
void SurpriseGift_Setup(int32_t port) {
    Cartlink_RequirePort(port);
    Cartlink_LoadMainData(port);
    Cartlink_LoadExtraBlock(port);
    Save_EnsureBankLoaded(3);
    auto* s = static_cast<GiftState*>(Pool_AllocSystem(sizeof(GiftState)));
    std::memset(s, 0, sizeof *s);
    gGift = s;

    LabCartridgeCard& card = gLabCartridgeCard;
    card.port = static_cast<std::int8_t>(port);
    card.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(port));
    card.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(port));
    std::memset(card.trainerName, 0, sizeof card.trainerName);
    char name[32] = {};
    Cartlink_GetTrainerName(port, name);
    // One byte less than the field is copied, so the zero from the clearing above stays as the end
    // of the name.
    std::memcpy(card.trainerName, name, sizeof card.trainerName - 1);

    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    gLabImages.frameTile = Image_Get(16, 1);
    gLabImages.windowBackground = Image_Get(17, 0);
    for (const std::int32_t group : {61, 8, 60, 39}) {
        Message_LoadGroup(group);
    }
    s->dayPicture = Handle_Register(Assets_GetEntry8(24));
    s->nightPicture = Handle_Register(Assets_GetEntry8(45));

    std::uint16_t day = 0;
    std::uint8_t hour = 0, minute = 0, second = 0;
    // 0 means the clock was read. Otherwise the visit runs as day 1 at 1:00, with the weekday that
    // day % 7 would give.
    if (Cartlink_GetClockTime(port, &day, &hour, &minute, &second, 1) == 0) {
        s->day = static_cast<std::int16_t>(day);
        s->weekday = static_cast<std::uint8_t>(day % 7);
    } else {
        s->day = 1;
        s->weekday = 1;
        hour = 1;
        minute = 0;
        second = 0;
    }
    s->hour = hour;
    s->minute = minute;
    s->second = second;
    s->lastRetrace = Sched_GetRetraceCount();
    s->retraces = 0;

    s->opening = 3;
    const std::int32_t low = AtRate(12);
    // The first wait is drawn between two lengths given at 60 frames per second: there it is 12
    // plus a draw over 69 values, so that the eyes do not move at a fixed beat.
    s->eyeCountdown =
        static_cast<std::uint8_t>(LabLib_Random(static_cast<std::uint32_t>(AtRate(80) - low + 1)) + low);
    s->mouthState = 2;
    s->mouthCountdown = static_cast<std::uint8_t>(LabLib_Random(2) + 1);
    s->sceneEntry = 0;
    gGiftScene = 0;

    Message_SetArgString(21, card.trainerName);
    Message_SetArgString(kHintSlot, SurpriseGift_GiftName(GIFT_FALLBACK_ITEM));
    s->voicesActive = 1;
    s->music = kMusicTalk;
    // -1 means the return from the gift music has not been armed yet; SurpriseGift_TickClock arms
    // it only from this value.
    s->musicCountdown = -1;

    SurpriseGift_LoadLogs();
    SurpriseGift_ResetDaily(port, static_cast<std::uint16_t>(s->day));
    // Fixed at entry, before this visit is noted, so the whole conversation and the final
    // bookkeeping go by the same answer.
    s->giftToday = SurpriseGift_IsFirstVisitToday(s->day);
    s->deliver = 1;
    s->messageBoxMode = GIFT_MESSAGE_BOX_HIDDEN;

    gGiftPlayerFlag = Save_IsPlayerEntryFlagSet(0);
    gGiftDelivered = 0;
    gGiftCartridgeGift = GIFT_FALLBACK_ITEM;
    gGiftConsoleGift = GIFT_FALLBACK_ITEM;
    gGiftVisitPattern = SurpriseGift_ClassifyVisits(s->day);
    LabLib_InitWidgets();
}

void SurpriseGift_Update(void) {
    GiftState& s = *gGift;
    if (s.opening > 0) {
        // The opening takes three calls: 3 to 2 draws the windows at one third, 2 to 1 at two
        // thirds, and the third sets the full size and the first scene. The full sizes equal what
        // Grow gives at a factor of 1, for example 297 + 48 = 345, so there is no jump.
        if (--s.opening > 0) {
            const float f = static_cast<float>(3 - s.opening) / 3.0f;
            Grow(s.upper, f, 297, 3, 215, 60);
            Grow(s.lower, f, 427, 88, 319, 381);
        } else {
            s.upper = {43, 35, 345, 51};
            s.lower = {82, 313, 475, 136};
            SurpriseGift_SetScene(FirstScene(s));
        }
        return;
    }
    if (s.deliveryStep == 1) {
        // One update passes without work, so the main loop draws the finished text of scene 58 and
        // the new expression before the delivery begins.
        s.deliveryStep = 2;
    } else if (s.deliveryStep == 2) {
        Deliver(s);
    } else {
        Talk(s);
    }
    // Copied after the step, so the draw that follows shows a failure or a recovery of this same
    // frame.
    gLabMessageBox.mode = s.messageBoxMode;
    gLabMessageBox.number = static_cast<std::uint8_t>(CardPort());
}

// Falls back to the first entry without a state or with an index out of range, so the result can
// be used without a test.
const GiftSceneEntry* SurpriseGift_CurrentScene(void) {
    const std::int32_t i = gGift != nullptr ? gGift->sceneEntry : 0;
    return &gGiftData.scenes[i >= 0 && i < GIFT_SCENE_ENTRIES ? i : 0];
}

// Makes a scene current: finds its entry, adapts the face to its pose, expands the text and
// restarts the typewriter. An id the table lacks uses the first entry's pose and expression, while
// the text and sound still go by the id asked for.
void SurpriseGift_SetScene(int32_t scene) {
    GiftState& s = *gGift;
    gGiftScene = scene;
    s.promptFrame = 0;
    s.mouthState = 1;
    s.mouthDirection = -1;
    s.sceneEntry = 0;
    for (std::int32_t i = 0; i < GIFT_SCENE_ENTRIES && gGiftData.scenes[i].id != -1; ++i) {
        if (gGiftData.scenes[i].id == scene) {
            s.sceneEntry = i;
            break;
        }
    }
    const GiftSceneEntry& e = *SurpriseGift_CurrentScene();
    if (e.expression == 0) {
        s.expressionImage = 0;
    } else if (e.expression == 1) {
        s.expressionImage = e.pose == 1 || e.pose == 4 ? 0 : 1;
    }
    s.expressionShown = 0;
    // Eye states 3 and 4 belong to poses 3 and 4. A scene with another pose leaves them, 3 going
    // to 0 and 4 to 2, and a scene with pose 4 takes state 2 back to 0. The test further down
    // relies on the state settled here.
    if (e.pose != 3 && s.eyeState == 3) {
        s.eyeState = 0;
    } else if (e.pose != 4 && s.eyeState == 4) {
        s.eyeState = 2;
    } else if (e.pose == 4 && s.eyeState == 2) {
        s.eyeState = 0;
    }
    if (s.eyeState == 2 || s.eyeState == 4) {
        s.expressionShown = 1;
        s.expressionImage = static_cast<std::uint8_t>(e.expression);
    }
    if (e.pose == 1 || e.pose == 3 || e.pose == 4) {
        s.eyeCountdown = 2;
    }
    if (scene == 55) {
        // Weekday names are messages 11 to 17: day 9 gives 9 % 7 + 11 = 13. The argument has to be
        // set before the text is expanded below.
        const char* weekday = Message_Get(kScenes, s.day % 7 + 11);
        Message_SetArgString(79, weekday != nullptr ? weekday : "");
    }
    s.text[0] = '\0';
    Message_Expand(s.text, GIFT_TEXT_BYTES, kScenes, scene);
    GiftTypewriter& t = s.typewriter;
    t.text = Handle_Register(s.text);
    t.shown[0] = '\0';
    t.position = 0;
    t.length = static_cast<std::int16_t>(std::strlen(s.text));
    t.perFrame = 3;
    t.complete = 0;
    t.voice = e.mouthMode == 2 ? 1 : 0;
    Sound_PlayEffectByKind(340, scene, 0);
}

// Shows the next piece of the text and returns 1 on the one frame that completes it, 0 on the
// others. At three characters a frame, a text of seven shows 3, 6 and then 7, and is complete on
// the third call.
int32_t SurpriseGift_AdvanceText(GiftTypewriter* t) {
    if (t->complete != 0) {
        return 0;
    }
    if ((Pressed() & kA) != 0) {
        // The faster pace holds for the rest of this text; SurpriseGift_SetScene sets it back to
        // 3.
        t->perFrame = 6;
    }
    const auto* text = static_cast<const char*>(Handle_Get(t->text));
    const auto atEnd = [t, text] {
        return text == nullptr || t->position >= t->length || text[t->position] == '\0';
    };
    const auto copy = [t, text] {
        t->shown[t->position] = text[t->position];
        ++t->position;
    };
    for (std::int32_t k = 0; k < t->perFrame && !atEnd(); ++k) {
        const auto c = static_cast<std::uint8_t>(text[t->position]);
        copy();
        // Outside English a byte with the high bit set starts a two-byte character. Its second
        // byte is copied in the same step, so a frame does not end on half a character.
        if ((c & 0x80) != 0 && Lang_IsEnglish() == 0 && !atEnd()) {
            copy();
        } else if (c == '<') {
            // A tag shows as one character, its closing bracket included.
            while (!atEnd() && text[t->position - 1] != '>') {
                copy();
            }
        }
    }
    const std::int32_t end = std::min<std::int32_t>(t->position, GIFT_TEXT_BYTES - 1);
    t->shown[end] = '\0';
    const std::int32_t cue = t->voice != 0 ? 295 : 342;
    if (!atEnd()) {
        Sound_PlayCue(cue);
        return 0;
    }
    if (t->voice == 0) {
        Sound_PlayCue(343);
    }
    t->complete = 1;
    Sound_PlayCue(cue);
    return 1;
}

// Gives the scene that follows, or -1 to end the talk. It may also change the music, draw at
// random and set message arguments, so it is to be called once per step and not to peek ahead.
int32_t SurpriseGift_NextScene(int32_t scene) {
    GiftState& s = *gGift;
    switch (scene) {
    case 2:
    case 3:
        if (Cartlink_GetGiftPartnerCount(CardPort()) >= GIFT_CHOICE_GIFTS_A_DAY) {
            return 4;
        }
        // A player who declined today has a visit but no delivery on record, so this leads to 6
        // and the offer is made again.
        return SurpriseGift_VisitedOnDay(s.day) != 0 ? 5 : 6;
    case 4:
    case 29:
    case 47:
    case 48:
    case 50:
    case 51:
    case 52:
        return 10;
    case 5:
        return 29;
    case 6:
        return 58;
    case 7:
    case 10:
        return -1;
    case 8:
    case 9: {
        if (s.music != kMusicTalk) {
            PlayMusic(s, kMusicTalk);
            // 0 rather than -1: the music has been changed here already, and
            // SurpriseGift_TickClock must not arm its own return.
            s.musicCountdown = 0;
        }
        // The scene taken when SurpriseGift_OutcomeScene finds nothing to say about the gift.
        std::int32_t out = 2;
        SurpriseGift_OutcomeScene(&out);
        return out;
    }
    case 18:
    case 19:
    case 20: {
        static constexpr std::int32_t kByPattern[7] = {55, 56, 57, 26, 22, 21, 27};
        return gGiftVisitPattern >= 0 && gGiftVisitPattern < 7 ? kByPattern[gGiftVisitPattern] : 2;
    }
    case 23:
        if (Cartlink_TestSaveBit(CardPort(), 712) != 0) {
            return 46;
        }
        return SurpriseGift_CountCartridgeDecorations() > 9 ? 24 : 2;
    case 24:
    case 46:
        return SurpriseGift_CountReceivedDecorations() > 10 ? 2 : 25;
    case 28:
        return 3;
    default:
        break;
    }
    if (scene >= 30 && scene <= 45) {
        // After the outcome, pattern 4 can bring an extra scene: one draw in four gives 47 when
        // the player's flag is set, one in two gives 48 when it is not. Otherwise
        // SurpriseGift_ChooseReply decides.
        if (gGiftVisitPattern == 4) {
            if (gGiftPlayerFlag != 0 ? LabLib_Random(4) == 0 : LabLib_Random(2) == 0) {
                return gGiftPlayerFlag != 0 ? 47 : 48;
            }
        }
        std::int32_t out = 10;
        SurpriseGift_ChooseReply(&out);
        return out;
    }
    return 2;
}

void SurpriseGift_TickClock(int32_t mode) {
    GiftState& s = *gGift;
    const std::uint32_t now = Sched_GetRetraceCount();
    // The unsigned difference stays right when the retrace counter wraps around. What is left
    // below one second is carried to the next call, so no time is lost.
    s.retraces = static_cast<std::uint16_t>(s.retraces + (now - s.lastRetrace));
    s.lastRetrace = now;
    const std::int32_t voices = static_cast<std::int32_t>(Sound_GetActiveVoiceCount());
    const std::int32_t fps = Video_GetFramesPerSecond();
    // Catches the moment the gift music falls silent: voices were active at the last call and none
    // are now. Two thirds of a second later, 40 calls at 60 frames per second, the talk music
    // starts; the countdown then rests at 0, so this happens once.
    if (s.music == kMusicGift && s.voicesActive != 0 && voices == 0 && s.musicCountdown == -1) {
        s.musicCountdown = static_cast<std::int16_t>(fps * 2 / 3);
    } else if (s.musicCountdown > 0) {
        if (s.musicCountdown == 1) {
            PlayMusic(s, kMusicTalk);
        }
        --s.musicCountdown;
    }
    // The test for a rate above 0 also protects the loop below, which would not end if it
    // subtracted 0.
    if (fps > 0 && s.retraces >= fps) {
        if (mode == 1 && !(s.music == kMusicGift && s.voicesActive != 0)) {
            Sound_PlayCue(341);
        }
        // Makes up for several seconds at once: 150 retraces at 60 per second advance the clock by
        // 2 and leave 30, with a single tick sounded. Midnight moves the weekday but not s.day, so
        // the logs keep the day the visit began.
        while (s.retraces >= fps) {
            s.retraces = static_cast<std::uint16_t>(s.retraces - fps);
            if (++s.second < 60) {
                continue;
            }
            s.second = 0;
            if (++s.minute < 60) {
                continue;
            }
            s.minute = 0;
            if (++s.hour < 24) {
                continue;
            }
            s.hour = 0;
            s.weekday = static_cast<std::uint8_t>((s.weekday + 1) % 7);
        }
    }
    // Kept for the next call, which compares it with the new count to notice the music's end.
    s.voicesActive = voices;
}

void SurpriseGift_ResetForTests(void) {
    SurpriseGift_SetCartlinkForTests(nullptr);
    gGift = nullptr;
    gGiftData = GiftData{};
    gGiftScene = 0;
    gGiftCartridgeGift = GIFT_FALLBACK_ITEM;
    gGiftConsoleGift = GIFT_FALLBACK_ITEM;
    gGiftPlayerFlag = 0;
    gGiftVisitPattern = 0;
    gGiftDelivered = 0;
    gGiftNewForSave = 0;
    std::memset(gGiftTrainerLog, 0, sizeof gGiftTrainerLog);
    std::memset(gGiftVisitLog, 0, sizeof gGiftVisitLog);
    gGiftTrainerLogCount = 0;
    gGiftVisitLogCount = 0;
    std::memset(gGiftReceived, 0, sizeof gGiftReceived);
}

} // extern "C"
