// The cup ceremony: its set-up, the save update, the states from the monsters to the settled
// trophy, the monster and trophy cameras, the trophy's spin and fall, and the frames.

#include "game/fragments/sequence/SeqCeremony.h"

#include "../../graphics/ModelViewing.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/AssetArchive.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Ordered as SeqCeremony_RowOf numbers them: mode 0, mode 3, then four levels of mode 1 at 2 to 5
// and four levels of mode 2 at 6 to 9.
SeqCeremonyRow gSeqCeremonyRows[SEQ_CEREMONY_ROWS];
int16_t gSeqCeremonyRowIndex;
// One row for each monster and one more, so that the clamped index in
// SeqCeremony_StepMonsterCamera stays in the array even when count has reached
// SEQ_CEREMONY_MONSTERS.
SeqMonsterCamera gSeqMonsterCameras[SEQ_CEREMONY_MONSTERS + 1];
float gSeqTrophyViewTarget[3];
double gSeqCameraFollowFloor;
SeqCeremony gSeqCeremony;

} // extern "C"

namespace {

constexpr std::int32_t kStageAsset = 16;
constexpr std::int32_t kImageGroups[] = {67, 147};
constexpr std::int32_t kMessageGroup = 51;
constexpr std::int32_t kVeloTag = GAME_TAG('V', 'E', 'L', 'O');
constexpr std::int32_t kSaveBank = 3;
constexpr std::int32_t kMusic = 70;
constexpr std::uint16_t kBlack = 1;
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kLeaveMask = 0xD000;
constexpr std::int32_t kClosingFrames = 32;
// Angles are 16-bit with 0x10000 for a full turn, so this is three quarters of a turn; as a signed
// rotation it is stored as -16384.
constexpr std::uint16_t kMonsterYaw = 0xC000;
constexpr std::int32_t kLastMonster = SEQ_CEREMONY_MONSTERS - 1;

const SeqCeremonyRow& Row() {
    return *SeqCeremony_Row();
}

// The placement keeps raw 32-bit words; the copy reads the bits of word i as a float without
// breaking the aliasing rules.
float Word(const SeqCeremony* c, std::int32_t i) {
    float f;
    std::memcpy(&f, &c->placement[i], sizeof f);
    return f;
}

// A stage without a camera leaves this without effect, so the view's fields can still be stepped
// every frame.
void ApplyCamera(SeqCeremony* c) {
    if (c->camera == nullptr)
        return;
    SceneCamera_SetPerspective(c->camera, c->fov, 20.0f, 6400.0f);
    SceneCamera_SetLookAt(c->camera, 0, c->eye.x, c->eye.y, c->eye.z, c->target.x, c->target.y, c->target.z);
}

// Each species has 48 bytes, twelve big-endian words: species 25 starts 1200 bytes into the table.
// Word 1 scales the camera distances, word 2 lifts the monster, and words 4 to 6 give the look-at
// offset.
void ReadPlacement(SeqCeremony* c, std::int32_t species) {
    std::uint8_t raw[48] = {};
    const std::uint32_t start = SEQ_PLACEMENT_ROM + static_cast<std::uint32_t>(species) * 48u;
    Dma_ReadRom(raw, start, start + 48, 0);
    for (std::int32_t i = 0; i < 12; ++i)
        c->placement[i] = Seq_Be32(raw, static_cast<std::uint32_t>(4 * i));
    c->distanceScale = Word(c, 1);
}

// Swaps the single monster object over to member n. The old model is detached before the loader is
// asked for the next one, and the wait must end before the model root is fetched. The placement is
// read here too, so this has to run before SeqCeremony_SetUpMonsterCamera, which uses its words
// and distanceScale.
void LoadMonster(SeqCeremony* c, std::int32_t n) {
    const MonRecord* record = &c->record->members[n];
    const std::int32_t species = Mon_GetIconSpecies(record);
    c->species = static_cast<std::int16_t>(species);
    Obj_DetachModel(&c->monster);
    ModelLoader_Request(c->loader, species, Species_ComputeHue(record), Game::HueIsShiny(record));
    ModelLoader_Wait(c->loader);
    Obj_AttachModel(&c->monster, static_cast<std::uint16_t>(species), static_cast<std::int16_t>(species),
                    ModelLoader_GetModelRoot(c->loader));
    // Byte 22 of the record is taken by its offset, so a change to the layout of MonRecord would
    // change the pattern passed here.
    Obj_SetSpeciesPattern(&c->monster, species, reinterpret_cast<const std::uint8_t*>(record)[22]);
    Obj_LoadAnimation(c->loader, &c->monster, 0);
    c->monster.rotation = {0, static_cast<std::int16_t>(kMonsterYaw), 0};
    // Back to zero first: the same object serves all the monsters, and the lift added below would
    // otherwise pile up from one to the next.
    c->monster.position = {0.0f, 0.0f, 0.0f};
    ReadPlacement(c, species);
    c->monster.position.y += Word(c, 2);
}

void ResetTitle() {
    gSeqNameTitle.phase = 0;
    gSeqNameTitle.offset1 = 0.0f;
    gSeqNameTitle.offset2 = 0.0f;
}

// Sets the fixed view for the trophy. From here on only the target's height moves, in
// SeqCeremony_FollowTrophy; the eye stays 800 units away from the first target.
void TrophyView(SeqCeremony* c) {
    c->target = {gSeqTrophyViewTarget[0], gSeqTrophyViewTarget[1], gSeqTrophyViewTarget[2]};
    c->fov = c->targetFov = 30.0f;
    c->trophyPitch = 0;
    c->trophyYaw = kMonsterYaw;
    Vec3f_AddPolar(&c->target, &c->eye, c->trophyPitch, c->trophyYaw, 800.0f);
    ApplyCamera(c);
}

void SetUp(SeqCeremony* c, const CreditsRecord* record, AssetArchive* archive) {
    const CreditsRecord* keep = record;
    *c = SeqCeremony{};
    // Set after the wipe above, which clears it. The members, mode and room are read through this
    // pointer later, so the record must stay valid until the ceremony and its save are over.
    c->record = keep;
    // The row has to be chosen before Row() gives the trophy's model and start height. A record
    // without a row (-1) leaves the index as it was.
    if (const std::int32_t row = SeqCeremony_RowOf(record); row >= 0)
        gSeqCeremonyRowIndex = static_cast<std::int16_t>(row);
    ModelBank_Load(static_cast<std::int32_t>(Row().trophyModel));
    SceneNode* trophyModel = nullptr;
    // Without an arena the trophy's model stays null and the set-up goes on.
    if (Arena* arena = Seq_FreeHeapArena()) {
        trophyModel = Model_Create(arena, static_cast<std::int32_t>(Row().trophyModel));
        // Gives back what the model did not use, so that the stage's arena below finds room in the
        // same heap.
        Arena_ShrinkToFit(arena);
    }
    Heap_PushTag(kVeloTag);
    const auto entry = static_cast<std::uint16_t>(record->category);
    const auto* blob = archive != nullptr
                           ? static_cast<const std::uint8_t*>(AssetArchive_LoadEntry(archive, entry))
                           : nullptr;
    if (Arena* arena = Seq_FreeHeapArena()) {
        SeqStage_Setup(entry, arena, blob);
        Arena_ShrinkToFit(arena);
    }
    Scene_InitRoots();
    Obj_InitInScene(&c->trophy);
    Obj_AttachModel(&c->trophy, 0xFFFF, -1, trophyModel);
    c->trophy.position = {0.0f, Row().trophyStart, 0.0f};
    c->trophy.rotation = {0, static_cast<std::int16_t>(0x8000), 0};
    // Hidden until SEQ_CEREMONY_TROPHY, which sets this flag and clears the monster's in the same
    // step.
    c->trophy.node.flags = static_cast<std::uint8_t>(c->trophy.node.flags & ~SCENE_NODE_ACTIVE);
    c->species = -1;
    ResetTitle();
    Model_InitSystem();
    Obj_InitInScene(&c->monster);
    c->loader = ModelLoader_Create(5);
    LoadMonster(c, 0);
    SeqBanners_Reset();
    c->camera = Seq_FindCamera(c->stageRoot);
    c->fov = 45.0f;
    ApplyCamera(c);
    // Comes last because it needs the camera found above and the position and placement that
    // LoadMonster has filled in; it also replaces the 45-degree view with that of the first row.
    SeqCeremony_SetUpMonsterCamera(c, 0);
}

// The win into the save, or the player hears it is not there.
void SaveTheWin(SeqCeremony* c) {
    // Any result but 1 leaves the save untouched and only prints a line; the ceremony itself is
    // not affected.
    if (Save_LoadBankToRecord(kSaveBank, "This win", nullptr) == 1) {
        SeqCeremony_UpdateSave(c);
        return;
    }
    std::fputs("[sequence] no room to read the save: this win is not saved\n", stderr);
}

// A frame for the closing fade. The main loop in SeqCeremony_Run has the same order written out,
// since it must look at the pad and the state between the step and the drawing.
void Frame(SeqCeremony* c) {
    Pad_Update();
    SeqCeremony_Step(c);
    SeqStage_DrawFrame();
}

} // namespace

extern "C" {

// An index out of range gives row 0, so callers can use the result without a null check.
const SeqCeremonyRow* SeqCeremony_Row(void) {
    const std::int32_t i = gSeqCeremonyRowIndex;
    return &gSeqCeremonyRows[i >= 0 && i < SEQ_CEREMONY_ROWS ? i : 0];
}

// Room 3 gives row 4 in mode 1 and row 8 in mode 2. In those two modes a room outside 1 to 4 gives
// -1, as does an unknown mode in any room; modes 0 and 3 ignore the room.
int32_t SeqCeremony_RowOf(const CreditsRecord* record) {
    const std::int32_t level = record->room;
    switch (record->mode) {
    case 0:
        return 0;
    case 3:
        return 1;
    case 1:
        return level >= 1 && level <= 4 ? level + 1 : -1;
    case 2:
        return level >= 1 && level <= 4 ? level + 5 : -1;
    default:
        return -1;
    }
}

// Works on a copy of the player's entry: read it, mark the win, put it back, seal the record,
// write the banks. The bank must already be loaded, which both callers see to. Wins are OR-ed in,
// so winning the same cup again changes none of the earlier marks.
void SeqCeremony_UpdateSave(SeqCeremony* c) {
    const CreditsRecord* r = c->record;
    const std::int32_t side = r->flag0 != 0 ? 1 : 0;
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
    Save_GetPlayerEntry(entry, side);
    const std::int32_t level = r->room;
    const bool levelled = level >= 1 && level <= 4;
    switch (r->mode) {
    case 0:
        entry[6] |= 0x0F;
        break;
    case 1:
        // One bit for each level: room 3 sets 1 << 2, which is 0x04. A room outside 1 to 4 would
        // shift by a wrong amount, so it marks nothing.
        if (levelled)
            entry[7] = static_cast<std::uint8_t>(entry[7] | 1 << (level - 1));
        break;
    case 2:
        if (levelled) {
            entry[8] = static_cast<std::uint8_t>(entry[8] | 1 << (level - 1));
            // Taken before the byte is cleared on the next line; the other way round it would
            // always be 0. Level 2 uses entry[17].
            c->number = entry[16 + level - 1];
            entry[16 + level - 1] = 0;
        }
        break;
    case 3:
        entry[9] |= 0x0F;
        break;
    default:
        break;
    }
    Save_SetPlayerEntry(entry, side);
    // The seal has to follow the change to the entry and come before the write, so that the banks
    // get the finished record.
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
    // The save layer reports a failed write itself; the ceremony goes on either way.
    Save_WriteAllBanks();
}

// Puts the camera at the start of row n's move. With words 4, 5 and 6 as 1, 2 and 3, the look-at
// point is x - 3, height 2 and z + 1: word 5 is the height itself and is not added to the
// monster's y. The row's yaw is counted from the monster's own, so a startYaw of 0x1000 gives
// 0xB000.
void SeqCeremony_SetUpMonsterCamera(SeqCeremony* c, int32_t n) {
    const SeqMonsterCamera& row = gSeqMonsterCameras[n];
    // The look-at offset turned by the monster's yaw 0xC000.
    c->lookAt = {c->monster.position.x - Word(c, 6), Word(c, 5), c->monster.position.z + Word(c, 4)};
    c->target = c->lookAt;
    Vec3f_AddPolar(&c->lookAt, &c->eye, static_cast<std::uint16_t>(row.startPitch),
                   static_cast<std::uint16_t>(kMonsterYaw - row.startYaw),
                   row.startDistance * c->distanceScale);
    c->fov = c->targetFov = row.fov;
    // The zoom starts at 0 for each monster, so that the camera sets off gently instead of jumping
    // towards its end position.
    c->zoom = 0.0f;
    ApplyCamera(c);
}

// Moves the eye straight towards the row's end position by a share of what is left, zoom * 0.7.
// With a zoom of 0.1 and 100 units to go, it moves 7. As the zoom grows towards its target and the
// distance shrinks, the move starts and ends softly.
void SeqCeremony_StepMonsterCamera(SeqCeremony* c) {
    const SeqMonsterCamera& row = gSeqMonsterCameras[std::min<std::int32_t>(c->count, SEQ_CEREMONY_MONSTERS)];
    const auto pitch = static_cast<std::uint16_t>(row.endPitch);
    const auto yaw = static_cast<std::uint16_t>(kMonsterYaw - row.endYaw);
    const float distance = row.endDistance * c->distanceScale;
    c->fov += (c->targetFov - c->fov) * 0.02f;
    if (c->fov > -0.001f && c->fov < 0.001f)
        c->fov = 0.0f;
    c->zoom = Math_StepFloat(c->zoom, row.zoomTarget, row.zoomStep, row.zoomStep);
    Vec3f desired;
    Vec3f_AddPolar(&c->lookAt, &desired, pitch, yaw, distance);
    float d = 0.0f;
    std::int16_t p = 0, y = 0;
    Vec3f_GetDistAndAngles(&c->eye, &desired, &d, &p, &y);
    const float y0 = c->eye.y;
    // The start point is copied because the result is written to the eye itself.
    const Vec3f from = c->eye;
    Vec3f_AddPolar(&from, &c->eye, static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(y),
                   c->zoom * d * 0.7f);
    // Keeps the eye from sinking into the floor. At 7 or below, the height is worked out again
    // from the one before the move, closing on 6 without passing it: 10 gives 0.85 * 4 + 6 = 9.4,
    // and 6 or less gives 6.
    if (c->eye.y <= 7.0f)
        c->eye.y = 0.85f * std::max(y0 - 6.0f, 0.0f) + 6.0f;
    ApplyCamera(c);
}

// Spins the trophy at full speed until four passes are counted, then slows it to rest at 0x7FFF
// while it falls. Spin and fall run independently; only the height decides when the state moves
// on.
void SeqCeremony_StepTrophy(SeqCeremony* c) {
    std::int16_t& yaw = c->trophy.rotation.y;
    if (c->turns <= 3) {
        // The window from -32768 to -30222 is 2547 values wide and the step is 2548, so each turn
        // is counted just once. The start yaw of 0x8000 lies in it, so the very first step counts
        // as well.
        if (yaw <= -30222)
            ++c->turns;
        yaw = static_cast<std::int16_t>(yaw - 2548);
    } else {
        // Far from the rest the step is a steady 2002; nearer, it is a quarter of the way left. A
        // yaw of -28000 has 4769 to go, so it moves 1192.
        const std::int32_t s = yaw < -27292 ? static_cast<std::uint16_t>(yaw - 0x7FFF) >> 2 : 2002;
        if (s == 0) {
            // The eased steps reach 0 three units short of the rest; the trophy rests there instead.
            yaw = 0x7FFF;
        } else {
            yaw = static_cast<std::int16_t>(yaw - s);
            // Also holds the trophy at rest: 0x7FFF takes the 2002 step to 30765, which is just
            // the limit, and is put back to 0x7FFF. The last counted pass leaves the yaw at 32766
            // at most, whose step ends at 30764, so the final turn is not cut short.
            if (yaw >= 0x7FFF - s)
                yaw = 0x7FFF;
        }
    }
    float& height = c->trophy.position.y;
    if (height > 10.0f) {
        c->fallSpeed = 7.0f;
    } else {
        // Close to the ground the fall slows by 0.2 a frame, down to 3. From a height of 9 and a
        // speed of 7, the trophy goes to 2.2 at 6.8, then to 0.
        c->fallSpeed = Math_StepFloat(c->fallSpeed, 3.0f, 0.2f, 0.2f);
    }
    height = Math_StepFloat(height, 0.0f, c->fallSpeed, c->fallSpeed);
}

// Closes 45 percent of the gap each frame: a target at 100 with 300 to reach goes to 190. The eye
// does not move, so the camera tilts to follow the trophy down.
void SeqCeremony_FollowTrophy(SeqCeremony* c) {
    float y = c->target.y + (c->trophy.position.y + Row().cameraLift - c->target.y) * 0.45f;
    // Small heights snap to 0, or the target would creep towards it. The upper limit is a double,
    // so the height is widened for the comparison.
    if (y > -0.001f && static_cast<double>(y) < gSeqCameraFollowFloor)
        y = 0.0f;
    if (y > 450.0f)
        y = 450.0f;
    c->target.y = y;
    ApplyCamera(c);
}

// Runs one frame of the ceremony. Each monster goes through SHOW and SWITCH, with FADE_IN leading
// back to SHOW for the next; after the last one SWITCH goes to TROPHY instead. From SLIDE on the
// work is passed to the SeqBanners steps.
void SeqCeremony_Step(SeqCeremony* c) {
    // Read before the switch can change the state, so the sparkles first step on the frame after
    // SeqSparkles_Init. The comparison needs the trophy states to stay after the monster ones in
    // the enum.
    const bool trophyPhase = c->state >= SEQ_CEREMONY_TROPHY;
    switch (c->state) {
    case SEQ_CEREMONY_SHOW: {
        const bool last = c->count == kLastMonster;
        // The test sees the timer before it goes up, so a count from 0 meets 80 on the 81st step.
        // The same frame then has timer 14, which is below 26, and the title does not step.
        if (c->timer++ == (last ? 120 : 80)) {
            c->state = SEQ_CEREMONY_SWITCH;
            c->timer = 14;
            Screen_SetFillColor(last ? kWhite : kBlack);
            Screen_StartFadeOut(12);
        }
        if (c->timer >= (last ? 40 : 26))
            SeqNameTitle_Step();
        SeqCeremony_StepMonsterCamera(c);
        break;
    }
    case SEQ_CEREMONY_SWITCH:
        // Waits out 14 frames, longer than the 12 of the fade, so that the change of model happens
        // behind a covered screen while the camera keeps moving.
        if (c->timer != 0) {
            SeqCeremony_StepMonsterCamera(c);
            --c->timer;
            break;
        }
        // The count goes up here, so everything below sees the next monster's number. The fade-in
        // takes the colour the fade-out used: white after the last monster, black otherwise.
        Screen_SetFillColor(c->count++ == kLastMonster ? kWhite : kBlack);
        if (c->count == SEQ_CEREMONY_MONSTERS) {
            c->state = SEQ_CEREMONY_TROPHY;
            c->timer = 12;
            SeqSparkles_Init(&c->trophy.position);
            TrophyView(c);
        } else {
            ResetTitle();
            LoadMonster(c, c->count);
            SeqCeremony_SetUpMonsterCamera(c, c->count);
            c->timer = 12;
            c->state = SEQ_CEREMONY_FADE_IN;
        }
        Screen_StartFadeIn(12);
        break;
    case SEQ_CEREMONY_FADE_IN:
        if (c->count <= kLastMonster)
            SeqCeremony_StepMonsterCamera(c);
        if (c->timer-- == 0) {
            // The post-decrement has gone past 0, and SHOW counts up from 0.
            c->timer = 0;
            c->state = SEQ_CEREMONY_SHOW;
        }
        break;
    case SEQ_CEREMONY_TROPHY:
        c->monster.node.flags = static_cast<std::uint8_t>(c->monster.node.flags & ~SCENE_NODE_ACTIVE);
        c->trophy.node.flags |= SCENE_NODE_ACTIVE;
        SeqCeremony_StepTrophy(c);
        SeqCeremony_FollowTrophy(c);
        // An exact comparison is enough, because the height is stepped to a target of 0.0f and
        // ends on it.
        if (c->trophy.position.y == 0.0f) {
            c->state = SEQ_CEREMONY_SLIDE;
            Sound_PlayCue(123);
        }
        break;
    case SEQ_CEREMONY_SLIDE:
        SeqBanners_StepSlide(c);
        break;
    case SEQ_CEREMONY_COLOURS:
        SeqBanners_StepColours(c);
        break;
    case SEQ_CEREMONY_SETTLED:
        SeqBanners_StepPulse();
        break;
    default:
        break;
    }
    if (trophyPhase)
        SeqSparkles_Step(&c->trophy.position);
}

void SeqCeremony_SaveWithoutScene(const CreditsRecord* record) {
    // The win is kept though the ceremony cannot be shown.
    SeqCeremony* c = &gSeqCeremony;
    *c = SeqCeremony{};
    c->record = record;
    if (record != nullptr) {
        SaveTheWin(c);
    }
}

// Without a screen the win is still saved. Otherwise the save is updated before the monsters are
// shown or, if it could not be read at the start, after Seq_End.
int32_t SeqCeremony_Run(void* argument) {
    const auto* record = static_cast<const CreditsRecord*>(argument);
    GameScreen* screen = Seq_Begin(SEQ_MODE_CEREMONY);
    if (screen == nullptr) {
        SeqCeremony_SaveWithoutScene(record);
        return 0;
    }
    // Read before the stage and the creatures take the rest of the heap; without room even then,
    // once the ceremony has given it back.
    const bool saveRead = Save_EnsureBankLoaded(kSaveBank) == 1;
    Text_Init(Seq_ModeSetup(SEQ_MODE_CEREMONY)->fonts, 0);
    AssetArchive* archive = AssetArchive_Open(RomAssetTable_GetOffset(kStageAsset), 0, 1, 1);
    Assets_Init(Seq_ModeSetup(SEQ_MODE_CEREMONY)->assetFlags);
    for (const std::int32_t group : kImageGroups)
        Image_LoadGroup(group);
    Message_LoadGroup(kMessageGroup);
    Seq_LoadSharedSegment();
    SeqCeremony* c = &gSeqCeremony;
    SetUp(c, record, archive);
    Screen_Activate(screen);
    Screen_SetFillColor(kBlack);
    Screen_StartFadeIn(16);
    // Must follow SetUp, which wipes the ceremony and then stores the record this update reads.
    if (saveRead) {
        SeqCeremony_UpdateSave(c);
    }
    Sound_PlayMusic(kMusic);
    for (;;) {
        Pad_Update();
        SeqCeremony_Step(c);
        // The press and the state are both taken after the step, so a press counts only if the
        // ceremony is settled in the frame being drawn.
        const std::uint16_t pressed = gPadStates[0].pressed;
        const std::uint16_t state = c->state;
        SeqStage_DrawFrame();
        if (state == SEQ_CEREMONY_SETTLED && (pressed & kLeaveMask) != 0)
            break;
    }
    Screen_StartFadeOut(kClosingFrames);
    Sound_StopMusic(kClosingFrames);
    // The ceremony keeps stepping and drawing for as long as the picture and the music take to
    // fade.
    for (std::int32_t i = 0; i < kClosingFrames; ++i)
        Frame(c);
    Seq_End(SEQ_MODE_CEREMONY);
    if (!saveRead) {
        SaveTheWin(c);
    }
    return 0;
}

} // extern "C"
