// The Mobile Velodra mode's entry with the cartridge choice, the run loop and its per-frame step,
// the set-up and the screen's assets with the resume of a screen left for a battle, and the rule-set
// viewer.

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "MobileInternal.h"

#include "../front_end/FrontEndTrees.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/fragments/rules_viewer/RulesViewer.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The heap tags nest: this one spans the whole mode, and inside it either the choice's tag or the
// run's tag is pushed. The assets tag lies inside the run's, so each level must be popped before
// the one around it.
constexpr std::int32_t kMainTag = GAME_TAG('M', 'S', '_', '1');
constexpr std::int32_t kChoiceTag = GAME_TAG('M', 'S', 'C', 'S');
constexpr std::int32_t kRunTag = GAME_TAG('M', 'S', '_', '2');

// The cartridge choice's request: picture 17, and its flag words the first time and after the top
// menu was left.
constexpr std::uint32_t kChoicePicture = 17;
constexpr std::uint32_t kFirstChoice = 0x6C610404u;
// Differs from the first word in one bit, 0x10000000.
constexpr std::uint32_t kLaterChoice = 0x7C610404u;
// Lies outside ports 0 to 3, so HasCartridge turns it down wherever a port is tested.
constexpr std::int32_t kNoCartridge = 7;

constexpr std::uint16_t kAssetFlags = 351;
constexpr std::int32_t kMessageGroups[] = {63, 15, 41};
constexpr std::int32_t kImageGroups[] = {240, 118, 51, 239, 254, 154, 240};
constexpr std::int32_t kPictureGroup = 64;
// The help node sits this far below its layout's place.
constexpr std::int16_t kHelpDrop = 86;

bool HasCartridge(std::int32_t port) {
    return port >= 0 && port <= 3;
}

// The cartridge choice (fragment10) with every port released and the resume block cleared; the
// chosen port, a larger value for none, negative when cancelled or when the overlay is missing.
std::int32_t ChooseCartridge(MobileSession* session, std::uint32_t flags, std::int32_t defaultPort) {
    MobileVelodra_ReleasePorts();
    Heap_PushTag(kChoiceTag);
    // The picture number goes in the upper half of the word: 17 << 16 is 0x00110000.
    PortSelectRequest request{kChoicePicture << 16, flags};
    // The result is read as signed so that callers can test for a negative value. A default
    // outside 0 to 3, such as 7 after a run without a cartridge, is passed as port 0.
    const auto result = static_cast<std::int32_t>(
        Fragment_RunNamed(PORT_SELECT_NAME, static_cast<std::uint32_t>(HasCartridge(defaultPort) ? defaultPort : 0),
                          &request));
    Heap_PopTag(kChoiceTag);
    // With the state byte zero, the next Setup opens on state 1 instead of an old resume state.
    // Callers that pass the resume port as the default have already had it read by value before
    // this.
    std::memset(session->resume, 0, sizeof session->resume);
    return result;
}

// A chosen port as the run takes it: a cartridge still loading or failed runs the mode without one.
std::int32_t TakePort(std::int32_t port) {
    // A choice of 5 becomes 7 here, before the number could reach a Cartlink call. A choice of 2
    // is returned as 2 if its load state is 0.
    if (!HasCartridge(port)) {
        return kNoCartridge;
    }
    if (Cartlink_GetLoadState(port) != 0) {
        return kNoCartridge;
    }
    Cartlink_RequirePort(port);
    return port;
}

// Shared by the run loop and the viewer's last frame. The save box is drawn after the widgets, so
// it lies on top of them.
void DrawFrame(MobileWork& w) {
    Screen_BeginFrame();
    WidgetLib_ApplyViewport();
    WidgetLib_UpdateScreen(&w.screen);
    CartlinkSaveBox_Draw(&w.saveBox);
    Screen_EndFrame();
}

void LoadPictures(MobileWork& w) {
    w.pictureBuffers = static_cast<std::uint8_t*>(Heap_Alloc(MOBILE_PICTURES * PICTURE_BYTES, 0));
    // Called even when the allocation failed, because it then sets every trainer picture pointer
    // to null instead of leaving old ones.
    MobileVelodra_LoadTrainerPictures(&w);
    if (w.pictureBuffers != nullptr) {
        // The last two pictures of the block belong to the player's picture and the second one.
        // The trainer pictures fill the block from its start.
        std::uint8_t* player = w.pictureBuffers + (MOBILE_PICTURES - 2) * PICTURE_BYTES;
        w.playerPicture = Picture_Load(player, kPictureGroup, w.session->playerVariant != 0 ? 0 : 1);
        w.secondPicture = Picture_Load(player + PICTURE_BYTES, kPictureGroup, 1);
    }
}

// What the screen shows on the state it reopens on: the chosen record's or team's models and checks.
void RestoreShownState(MobileWork& w) {
    // This matters after a resume, where Setup has set the shown state, and after the viewer,
    // where the assets are loaded afresh. A state outside the listed ones needs nothing restored.
    const std::int32_t state = w.screen.shown;
    if (state >= 10 && state <= 13) {
        if (const TeamPairRecord* record = Mobile::ChosenRecord(w)) {
            if (state == 13) {
                MobileVelodra_CheckPartyAndTeam(&w, &record->rules, nullptr);
            }
            MobileVelodra_LoadRecordModels(&w, record);
        }
    } else if (state == 16 || state == 18 || state == 19) {
        if (const TeamRecord* team = Mobile::ChosenTeam(w)) {
            MobileVelodra_LoadTeamModels(&w, MOBILE_SIDE_MODELS, team->members);
            MobileVelodra_CheckAllRuleSets(&w, team);
        }
    }
}

} // namespace

// Setup clears this at the start of each run, and it keeps its contents after the run ends. Main
// relies on that when it looks at the widgets pointer.
MobileWork gMobileWork;
MobileHelpTopic gMobileVelodraHelpTopics[MOBILE_HELP_TOPICS + 1];
const char* gMobileVelodraDefaultText;
const char* gMobileVelodraDefaultName;

extern "C" {

const FragmentRegistryEntry gMobileVelodraFragment = {0, MOBILE_VELODRA_CONSOLE_BASE, MobileVelodra_Main,
                                                      MOBILE_VELODRA_NAME, 0};

// The return value is 0 on every path, so the caller learns the result from the session's outcome.
// A null session ends the mode before anything is opened.
uint32_t MobileVelodra_Main(uint32_t /*ignored*/, void* pointer) {
    auto* session = static_cast<MobileSession*>(pointer);
    if (session == nullptr) {
        return 0;
    }
    Heap_PushTag(kMainTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // No frame could be shown or read: the mode ends as when the cartridge choice is cancelled.
        std::fputs("[mobile velodra] no room for the mode's screen: the mode ends\n", stderr);
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(kMainTag);
        session->outcome = MOBILE_OUTCOME_NONE;
        MobileVelodra_ReleasePorts();
        return 0;
    }
    Screen_Activate(screen);
    Video_WaitUntilReady();
    session->outcome = MOBILE_OUTCOME_NONE;
    std::int32_t port = kNoCartridge;
    bool run = true;
    // A nonzero state byte means the mode was left with an outcome, so the choice is skipped. The
    // port is taken as stored, without TakePort, since the ports were not released on that exit.
    if (session->resume[MOBILE_RESUME_STATE] != 0) {
        port = session->resume[MOBILE_RESUME_PORT];
    } else {
        const std::int32_t chosen = ChooseCartridge(session, kFirstChoice, session->resume[MOBILE_RESUME_PORT]);
        run = chosen >= 0;
        port = run ? TakePort(chosen) : port;
    }
    // Each pass is one run. A run that ends without an outcome leads back to the cartridge choice,
    // and cancelling there ends the loop.
    while (run) {
        MobileVelodra_Run(0, session, port);
        // A screen whose definitions are missing cannot be played: the mode ends.
        if (session->outcome != MOBILE_OUTCOME_NONE || gMobileWork.screen.widgets == nullptr) {
            break;
        }
        // The port just played is offered as the default.
        const std::int32_t chosen = ChooseCartridge(session, kLaterChoice, port);
        run = chosen >= 0;
        port = run ? TakePort(chosen) : port;
    }
    Screen_Close();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kMainTag);
    // With an outcome set the ports stay held, because a later resume uses its port without
    // requiring it again.
    if (session->outcome == MOBILE_OUTCOME_NONE) {
        MobileVelodra_ReleasePorts();
    }
    return 0;
}

// Runs the screen once, from set-up to teardown. The assets tag popped near the end was pushed
// inside MobileVelodra_LoadScreenAssets, so the two must stay paired.
void MobileVelodra_Run(int32_t /*ignored*/, MobileSession* session, int32_t port) {
    MobileWork& w = gMobileWork;
    Heap_PushTag(kRunTag);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    Save_EnsureBankLoaded(3);
    Text_Init(28, 0);
    // Setup must come before the assets: it clears the whole work block, which would wipe the
    // picture pointers, and it loads the stores whose records decide which pictures are read.
    MobileVelodra_Setup(&w, 0, session, port);
    MobileVelodra_LoadScreenAssets(&w, MOBILE_SCREEN_LAYOUT);
    Gfx_WriteSegments();
    WidgetLib_UseDefaultViewport();
    // When Step returns 1 no further frame is drawn. A viewer request is served after the frame,
    // outside Step.
    while (MobileVelodra_Step(0) != 1) {
        DrawFrame(w);
        if (w.viewerRequested != 0) {
            MobileVelodra_RunViewer();
        }
    }
    if (session->outcome != MOBILE_OUTCOME_NONE) {
        // The copy comes first because it covers the whole resume block, including the state byte
        // that the next line then sets.
        std::memcpy(session->resume, &w.sel, sizeof session->resume);
        session->resume[MOBILE_RESUME_STATE] = w.screen.target;
    }
    Assets_Forget();
    Heap_PopTag(kAssetsTag);
    Text_Free();
    Heap_PopTag(kRunTag);
}

void MobileVelodra_Setup(MobileWork* work, int32_t /*ignored*/, MobileSession* session, int32_t port) {
    std::memset(work, 0, sizeof *work);
    // Only the third second-generation edition keeps the screens of the cartridge's own team.
    const bool full = HasCartridge(port) && Cartlink_GetGameId(port) == 7;
    Widget** widgets = Mobile::ConvertWidgetList(full ? MOBILE_WIDGET_LIST_LONG : MOBILE_WIDGET_LIST_SHORT,
                                                 full ? MOBILE_WIDGETS_LONG : MOBILE_WIDGETS_SHORT);
    WidgetLib_InitScreen(&work->screen, 0, MOBILE_STATES, widgets, nullptr);
    // Without its definitions the screen has nothing to play: the run ends at once.
    work->quit = widgets == nullptr ? 1 : 0;
    work->session = session;
    session->outcome = MOBILE_OUTCOME_NONE;
    // A fresh screen starts by asking for state 1; a valid resume state below replaces this.
    work->screen.requested = 1;
    work->sel.port = static_cast<std::uint8_t>(port);
    static constexpr std::int32_t kBuiltIn[MOBILE_BUILT_IN_RULES] = {5, 12, 10, 0};
    for (std::int32_t i = 0; i < MOBILE_BUILT_IN_RULES; ++i) {
        // A rule set that cannot be fetched leaves its entry zeroed by the memset above.
        if (const BattleRules* rules = BattleRules_Get(kBuiltIn[i])) {
            work->builtIn[i] = *rules;
        }
    }
    const std::uint8_t resume = session->resume[MOBILE_RESUME_STATE];
    // Zero means no resume, and a state past the table is ignored, so both start as a fresh screen
    // with the port given.
    if (resume != 0 && resume < MOBILE_STATES) {
        std::memcpy(&work->sel, session->resume, sizeof work->sel);
        // Shown and target are made equal, so the first Step already finds the screen settled on
        // the resumed state.
        work->screen.shown = work->screen.target = work->screen.requested = work->screen.drawn = resume;
    }
    // Comes last, when the selection, including its port, has its final values.
    MobileVelodra_LoadStores(work);
}

// Pushes the assets tag and leaves it pushed; Run or RunViewer pops it. Everything loaded here
// must be loadable again, as the viewer throws it away and calls this a second time within the
// same run.
void MobileVelodra_LoadScreenAssets(MobileWork* work, int32_t layout) {
    MobileWork& w = *work;
    Heap_PushTag(kAssetsTag);
    Assets_Init(kAssetFlags);
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    CartlinkSaveBox_Init(&w.saveBox);
    CartlinkSaveBox_Close(&w.saveBox);
    if (const ImageRef* background = Mobile::ConvertImageRef(MOBILE_BACKGROUND_IMAGE)) {
        WidgetLib_LoadImageGroupOf(background);
    }
    WidgetLib_LoadScreenAssets(&w.screen);
    LoadPictures(w);
    // Needs the stores and the selection from Setup, from which the chosen record or team is
    // found.
    RestoreShownState(w);
    w.helpNode = Game::FrontEnd::BuildTree(layout);
    // The tree may be missing, in which case the screen goes on without a help node.
    if (w.helpNode != nullptr) {
        w.helpNode->y = static_cast<std::int16_t>(w.helpNode->y + kHelpDrop);
    }
    w.modelsLoaded = 1;
    MobileVelodra_ReadParty(work);
    // The help text starts from its first page again, also on return from the viewer.
    w.helpPage[0] = w.helpPage[1] = 0;
    w.pageProgress = 0.0f;
}

// Returns 1 to end the run and otherwise hands back the value it was given, so the caller must not
// pass 1. Run passes 0.
int32_t MobileVelodra_Step(int32_t value) {
    MobileWork& w = gMobileWork;
    WidgetScreen& s = w.screen;
    // While the save box shows a message, the pads are not updated here and the screen is not
    // captured.
    if (w.saveBox.message == CARTLINK_SAVE_BOX_NO_PROBLEM) {
        Pad_Update();
        UiLib_CaptureScreen(1);
    }
    // Taken once, before the requests and the commit below, so the quit test further down uses the
    // state as it was at the start of the frame.
    const bool settled = s.shown == s.target;
    if (settled) {
        switch (s.target) {
        case 8:
            // The commit below runs from now on every frame until everything is saved.
            if (w.saving == 0) {
                // Set once on arrival, so state 1 is not requested again on each frame of the
                // save. The commit below already runs in this same frame.
                w.saving = 1;
                s.requested = 1;
            }
            break;
        case 17:
            s.requested = 18;
            break;
        case 27:
        case 34:
        case 42:
            // These states pass on to the one before them: 27 goes to 26, 34 to 33 and 42 to 41.
            s.requested = static_cast<std::uint8_t>(s.target - 1);
            w.targetFull = 0;
            break;
        default:
            break;
        }
    }
    if (w.saving != 0) {
        MobileVelodra_Commit(&w);
    }
    // A quit waits until the screen has settled. Without an outcome the run ends at once; with
    // one, the scene exit is stepped frame by frame until it reports its end, and the sound is
    // then faded out.
    if (settled && w.quit != 0) {
        if (w.session->outcome == MOBILE_OUTCOME_NONE) {
            return 1;
        }
        if (WidgetLib_StepSceneExit(15, 1) != 0) {
            Sound_FadeOutAll(3);
            return 1;
        }
        // The exit is still under way: the loop goes on drawing, but the fade-in and the widget
        // fade below are skipped so that they do not work against it.
        return value;
    }
    if (Screen_GetFadeState() == 1) {
        Screen_StartFadeIn(5);
    }
    // The screen's own fade is held while saving. It is tested after the commit, so a save that
    // finishes there lets the fade move in the same frame.
    if (w.saving == 0) {
        WidgetLib_UpdateFade(&s);
    }
    return value;
}

// Drops the screen's assets, runs the rule-set viewer under the run's tag and loads the assets
// again. The work block itself stays, so the selection and the shown state survive.
void MobileVelodra_RunViewer(void) {
    MobileWork& w = gMobileWork;
    DrawFrame(w);
    Video_WaitUntilReady();
    Assets_Forget();
    // This pop balances the push in the reload below. Without it the tag would be pushed twice and
    // Run pops it once.
    Heap_PopTag(kAssetsTag);
    w.modelsLoaded = 0;
    Fragment_RunNamed(RULES_VIEW_NAME, static_cast<std::uint32_t>(w.viewerMode), &w.viewerRules);
    MobileVelodra_LoadScreenAssets(&w, MOBILE_SCREEN_LAYOUT);
    Gfx_WriteSegments();
    // Cleared after the viewer returns; left set, it would open the viewer again after the next
    // frame.
    w.viewerRequested = 0;
}

void MobileVelodra_ReleasePorts(void) {
    for (std::int32_t port = 0; port < 4; ++port) {
        Cartlink_ReleasePort(port);
    }
}

void MobileVelodra_LoadTrainerPictures(MobileWork* work) {
    MobileWork& w = *work;
    // Each record takes two neighbouring buffers, one per side: slot 3 uses buffers 6 and 7.
    // Without the block both pointers become null.
    const auto load = [&](void* (&pictures)[2], const TeamPairRecord& record, std::int32_t slot) {
        for (std::int32_t side = 0; side < 2; ++side) {
            std::uint8_t* buffer =
                w.pictureBuffers != nullptr ? w.pictureBuffers + (2 * slot + side) * PICTURE_BYTES : nullptr;
            const TeamPairHalf& half = record.sides[side];
            pictures[side] = buffer != nullptr ? Picture_Load(buffer, half.pictureGroup, half.pictureIndex) : nullptr;
        }
    };
    // Entries past the stored counts stay null, so a record that is gone leaves no old pointer
    // behind.
    std::memset(w.cartPictures, 0, sizeof w.cartPictures);
    std::memset(w.ownPictures, 0, sizeof w.ownPictures);
    const MobileRecordStore& cart = w.stores.cartRecords;
    const MobileRecordStore& own = w.stores.ownRecords;
    // The stored count is also held to the array's size, so a count that is too large cannot run
    // past the pictures.
    for (std::int32_t i = 0; i < cart.header.count && i < MOBILE_CART_RECORDS; ++i) {
        load(w.cartPictures[i], cart.entries[i], i);
    }
    for (std::int32_t i = 0; i < own.header.count && i < MOBILE_OWN_RECORDS; ++i) {
        // Own records start after the full cartridge range, however few cartridge records there
        // are, so their buffers do not depend on that count.
        load(w.ownPictures[i], own.entries[i], MOBILE_CART_RECORDS + i);
    }
}

// Fills up to one team of model slots from the given slot on; members that would fall past the
// last slot are dropped. The members array must hold MATCH_TEAM_SIZE entries.
void MobileVelodra_LoadTeamModels(MobileWork* work, int32_t slot, const MonRecord* members) {
    for (std::int32_t i = 0; i < MATCH_TEAM_SIZE && slot + i < MOBILE_MODEL_SLOTS; ++i) {
        std::uint8_t* model = work->models[slot + i];
        // Cleared before the species test, so an empty place, such as species 0, or a number above
        // 251 leaves a zeroed model instead of the previous one.
        std::memset(model, 0, MOBILE_MODEL_BYTES);
        if (members[i].species >= 1 && members[i].species <= 251) {
            Species_LoadModelData(model, members[i].species, nullptr);
        }
    }
}

void MobileVelodra_LoadRecordModels(MobileWork* work, const TeamPairRecord* record) {
    for (std::int32_t side = 0; side < 2; ++side) {
        // A record's members have another layout than MonRecord, so a zeroed team is built with
        // just the species, which is the one field LoadTeamModels reads.
        MonRecord members[MATCH_TEAM_SIZE] = {};
        for (std::int32_t i = 0; i < MATCH_TEAM_SIZE; ++i) {
            members[i].species = record->sides[side].members[i].head[0];
        }
        // The second side goes directly after the first, MATCH_TEAM_SIZE slots further on.
        MobileVelodra_LoadTeamModels(work, MOBILE_SIDE_MODELS + MATCH_TEAM_SIZE * side, members);
    }
}

} // extern "C"
