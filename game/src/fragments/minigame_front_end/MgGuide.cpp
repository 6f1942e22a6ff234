// The front end's guide layer. Sections: 1. data and small helpers; 2. set-up and bindings;
// 3. requests; 4. the frame's update and drawing; 5. talk text and faces; 6. node callbacks;
// 7. inline images; 8. controller icons.

#include "game/fragments/minigame_front_end/MgGuide.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveProgress.h"

#include "../minigame_library/MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// ---- 1. data and small helpers --------------------------------------------------------------------

char gMgGuideComputerName[4];
// One entry for each goal from 5 to 9, read at n - 5 by MgGuide_SetGoalArgs.
MgGuideGoal gMgGuideGoals[5];
uint32_t gMgGuidePresenterLayouts[2];
// Layout numbers, in step with the panels array of the guide: entry i is loaded into panels[i].
uint32_t gMgGuidePanelLayouts[MG_GUIDE_PANELS];
uint32_t gMgGuideFrameLayouts[MG_GUIDE_FRAMES];
uint32_t gMgGuidePlayerBoxLayout;
uint32_t gMgGuideFrameColours[2];
uint32_t gMgGuideFrame3Colours[2];
uint32_t gMgGuidePlayerBoxColours[2];
UiImageAnimSequence gMgGuidePlayerBoxAnimation;
// An entry lasts two updates, so the periods given to Cycle are twice the table lengths: 26 for
// these 13 and 50 for the tables of 25.
uint32_t gMgGuideInlineCycle0[13];
uint32_t gMgGuideInlineCycle3[25];
uint32_t gMgGuideInlineCycle1[25];
uint32_t gMgGuideInlineCycle2[25];
// The four pad face tables belong to states 1 to 4, and their lengths are built into the
// arithmetic of PadFacePicture.
uint32_t gMgGuidePadFace1[8];
uint32_t gMgGuidePadFace2[6];
uint32_t gMgGuidePadFace3[5];
uint32_t gMgGuidePadFace4[9];
// The first index is the eye, the second the blink frame from 0 to 6. The three eye tables share
// this shape, and EyesMouth depends on it.
uint32_t gMgGuideFace0Eyes[2][7];
uint32_t gMgGuideFace2Eyes[2][7];
uint32_t gMgGuideFace1Eyes[2][7];
// Six entries, because MgGuide_TalkSequence yields 0 to 5.
MgGuideMouthSequence gMgGuideFace0Mouths[6];
MgGuideMouthSequence gMgGuideFace2Mouths[3];
MgGuideMouthSequence gMgGuideFace1Mouths[6];
// Maps a digit to its picture. Index 10 is what MgGuide_Digit returns for a blank place.
uint8_t gMgGuideDigitImages[12];
uint32_t gMgGuideIconModelList;
uint32_t gMgGuideSceneList;
SceneNode gMgGuideGroup;

// The one guide that all functions here work on. Set by MgGuide_Init to the caller's object and
// not owned; it may be null, so it is tested before use.
MgGuide* gMgGuide;

namespace {

constexpr std::uint8_t kShown = 0xFF;
// A presenter takes eight updates from 0 to 255: seven steps reach 224 and the eighth is cut off
// at 255.
constexpr std::int32_t kFadeStep = 32;
// Just below 224, so the panel, frame and box may follow after the seventh fade step, shortly
// before the presenter is fully opaque.
constexpr std::uint8_t kReadyAlpha = 223;
constexpr std::int32_t kBlinkChance = 61;
constexpr std::int32_t kMumbleChance = 21;
constexpr std::int32_t kEyeFrames = 7;
constexpr std::int32_t kTalkSequences = 6;
constexpr std::int32_t kTalkTicks = 2;
constexpr std::int32_t kMumbleSequences = 3;
constexpr std::int32_t kMumbleTicks = 3;
constexpr std::int32_t kBlinkTicksPresenter = 2;
constexpr std::int32_t kBlinkTicksMumbler = 3;
constexpr std::int32_t kBlank = 10;
// The texture step for a picture at its own size; a picture drawn at scale s needs 1024 / s.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::uint16_t kL = 0x0020, kR = 0x0010;
// Compared for equality. The mask contains kL and kR, so the grow request in ReadPad is met as
// well.
constexpr std::uint16_t kCheer = 0x00B0;
constexpr std::int32_t kEffectCursor = 52993;
constexpr std::int32_t kEffectConfirm = 52994;
constexpr std::uint16_t kQuarterTurn = 0x4000;
constexpr std::uint16_t kIconStep = 0x1000; // 22.5 degrees
constexpr float kIconScaleStep = 0.25f;
constexpr float kIconX[MG_GUIDE_ICONS] = {-64.0f, -20.0f, 24.0f, 68.0f};
constexpr float kIconY = -38.0f;
// The texel colour and alpha as they are.
constexpr std::uint64_t kDecalCombine0 = MgDraw::kSetCombine | 0x121824u;
constexpr std::uint64_t kDecalCombine1 = 0xFF33FFFFu;

MgGuide* G() {
    return gMgGuide;
}

// Without a guide or a session no bit is set, so everyone counts as a computer player.
std::uint8_t Humans() {
    const MgGuide* g = G();
    return g != nullptr && g->session != nullptr ? g->session->humans : 0;
}

bool IsHuman(std::int32_t player) {
    // The range is tested first, as the player number is a shift count.
    return player >= 0 && player < MG_PLAYERS && ((Humans() >> player) & 1) != 0;
}

template <typename F>
std::uint64_t Code(F* f) {
    return reinterpret_cast<std::uintptr_t>(f);
}

// Walks the tree only when the alpha changes, so asking for the same state on each update costs
// little. This relies on shown agreeing with what the tree really has.
void SetAlphaOf(MgGuideEntry& entry, std::uint8_t alpha) {
    if (entry.shown != alpha) {
        entry.shown = alpha;
        MgGuide_SetTreeAlpha(entry.tree, alpha);
    }
}

void ShowEntry(MgGuideEntry& entry, bool shown) {
    SetAlphaOf(entry, shown ? kShown : 0);
}

// Gives 0 for an entry whose layout did not load, so the binding functions do not match it and
// leave its missing tree alone.
std::uint32_t LayoutOf(const MgGuideEntry& entry, std::uint32_t number) {
    return entry.tree != nullptr ? number : 0;
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// ---- 2. set-up and bindings -----------------------------------------------------------------------

void LoadEntry(MgGuide* guide, MgGuideEntry& entry, std::uint32_t number) {
    // Reset first, so that an entry without a layout stays a valid empty one.
    entry.tree = nullptr;
    entry.shown = 0;
    const void* layout = UiLayout_Get(static_cast<std::int32_t>(number));
    if (layout == nullptr) {
        return;
    }
    entry.tree = MgUi_BuildTree(layout);
    std::uint32_t mask = 0;
    UiLayout_Prepare(layout, &mask);
    // Gathers the masks of all layouts; MgGuide_LoadLayouts clears the field before the first one.
    guide->fontFlags |= mask;
    // A new tree has the alphas of its layout while shown says 0. They are made to agree here,
    // since SetAlphaOf would skip a request for 0.
    MgGuide_SetTreeAlpha(entry.tree, 0);
}

void SetPartCallbacks(UiNode* tree, const char (&names)[3][5], UiNodeCallback callback) {
    for (std::int32_t v = 0; v < 3; ++v) {
        const char* n = names[v];
        // The position in names becomes the node's value, and EyesMouth reads it: 0 and 1 are the
        // eyes, 2 the mouth. The order of the names therefore matters.
        MgUi_SetPartCallback(tree, UI_NAME(n[0], n[1], n[2], n[3]), callback, static_cast<std::uint64_t>(v));
    }
}

} // namespace

extern "C" {

void MgGuide_Init(MgGuide* guide, MgSession* session) {
    // Set before the rest, because MgGuide_InitScene and MgGuide_ClearText reach the guide through
    // the global.
    gMgGuide = guide;
    guide->session = session;
    // -1 stands for nothing requested in all four fields.
    guide->speaker = -1;
    guide->panel = -1;
    guide->frame = -1;
    guide->playerBox = -1;
    guide->reserved = 0;
    guide->face0 = MgGuideFace{};
    guide->face1 = MgGuideFace{};
    guide->face2 = MgGuideFace{};
    // A negative picture index is skipped by DrawScaled, so the mouths start undrawn, where the 0
    // of a cleared face would name a picture.
    guide->face0.mouthImage = guide->face1.mouthImage = guide->face2.mouthImage = -1;
    guide->player = 0;
    guide->number = 0;
    // InitInlineImages and InitIcons are not part of this set-up. The pictures they use are loaded
    // below, and the group the icons go into is created here, so they come after it.
    MgGuide_InitScene();
    MgGuide_LoadImages();
    MgGuide_LoadLayouts(guide);
    MgGuide_LoadMessages();
    MgGuide_ClearText();
}

void MgGuide_LoadImages(void) {
    for (std::int32_t group : {MG_GUIDE_INLINE_GROUP_A, MG_GUIDE_INLINE_GROUP_B, MG_GUIDE_INLINE_GROUP_FIXED,
                               MG_GUIDE_ICON_GROUP, MG_GUIDE_PLAYER_GROUP, MG_GUIDE_DIGIT_GROUP}) {
        Image_LoadGroup(group);
    }
}

void MgGuide_LoadLayouts(MgGuide* guide) {
    guide->fontFlags = 0;
    for (std::int32_t i = 0; i < 2; ++i) {
        LoadEntry(guide, guide->presenters[i], gMgGuidePresenterLayouts[i]);
    }
    for (std::int32_t i = 0; i < MG_GUIDE_PANELS; ++i) {
        LoadEntry(guide, guide->panels[i], gMgGuidePanelLayouts[i]);
    }
    for (std::int32_t i = 0; i < MG_GUIDE_FRAMES; ++i) {
        LoadEntry(guide, guide->frames[i], gMgGuideFrameLayouts[i]);
    }
    LoadEntry(guide, guide->playerBoxEntry, gMgGuidePlayerBoxLayout);
    // The bindings look up parts in the trees, so they come after all the loading.
    MgGuide_BindFaces(guide);
    MgGuide_BindPadPanel(guide);
    for (std::int32_t i = 0; i < MG_GUIDE_FRAMES; ++i) {
        // Frame 3 has colours of its own, and its part has another name too.
        const std::uint32_t* colours = i == 3 ? gMgGuideFrame3Colours : gMgGuideFrameColours;
        MgUi_SetPartColours(guide->frames[i].tree, i == 3 ? UI_NAME('D', 'F', '_', 'C') : UI_NAME('D', 'M', '_', 'C'),
                            colours[0], colours[1]);
    }
    MgGuide_BindPlayerBox(guide);
}

void MgGuide_LoadMessages(void) {
    Message_LoadGroup(MG_GUIDE_MESSAGE_GROUP);
}

void MgGuide_BindFaces(MgGuide* guide) {
    static const char kP[3][5] = {"PLM1", "PRM1", "PMM1"};
    static const char kB[3][5] = {"BLM1", "BRM1", "BMM1"};
    static const char kK[3][5] = {"KLM1", "KRM1", "KMM1"};
    for (std::int32_t i = 0; i < 2; ++i) {
        UiNode* tree = guide->presenters[i].tree;
        switch (LayoutOf(guide->presenters[i], gMgGuidePresenterLayouts[i])) {
        // This layout carries two faces: the P parts are drawn from face0 and the B parts from
        // face2. The K layout has one, drawn from face1.
        case MG_GUIDE_LAYOUT_PRESENTER_P:
            SetPartCallbacks(tree, kP, &MgGuide_EyesMouthCallbackP);
            SetPartCallbacks(tree, kB, &MgGuide_EyesMouthCallbackB);
            break;
        case MG_GUIDE_LAYOUT_PRESENTER_K: SetPartCallbacks(tree, kK, &MgGuide_EyesMouthCallbackK); break;
        default: break;
        }
    }
}

void MgGuide_BindPadPanel(MgGuide* guide) {
    for (std::int32_t i = 0; i < MG_GUIDE_PANELS; ++i) {
        if (LayoutOf(guide->panels[i], gMgGuidePanelLayouts[i]) != MG_GUIDE_LAYOUT_PAD_PANEL) {
            continue;
        }
        UiNode* tree = guide->panels[i].tree;
        for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
            const auto v = static_cast<std::uint64_t>(p);
            // The part names end in the player's number counted from 1: player 0 has DGA1 and
            // DG_1. The value passed along still counts from 0.
            MgUi_SetPartCallback(tree, UI_NAME('D', 'G', 'A', '1' + p), &MgGuide_PlayerNumberCallback, v);
            MgUi_SetPartCallback(tree, UI_NAME('D', 'G', '_', '1' + p), &MgGuide_PadFaceCallback, v);
        }
    }
}

void MgGuide_BindPlayerBox(MgGuide* guide) {
    if (LayoutOf(guide->playerBoxEntry, gMgGuidePlayerBoxLayout) != MG_GUIDE_LAYOUT_PLAYER_BOX) {
        return;
    }
    UiNode* tree = guide->playerBoxEntry.tree;
    MgUi_SetPartColours(tree, UI_NAME('D', 'B', '_', 'C'), gMgGuidePlayerBoxColours[0], gMgGuidePlayerBoxColours[1]);
    MgUi_SetPartAnimation(tree, UI_NAME('D', 'B', '_', 'M'), &gMgGuidePlayerBoxAnimation);
    MgUi_SetPartCallback(tree, UI_NAME('D', 'B', '_', 'P'), &MgGuide_PlayerBoxCallback, 0);
}

void MgGuide_InitInlineImages(MgGuide* guide) {
    InlineImageSlot* slots = guide->inlineImages;
    Text_ClearInlineImages(slots, MG_GUIDE_INLINE_SLOTS);
    // Hands the guide's slots to the text system before the calls below fill them by number. The
    // slots are part of the guide, so it has to outlive any text that uses them.
    Text_SetInlineImages(slots, MG_GUIDE_INLINE_SLOTS);
    // The first picture of the cycle is the starting one; the callback replaces it as the frame
    // counter runs.
    Text_SetInlineImage(0, Image_Get(MG_GUIDE_INLINE_GROUP_A, static_cast<std::int32_t>(gMgGuideInlineCycle0[0])),
                        &MgGuide_InlineAnimCallback0, 0);
    Text_SetInlineImage(1, Image_Get(MG_GUIDE_INLINE_GROUP_B, static_cast<std::int32_t>(gMgGuideInlineCycle1[0])),
                        &MgGuide_InlineAnimCallback1, 0);
    Text_SetInlineImage(2, Image_Get(MG_GUIDE_INLINE_GROUP_B, static_cast<std::int32_t>(gMgGuideInlineCycle2[0])),
                        &MgGuide_InlineAnimCallback2, 0);
    Text_SetInlineImage(3, Image_Get(MG_GUIDE_INLINE_GROUP_A, static_cast<std::int32_t>(gMgGuideInlineCycle3[0])),
                        &MgGuide_InlineAnimCallback3, 0);
    // The one slot without a callback, so its picture stays.
    Text_SetInlineImage(4, Image_Get(MG_GUIDE_INLINE_GROUP_FIXED, 0), nullptr, 0);
    Text_SetInlineImage(5, Image_Get(MG_GUIDE_PLAYER_GROUP, 0), &MgGuide_InlinePlayerCallback, 0);
    for (std::int32_t place = 0; place < 3; ++place) {
        // Slots 6 to 8 are hundreds, tens and units. The place goes along as the value that
        // MgGuide_InlineDigitCallback reads.
        Text_SetInlineImage(6 + place, Image_Get(MG_GUIDE_DIGIT_GROUP, place), &MgGuide_InlineDigitCallback, place);
    }
}

void MgGuide_InitIcons(MgGuide* guide) {
    guide->iconModel = MgScene_BuildList(gMgGuideIconModelList);
    guide->iconSprite =
        MgSprite_BuildDisplayListAt(Image_Get(MG_GUIDE_ICON_GROUP, 0), MG_SPRITE_SEGMENT_TEXTURE, 0.0f, 25.0f);
    // The icons live inside the guide, so nothing is taken from the heap for them.
    MgObj_InitPoolFrom(&gMgGuideGroup, &guide->iconPool, guide->icons, MG_GUIDE_ICONS);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        guide->padFaces[p] = MgGuidePadFace{};
    }
    for (MgObj& icon : guide->icons) {
        icon.node.node.callbackArg = reinterpret_cast<std::uintptr_t>(&guide->iconPool);
    }
}

void MgGuide_InitScene(void) {
    SceneGroup_Create(nullptr, &gMgGuideGroup);
    if (MgGuide* g = G()) {
        g->sceneRoot = MgScene_BuildList(gMgGuideSceneList);
    }
}

// ---- 3. requests ------------------------------------------------------------------------------------

void MgGuide_SetSpeaker(int32_t speaker) {
    MgGuide* g = G();
    // An unchanged speaker is ignored, so a caller may repeat its request without cutting off the
    // talk; a real change clears the text.
    if (g == nullptr || speaker < -1 || speaker > 1 || speaker == g->speaker) {
        return;
    }
    g->speaker = speaker;
    MgGuide_ClearText();
}

void MgGuide_SetPanel(int32_t panel) {
    MgGuide* g = G();
    // Besides sparing the text, the test for the same panel stops the icons from being created a
    // second time while they exist.
    if (g == nullptr || panel < -1 || panel >= MG_GUIDE_PANELS || panel == g->panel) {
        return;
    }
    // The icons exist only while their panel is the requested one, so any other panel, and -1 too,
    // gives their slots back.
    if (panel != MG_GUIDE_PANEL_ICONS) {
        MgGuide_FreeIcons();
    } else {
        MgGuide_CreateIcons();
    }
    g->panel = panel;
    MgGuide_ClearText();
}

void MgGuide_SetFrame(int32_t frame) {
    // Stored here and shown by MgGuide_Update once the presenter is ready. The text is not
    // touched.
    if (G() != nullptr && frame >= -1 && frame < MG_GUIDE_FRAMES) {
        G()->frame = frame;
    }
}

void MgGuide_SetPlayerBox(int32_t box) {
    if (G() != nullptr && (box == -1 || box == 0)) {
        G()->playerBox = box;
    }
}

void MgGuide_SetPlayer(int32_t player) {
    MgGuide* g = G();
    if (g == nullptr) {
        return;
    }
    g->player = static_cast<std::uint8_t>(player);
    // The name is a four-byte field of the data: ended here, as the argument is read as text.
    static char computerName[sizeof gMgGuideComputerName + 1];
    // Copies the four bytes; the fifth stays zero from the static initialisation and ends the
    // text.
    std::memcpy(computerName, gMgGuideComputerName, sizeof gMgGuideComputerName);
    const char* name = computerName;
    if (IsHuman(player) && g->session != nullptr) {
        // The name is read from two bytes into the player's trainer card.
        name = reinterpret_cast<const char*>(g->session->players[player].trainerCard + 2);
    }
    Message_SetArgString(21, name);
}

void MgGuide_SetQuizRecordArgs(int32_t k) {
    std::int32_t message = 57;
    if (k == 2) {
        message = 55;
    } else if (k == 1) {
        message = 56;
    } else {
        // Anything but 1 and 2 is treated as record 0, for the message as well as for the saved
        // number below.
        k = 0;
    }
    Message_SetArgString(83, OrEmpty(Message_Get(MG_GUIDE_MESSAGE_GROUP, message)));
    if (MgGuide* g = G()) {
        // Kept in the guide for the inline digit slots, which draw it place by place.
        g->number = Save_GetAcademyExtra(k);
    }
}

void MgGuide_SetGoalArgs(int32_t n) {
    if (n < 5 || n > 9) {
        // A goal outside 5 to 9 has no entry and is shown as 7, so the index below stays within 0
        // to 4: 7 gives entry 2.
        n = 7;
    }
    const MgGuideGoal& goal = gMgGuideGoals[n - 5];
    Message_SetArgNumber(1, n);
    Message_SetArgNumber(2, goal.number);
    Message_SetArgString(84, OrEmpty(Message_Get(MG_GUIDE_MESSAGE_GROUP, static_cast<std::int32_t>(goal.message))));
}

} // extern "C"

// ---- 4. the frame's update and drawing ------------------------------------------------------------

namespace {

// What may be shown in this update: the requests themselves, or -1 for each while the presenter is
// not ready.
struct Passed {
    std::int32_t panel;
    std::int32_t frame;
    std::int32_t box;
};

bool AtRest(std::uint8_t alpha) {
    return alpha == 0 || alpha == kShown;
}

Passed Animate(MgGuide* g) {
    const std::int32_t speaker = g->speaker;
    const bool speaks = speaker == 0 || speaker == 1;
    // Read before the fade step below, so it reflects the previous update: a presenter starting
    // from 0 is at 224 after seven updates, and its panel appears in the eighth.
    const bool ready = speaks && g->presenters[speaker].shown >= kReadyAlpha;
    MgGuide_FadeEntries(2, speaker, g->presenters, kFadeStep, kFadeStep);
    const Passed passed = ready ? Passed{g->panel, g->frame, g->playerBox} : Passed{-1, -1, -1};
    // The faces move only when neither presenter is fading, and they are held still on panels 6
    // and 48.
    const bool settled = passed.panel != 6 && passed.panel != 48 && AtRest(g->presenters[0].shown) &&
                         AtRest(g->presenters[1].shown);
    MgGuide_BlinkStep(&g->face2, kEyeFrames, kBlinkTicksMumbler, settled);
    MgGuide_RandomMouthStep(&g->face2, gMgGuideFace2Mouths, kMumbleSequences, kMumbleTicks, settled);
    MgGuide_BlinkStep(&g->face0, kEyeFrames, kBlinkTicksPresenter, settled);
    MgGuide_BlinkStep(&g->face1, kEyeFrames, kBlinkTicksPresenter, settled);
    // A presenter's mouth runs only while that presenter is the speaker. The mouth of face2,
    // above, does not depend on the speaker.
    MgGuide_TalkMouthStep(&g->face0, gMgGuideFace0Mouths, kTalkSequences, kTalkTicks, settled && speaker == 0);
    MgGuide_TalkMouthStep(&g->face1, gMgGuideFace1Mouths, kTalkSequences, kTalkTicks, settled && speaker == 1);
    if (settled && (passed.panel == 36 || passed.panel == 41)) {
        // Holds the eyes at frame 2 on these two panels. It comes after the blink step, which
        // would otherwise overwrite it.
        g->face0.blinkFrame = 2;
    }
    return passed;
}

void SetBoxAlpha(std::uint8_t* colour, std::int32_t alpha) {
    // These colours do not fade: they stay transparent until the alpha is full. At 224 an image is
    // nearly opaque while a box is still unseen.
    colour[3] = alpha == 255 ? 255 : 0;
}

void ApplyAlpha(UiNode* node, std::int32_t alpha) {
    MgGuide_SetNodeAlpha(node, alpha);
}

} // namespace

extern "C" {

void MgGuide_Update(void) {
    MgGuide* g = G();
    if (g == nullptr) {
        return;
    }
    // The clock of the inline picture cycles.
    g->frameCounter += 1;
    const Passed passed = Animate(g);
    for (std::int32_t k = 0; k < MG_GUIDE_FRAMES; ++k) {
        // Frames appear and vanish at once; the presenters are the entries that fade.
        ShowEntry(g->frames[k], k == passed.frame);
    }
    // Runs after the mouths have been stepped, so a text taken up here is first spoken in the next
    // update.
    MgGuide_ShowPanel(passed.panel);
    MgGuide_ShowPlayerBox(passed.box);
    MgObj_UpdateAll(&g->iconPool);
}

void MgGuide_Draw(void) {
    MgGuide* g = G();
    if (g == nullptr) {
        return;
    }
    // Later entries are drawn over earlier ones, so the player box lies above the panels, and the
    // scene tree with the icons comes last.
    MgGuide_DrawEntries(2, g->presenters);
    MgGuide_DrawEntries(MG_GUIDE_FRAMES, g->frames);
    MgGuide_DrawEntries(MG_GUIDE_PANELS, g->panels);
    MgGuide_DrawEntries(1, &g->playerBoxEntry);
    if (g->sceneRoot != nullptr) {
        Obj_DrawTree(g->sceneRoot);
    }
}

int32_t MgGuide_FadeEntries(int32_t count, int32_t n, MgGuideEntry* entries, int32_t a, int32_t b) {
    std::int32_t reached = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        MgGuideEntry& e = entries[i];
        if (i == n) {
            // Added as int and limited before the cast, so 224 + 32 becomes 255 and does not wrap
            // to 0. With n at -1 no index matches and all entries fade out.
            const std::int32_t alpha = std::min<std::int32_t>(e.shown + a, 255);
            // 1 is returned just for the step in which entry n gets to 255; later calls return 0.
            reached = e.shown != 255 && alpha == 255 ? 1 : 0;
            SetAlphaOf(e, static_cast<std::uint8_t>(alpha));
        } else {
            SetAlphaOf(e, static_cast<std::uint8_t>(std::max<std::int32_t>(e.shown - b, 0)));
        }
    }
    return reached;
}

void MgGuide_DrawEntries(int32_t count, MgGuideEntry* entries) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (entries[i].shown != 0 && entries[i].tree != nullptr) {
            UiNode_Draw(entries[i].tree);
        }
    }
}

void MgGuide_ShowPlayerBox(int32_t flag) {
    MgGuide* g = G();
    if (g == nullptr) {
        return;
    }
    // The box number is 0 for shown and -1 for hidden, so 0 means yes here.
    ShowEntry(g->playerBoxEntry, flag == 0);
    if (UiNode* root = g->playerBoxEntry.tree) {
        // The tree's root is active for a human player and inactive for a computer one. The other
        // flags are kept.
        root->flags = static_cast<std::uint16_t>(IsHuman(g->player) ? root->flags | UI_NODE_ACTIVE
                                                                    : root->flags & ~UI_NODE_ACTIVE);
    }
}

void MgGuide_ShowPanel(int32_t panel) {
    MgGuide* g = G();
    if (g == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < MG_GUIDE_PANELS; ++i) {
        ShowEntry(g->panels[i], i == panel);
    }
    if (panel < 0 || panel >= MG_GUIDE_PANELS || g->panels[panel].shown != kShown) {
        return;
    }
    // The node named PAKU marks the text the presenter speaks. A panel without it leaves the talk
    // as it is.
    const UiNode* paku = g->panels[panel].tree != nullptr
                             ? UiNode_FindByName(g->panels[panel].tree, UI_NAME('P', 'A', 'K', 'U'))
                             : nullptr;
    // The type is tested before the node is read as a text node.
    if (paku != nullptr && paku->type == UI_NODE_TEXT) {
        const auto* text = reinterpret_cast<const UiTextNode*>(paku);
        // Offered on each update; MgGuide_SetText ignores a text it already has.
        MgGuide_SetText(Message_Get(text->group, text->index));
    }
}

void MgGuide_SetNodeAlpha(UiNode* node, int32_t alpha) {
    switch (node->type) {
    // Only images take the alpha as it is; boxes and text go through SetBoxAlpha.
    case UI_NODE_IMAGE: reinterpret_cast<UiImageNode*>(node)->prim[3] = static_cast<std::uint8_t>(alpha); break;
    case UI_NODE_BOX: {
        auto* box = reinterpret_cast<UiBoxNode*>(node);
        SetBoxAlpha(box->fill1, alpha);
        SetBoxAlpha(box->fill2, alpha);
        SetBoxAlpha(box->frame, alpha);
        break;
    }
    case UI_NODE_TEXT: {
        auto* text = reinterpret_cast<UiTextNode*>(node);
        SetBoxAlpha(text->colour1, alpha);
        SetBoxAlpha(text->colour2, alpha);
        break;
    }
    default: break;
    }
}

void MgGuide_SetTreeAlpha(UiNode* tree, int32_t alpha) {
    if (tree != nullptr) {
        MgGuide_ForEachNode(tree, &ApplyAlpha, alpha);
    }
}

// Visits the node first and then its children, recursively. The node must not be null;
// MgGuide_SetTreeAlpha tests that for its callers.
void MgGuide_ForEachNode(UiNode* node, void (*visit)(UiNode* node, int32_t value), int32_t value) {
    visit(node, value);
    if (UiNode* first = node->firstChild) {
        UiNode* child = first;
        do {
            MgGuide_ForEachNode(child, visit, value);
            // The children form a ring, so the walk ends on coming back to the first one and not
            // on a null.
            child = child->next;
        } while (child != first);
    }
}

// ---- 5. talk text and faces -------------------------------------------------------------------------

void MgGuide_ClearText(void) {
    if (MgGuide* g = G()) {
        // With the pointer cleared, the same text can be taken up again and is spoken from its
        // start.
        g->text = nullptr;
        g->textPos = 0;
        g->speaking = 0;
    }
}

void MgGuide_SetText(const char* text) {
    MgGuide* g = G();
    // The texts are compared by address. A text that has ended is not started again, and a new one
    // offered during the talk is refused until the current one is over; ShowPanel offers it again
    // on the next update.
    if (g == nullptr || text == g->text || (g->speaking & 1) != 0) {
        return;
    }
    g->text = text;
    g->textPos = 0;
    g->speaking = 1;
}

// Takes one character from the text and moves textPos past it. It returns 0 when there is nothing
// to say, and reaching the end clears the speaking bit.
int32_t MgGuide_NextCode(void) {
    MgGuide* g = G();
    if (g == nullptr || (g->speaking & 1) == 0 || g->text == nullptr) {
        return 0;
    }
    const auto* text = reinterpret_cast<const std::uint8_t*>(g->text);
    std::int32_t pos = g->textPos;
    std::int32_t code = 0;
    const std::uint8_t b = text[pos];
    // A two-byte character, made into one code: 0xA1 followed by 0xA3 gives 0xA1A3. The second
    // byte is tested so that the terminator is not taken for half a character.
    if (b >= 0x80 && text[pos + 1] != 0) {
        code = b << 8 | text[pos + 1];
        pos += 2;
    } else if (b == '<') {
        // A tag is passed over as a whole and counts as one code 10, which MgGuide_TalkSequence
        // maps to sequence 0.
        while (text[pos] != '>' && text[pos] != 0) {
            ++pos;
        }
        // A tag the text does not close ends at its terminator: nothing is read past it.
        if (text[pos] == '>') {
            code = 10;
            ++pos;
        }
    } else if (b != 0 && b < 0x80) {
        code = b;
        pos += 1;
    } else {
        // The terminator, or the first byte of a character the text cuts short before it.
        pos += b != 0 ? 1 : 0;
    }
    // Stored in 16 bits, which limits the length of a text to what a signed short can count.
    g->textPos = static_cast<std::int16_t>(pos);
    if (code == 0) {
        g->speaking &= static_cast<std::uint8_t>(~1u);
    }
    return code;
}

// Chooses the mouth movement: 0 for a tag, a space or 0xA1A1, 1 for the listed punctuation, and 2
// to 5 for other codes. The letter A is 65, leaves 1 when divided by 4, and gets sequence 3.
int32_t MgGuide_TalkSequence(int32_t code) {
    switch (code) {
    case 10:
    case 32:
    case 0xA1A1: return 0;
    case 33:
    case 46:
    case 63:
    case 0xA1A3:
    case 0xA1A9:
    case 0xA1AA: return 1;
    default: return 2 + code % 4;
    }
}

} // extern "C"

namespace {

// One step of a playing sequence: the image of the counter, and the sequence over once its last
// image had its frames. False when nothing plays (or the sequence has no images).
bool PlaySequence(MgGuideFace* face, const MgGuideMouthSequence* sequences, std::int32_t count, std::int32_t ticks) {
    if ((face->flags & MG_GUIDE_MOUTH_PLAYING) == 0) {
        return false;
    }
    // A number outside the table gives no sequence, and the test below then ends the playing.
    const MgGuideMouthSequence* s = face->mouthSequence < static_cast<std::uint32_t>(count)
                                        ? &sequences[face->mouthSequence]
                                        : nullptr;
    if (s == nullptr || s->images == nullptr || s->count == 0) {
        face->flags &= ~MG_GUIDE_MOUTH_PLAYING;
        return false;
    }
    face->mouthCounter += 1;
    // With three images of two ticks the span is 6. The counter is raised before use and runs from
    // 1 to 5, giving images 0, 1, 1, 2, 2; at 5 the flag is cleared, so the first image has one
    // tick less.
    const std::uint32_t span = s->count * static_cast<std::uint32_t>(ticks);
    face->mouthImage = static_cast<std::int32_t>(s->images[(face->mouthCounter % span) / static_cast<std::uint32_t>(ticks)]);
    if ((face->mouthCounter + 1) % span == 0) {
        face->flags &= ~MG_GUIDE_MOUTH_PLAYING;
    }
    return true;
}

// Shows nothing yet: the next call of PlaySequence gives the first image.
void StartSequence(MgGuideFace* face, std::uint32_t sequence) {
    face->mouthCounter = 0;
    face->mouthSequence = sequence;
    face->flags |= MG_GUIDE_MOUTH_PLAYING;
}

} // namespace

extern "C" {

void MgGuide_TalkMouthStep(MgGuideFace* face, const MgGuideMouthSequence* sequences, int32_t count, int32_t ticks,
                           int32_t allowed) {
    // The mouth stops, but no code is taken, so the text goes on from the same place once talking
    // is allowed again.
    if (allowed == 0) {
        face->mouthImage = -1;
        face->flags &= ~MG_GUIDE_MOUTH_PLAYING;
        return;
    }
    if (PlaySequence(face, sequences, count, ticks)) {
        return;
    }
    // Between two sequences there is one step without a mouth picture, in which the next code is
    // read.
    face->mouthImage = -1;
    const std::int32_t code = MgGuide_NextCode();
    if (code != 0) {
        StartSequence(face, static_cast<std::uint32_t>(MgGuide_TalkSequence(code)));
    }
}

void MgGuide_RandomMouthStep(MgGuideFace* face, const MgGuideMouthSequence* sequences, int32_t count, int32_t ticks,
                             int32_t allowed) {
    // When not allowed, the sequence is not advanced. A new one may still be started below, but it
    // is not played until allowed.
    if (allowed != 0 && PlaySequence(face, sequences, count, ticks)) {
        return;
    }
    face->mouthImage = -1;
    // One chance in 21 per step, which makes the pauses uneven.
    if (Random_Next() % kMumbleChance == 0) {
        // The count is a divisor here, so it must not be 0.
        StartSequence(face, Random_Next() % static_cast<std::uint32_t>(count));
    }
}

void MgGuide_BlinkStep(MgGuideFace* face, int32_t frames, int32_t ticks, int32_t allowed) {
    if (allowed != 0 && (face->flags & MG_GUIDE_BLINKING) != 0) {
        face->blinkCounter += 1;
        // With seven frames of two ticks the counter runs over 14. Frame 6 is reached at 12, and
        // the blink ends there.
        face->blinkFrame = (face->blinkCounter % static_cast<std::uint32_t>(frames * ticks)) / static_cast<std::uint32_t>(ticks);
        // Clearing the flag leaves the last frame in place for this update; the next one sets the
        // eyes back to frame 0.
        if (face->blinkFrame == static_cast<std::uint32_t>(frames - 1)) {
            face->flags &= ~MG_GUIDE_BLINKING;
        }
        return;
    }
    face->blinkFrame = 0;
    face->flags &= ~MG_GUIDE_BLINKING;
    // One chance in 61 per step that is not part of a running blink.
    if (Random_Next() % kBlinkChance == 0) {
        face->blinkCounter = 0;
        face->flags |= MG_GUIDE_BLINKING;
    }
}

// ---- 6. node callbacks ------------------------------------------------------------------------------

} // extern "C"

namespace {

void HideOwnContent(UiNode* node) {
    // The node stays in the tree and keeps its callback, but the layout's own picture gives way to
    // the one the callback draws.
    node->flags = static_cast<std::uint16_t>(node->flags & ~UI_NODE_SHOWN);
}

void EyesMouth(const MgGuideFace& face, const std::uint32_t (&eyes)[2][7], std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        HideOwnContent(node);
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    // The eye tables have seven columns, so the frame is kept at 6 or below.
    const std::uint32_t frame = std::min<std::uint32_t>(face.blinkFrame, 6);
    switch (node->value) {
    case 0: MgGuide_DrawNodeImage(node, static_cast<std::int32_t>(eyes[0][frame])); break;
    case 1: MgGuide_DrawNodeImage(node, static_cast<std::int32_t>(eyes[1][frame])); break;
    // Between sequences this is -1, and nothing is drawn.
    case 2: MgGuide_DrawNodeImage(node, face.mouthImage); break;
    default: break;
    }
}

// The picture at the node's place in its own group, stretched by the steps.
void DrawScaled(const UiNode* node, std::int32_t index, float scale, std::int32_t step) {
    // A negative index means no picture. The type is tested because the group is read from the
    // image node.
    if (node == nullptr || node->type != UI_NODE_IMAGE || index < 0) {
        return;
    }
    const ImageRecord* image = Image_Get(reinterpret_cast<const UiImageNode*>(node)->group, index);
    if (image == nullptr) {
        return;
    }
    std::int32_t origin[2];
    UiNode_GetDrawPos(origin);
    Gfx_CallList(gMgSpriteSetupList);
    Image_LoadTexture(image);
    // The size and the texture step have to fit together: at scale 0.6 a picture 32 wide covers 19
    // pixels, and the larger step runs through the whole texture in them.
    Gfx_DrawTexRect(origin[0] + node->x, origin[1] + node->y, static_cast<std::int32_t>(std::lround(image->width * scale)),
                    static_cast<std::int32_t>(std::lround(image->height * scale)), 0, 0, step, step, 0);
    Gfx_CallList(gMgSpriteResetList);
}

MgObj* IconOf(std::int32_t player) {
    MgGuide* g = G();
    if (g == nullptr || player < 0 || player >= MG_GUIDE_ICONS) {
        return nullptr;
    }
    // Takes the slot number for the player number, as MgGuide_CreateIcons fills the slots in that
    // order.
    MgObj* icon = &g->icons[player];
    // A slot not in use counts as no icon, which is the case on any panel without icons.
    return (icon->flags & MG_OBJ_ACTIVE) != 0 ? icon : nullptr;
}

// The pad face's stick and buttons: still, looking about, a grow request on L + R, the cheer.
void ReadPad(std::int32_t p) {
    MgGuidePadFace& face = G()->padFaces[p];
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    const PadState* pad = PadStatePtrs[p];
    // A centred stick brings the face back to state 0, even out of state 2.
    if (pad->x == 0.0f && pad->y == 0.0f) {
        MgGuide_SetPadFaceState(p, 0);
    } else if (face.state == 0) {
        // Entered from state 0 only, so a stick held over does not restart state 1 or cut state 2
        // short.
        MgGuide_SetPadFaceState(p, 1);
    }
    MgObj* icon = IconOf(p);
    if ((pad->held & (kL | kR)) == (kL | kR)) {
        if (icon != nullptr) {
            // Repeated while both are held; MgGuide_StartIconAnim plays its sound only the first
            // time.
            MgGuide_StartIconAnim(icon, MG_GUIDE_ICON_GROW);
        }
    } else if (icon != nullptr && (icon->flags & MG_GUIDE_ICON_GROW) != 0) {
        // Once either is let go the flag is taken back, and MgGuide_UpdateIcon shrinks the icon
        // again.
        icon->flags &= ~MG_GUIDE_ICON_GROW;
        Sound_PlayEffect(kEffectCursor);
    }
    // Comes last, so it overrides the state chosen from the stick. States 3 and 4 do not read the
    // pad, so the cheer runs to its end.
    if (pad->held == kCheer) {
        MgGuide_SetPadFaceState(p, 3);
        if (icon != nullptr) {
            MgGuide_StartIconAnim(icon, MG_GUIDE_ICON_FLIP_OUT);
        }
    }
}

// The picture of the pad face's state; a state's last (or chosen) picture moves it on.
std::int32_t PadFacePicture(std::int32_t p) {
    MgGuidePadFace& face = G()->padFaces[p];
    // Copied before the switch, as MgGuide_SetPadFaceState sets the counter back to 0.
    const std::uint32_t c = face.counter;
    switch (face.state) {
    case 1: {
        // Eight pictures of two ticks each, repeated until something else changes the state. At
        // picture 5 there are 20 chances in 101 per tick of going to state 2.
        const std::uint32_t e = (c >> 1) & 7;
        if (e == 5 && Random_Next() % 101 < 20) {
            MgGuide_SetPadFaceState(p, 2);
        }
        return static_cast<std::int32_t>(gMgGuidePadFace1[e]);
    }
    case 2: {
        const std::uint32_t e = (c % 12) / 2;
        // Picture 5 is first reached at counter 10 and the state changes at once, so it is seen
        // for one tick. The remaining states end in the same way.
        if (e == 5) {
            MgGuide_SetPadFaceState(p, 1);
        }
        return static_cast<std::int32_t>(gMgGuidePadFace2[e]);
    }
    case 3: {
        const std::uint32_t e = (c % 10) / 2;
        // State 3 goes on to state 4, and state 4 to state 0, where the pad is read again.
        if (e == 4) {
            MgGuide_SetPadFaceState(p, 4);
        }
        return static_cast<std::int32_t>(gMgGuidePadFace3[e]);
    }
    case 4: {
        const std::uint32_t e = (c % 18) / 2;
        if (e == 8) {
            MgGuide_SetPadFaceState(p, 0);
        }
        return static_cast<std::int32_t>(gMgGuidePadFace4[e]);
    }
    default: return 0;
    }
}

} // namespace

extern "C" {

void MgGuide_EyesMouthCallbackP(int32_t event, UiNode* node) {
    if (G() != nullptr) {
        EyesMouth(G()->face0, gMgGuideFace0Eyes, event, node);
    }
}

void MgGuide_EyesMouthCallbackB(int32_t event, UiNode* node) {
    if (G() != nullptr) {
        EyesMouth(G()->face2, gMgGuideFace2Eyes, event, node);
    }
}

void MgGuide_EyesMouthCallbackK(int32_t event, UiNode* node) {
    if (G() != nullptr) {
        EyesMouth(G()->face1, gMgGuideFace1Eyes, event, node);
    }
}

void MgGuide_DrawNodeImage(UiNode* node, int32_t index) {
    DrawScaled(node, index, 1.0f, kOneTexel);
}

void MgGuide_PadFaceCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        // Done when the callback is bound, so the layout's own picture does not show under the
        // drawn one.
        HideOwnContent(node);
        return;
    }
    const auto p = static_cast<std::int32_t>(node->value);
    // For a computer player nothing is drawn, and the pad is not read either.
    if (event != UI_EVENT_DRAW || G() == nullptr || p >= MG_PLAYERS || !IsHuman(p)) {
        return;
    }
    MgGuidePadFace& face = G()->padFaces[p];
    // Counted per draw event, so the pad faces run at the rate of drawing and not by frameCounter.
    face.counter += 1;
    if (face.state >= 0 && face.state <= 2) {
        ReadPad(p);
    }
    MgGuide_DrawNodeImage(node, PadFacePicture(p));
}

void MgGuide_SetPadFaceState(int32_t player, int32_t state) {
    if (G() != nullptr && player >= 0 && player < MG_PLAYERS) {
        // Sets the counter back to 0 together with the state, so a state starts at its first
        // picture.
        G()->padFaces[player] = MgGuidePadFace{0, state};
    }
}

void MgGuide_PlayerNumberCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        HideOwnContent(node);
        return;
    }
    const auto p = static_cast<std::int32_t>(node->value);
    if (event == UI_EVENT_DRAW && IsHuman(p)) {
        // At 0.6 of its size: the texture steps 1024 / 0.6.
        DrawScaled(node, p + 6, 0.6f, 1707);
    }
}

void MgGuide_PlayerBoxCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW && G() != nullptr && node->type == UI_NODE_IMAGE) {
        // This node keeps its own picture, so only the index is set, unlike the callbacks that
        // draw in place of the node.
        reinterpret_cast<UiImageNode*>(node)->index = G()->player;
    }
}

// ---- 7. inline images -------------------------------------------------------------------------------

} // extern "C"

namespace {

void Cycle(InlineImageSlot* slot, std::int32_t group, const std::uint32_t* cycle, std::uint32_t period) {
    const std::uint32_t frames = G() != nullptr ? G()->frameCounter : 0;
    // The period must be twice the table's length: 26 leaves remainders up to 25, and half of that
    // is index 12, the last of 13. Since the counter is shared, slots with the same period stay in
    // step.
    slot->image = Image_Get(group, static_cast<std::int32_t>(cycle[(frames % period) / 2]));
}

} // namespace

extern "C" {

void MgGuide_InlineAnimCallback0(InlineImageSlot* slot, InlineImagePlacement* /*placement*/) {
    Cycle(slot, MG_GUIDE_INLINE_GROUP_A, gMgGuideInlineCycle0, 26);
}

void MgGuide_InlineAnimCallback1(InlineImageSlot* slot, InlineImagePlacement* /*placement*/) {
    Cycle(slot, MG_GUIDE_INLINE_GROUP_B, gMgGuideInlineCycle1, 50);
}

void MgGuide_InlineAnimCallback2(InlineImageSlot* slot, InlineImagePlacement* /*placement*/) {
    Cycle(slot, MG_GUIDE_INLINE_GROUP_B, gMgGuideInlineCycle2, 50);
}

void MgGuide_InlineAnimCallback3(InlineImageSlot* slot, InlineImagePlacement* /*placement*/) {
    Cycle(slot, MG_GUIDE_INLINE_GROUP_A, gMgGuideInlineCycle3, 50);
}

void MgGuide_InlinePlayerCallback(InlineImageSlot* slot, InlineImagePlacement* /*placement*/) {
    const std::int32_t player = G() != nullptr ? G()->player : 0;
    // Humans have the pictures four further on: player 2 shows 6 as a human and 2 as a computer.
    slot->image = Image_Get(MG_GUIDE_PLAYER_GROUP, IsHuman(player) ? player + 4 : player);
}

void MgGuide_InlineDigitCallback(InlineImageSlot* slot, InlineImagePlacement* /*placement*/) {
    const std::uint32_t number = G() != nullptr ? G()->number : 0;
    const std::int32_t digit = MgGuide_Digit(number, slot->value);
    slot->image = Image_Get(MG_GUIDE_DIGIT_GROUP, gMgGuideDigitImages[digit]);
}

// Leading zeros are left blank: 7 gives blank, blank, 7, while 305 gives 3, 0, 5.
int32_t MgGuide_Digit(uint32_t number, int32_t place) {
    switch (place) {
    case 0: return number % 1000 < 100 ? kBlank : static_cast<std::int32_t>(number % 1000 / 100);
    // A zero in the tens is blank below 100 only; in 105 it has to be drawn between the other two
    // digits.
    case 1: return number % 100 < 10 && number < 100 ? kBlank : static_cast<std::int32_t>(number % 100 / 10);
    default: return static_cast<std::int32_t>(number % 10);
    }
}

// ---- 8. controller icons ----------------------------------------------------------------------------

void MgGuide_CreateIcons(void) {
    MgGuide* g = G();
    if (g == nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < MG_GUIDE_ICONS; ++p) {
        MgObj* icon = MgObj_Alloc(&g->iconPool, &MgGuide_UpdateIcon);
        if (icon == nullptr) {
            continue;
        }
        if (g->iconModel != nullptr) {
            Obj_AttachModel(&icon->node, 0, -1, g->iconModel);
        }
        // Starts unseen at zero size; the icon grows once ReadPad sets the grow flag.
        icon->node.scale = Vec3f{0.0f, 0.0f, 0.0f};
        icon->node.position = Vec3f{kIconX[p], kIconY, 0.0f};
    }
}

void MgGuide_FreeIcons(void) {
    if (MgGuide* g = G()) {
        MgObj_FreeAll(&g->iconPool);
    }
}

void MgGuide_StartIconAnim(MgObj* icon, uint32_t flags) {
    static constexpr struct {
        std::uint32_t flag;
        std::int32_t effect;
    } kSounds[] = {{MG_GUIDE_ICON_GROW, kEffectCursor}, {MG_GUIDE_ICON_FLIP_OUT, kEffectConfirm},
                   {MG_GUIDE_ICON_FLIP_IN, kEffectCursor}};
    for (const auto& s : kSounds) {
        // The flags are compared before they are set below, so the sound comes when an animation
        // starts and not on repeated requests.
        if ((flags & s.flag) != 0 && (icon->flags & s.flag) == 0) {
            Sound_PlayEffect(s.effect);
        }
    }
    icon->flags |= flags;
    // The flips are timed by age, so they start from 0.
    icon->age = 0;
}

void MgGuide_UpdateIcon(void) {
    MgObj* icon = MgCurrentObj;
    if (icon == nullptr) {
        return;
    }
    SceneObject& node = icon->node;
    const std::int32_t age = icon->age;
    // Age 4 gives 0x4000, a quarter turn, where the cosine is 0; that is why both flips last while
    // age is below 5.
    const float cosine = Math_CosS(static_cast<std::uint16_t>(kIconStep * age));
    if ((icon->flags & MG_GUIDE_ICON_FLIP_IN) != 0) {
        if (age < 5) {
            // Turns back from a quarter turn at age 0 to upright at age 4.
            node.rotation.z = static_cast<std::int16_t>(std::lround(kQuarterTurn * cosine));
        } else {
            node.rotation.z = 0;
            icon->flags &= ~MG_GUIDE_ICON_FLIP_IN;
            icon->age = 0;
        }
    }
    if ((icon->flags & MG_GUIDE_ICON_FLIP_OUT) != 0) {
        if (age < 5) {
            // Turns from upright to a quarter turn, the reverse of the flip in.
            node.rotation.z = static_cast<std::int16_t>(std::lround((1.0f - cosine) * kQuarterTurn));
        } else {
            icon->flags &= ~MG_GUIDE_ICON_FLIP_OUT;
            // The flip out goes over into the flip in, which sets age to 0. The flip in is tested
            // further up, so it first moves in the next update, with its age read anew.
            MgGuide_StartIconAnim(icon, MG_GUIDE_ICON_FLIP_IN);
        }
    }
    const float step = (icon->flags & MG_GUIDE_ICON_GROW) != 0 ? kIconScaleStep : -kIconScaleStep;
    // A full change of size takes four updates, and the limits hold it between 0 and 1 whichever
    // way it goes.
    const float scale = std::clamp(node.scale.x + step, 0.0f, 1.0f);
    node.scale = Vec3f{scale, scale, scale};
}

int32_t MgGuide_DrawIconModel(int32_t event, SceneNode* /*node*/) {
    const MgGuide* g = G();
    if (event != 5 || g == nullptr) {
        return 0;
    }
    Game::Put(kDecalCombine0, kDecalCombine1);
    // The sprite's list was built against a texture segment, so the pixels are put in place before
    // it is called.
    Game::Put(MgDraw::kSegment15,
              reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG_GUIDE_ICON_GROUP, 0))));
    if (g->iconSprite != nullptr) {
        Gfx_CallList(g->iconSprite);
    }
    // Leaves the drawing state reset for whatever is drawn after the icon.
    Render_ResetState();
    return 0;
}

} // extern "C"
