// The academy's item index (page 19): the edition groups, then the name and kind tabs, zooming into
// the list that builds the item list of page 20.

#include "game/fragments/vevov_zantrel_academy/AcademyItems.h"

#include "../../core/BigEndian.h"
#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Runs a mode machine kept in gItemIndex, the state that the setup, the update and the list
// callbacks share. An update first turns pad input into a change of mode, choice or cursor, then
// moves the pictures one step for the mode now in force, and returns the number of the page to
// show next. Opening modes shrink the chosen picture aside and closing modes grow it back to a
// saved place; the mode moves on only when the picture arrives. ItemIndex_Init must bind the nodes
// and pictures before the first update, and it keeps the mode, so a visitor coming back from page
// 20 finds the same list open.
ItemIndexState gItemIndex = {};

namespace {

using AcademyDetail::Name;

constexpr const char* kSource = "vevov_zantrel_academy/fragment44_205C30";
// ItemIndex_Update returns one of these page numbers; kStay is this page's own, meaning no change.
constexpr std::uint16_t kStay = 19, kList = 20, kLibrary = 7;
constexpr std::uint16_t kLayout = 120, kTitleLayout = 53;
constexpr std::int32_t kMessageGroups[] = {8, 10, 9, 11, 7};
constexpr std::int32_t kImageGroups[] = {55, 323};
constexpr std::uint16_t kTitleTexts = 54, kTitleText = 16;
constexpr std::uint16_t kExtendedGroup = 177, kPlainGroup = 323;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kChooseCue = 193;
// First records of three runs in one shared table: names from 0, second-generation kinds from 10
// and first-generation kinds from 17. The 7 second-generation kinds fill 10 to 16, so a change to
// a count must agree with the next start.
constexpr std::int32_t kNameRecords = 0, kSecondGenKinds = 10, kFirstGenKinds = 17;
constexpr std::int16_t kSecondGenKindItems = 7, kFirstGenKindItems = 5;
constexpr float kGroupX = 120.0f, kGroupY = 180.0f, kTabX = 120.0f, kTabY = 260.0f;
constexpr float kAsideScale = 0.6f, kFadedScale = 0.01f, kPointedScale = 1.1f;
// Scale changes per update, then the distances at which a move snaps to its end. Closing needs the
// larger snap because Grow comes up from below its target, where truncation to an integer gives
// one less until the target is met exactly.
constexpr float kChosenStep = 0.1f, kOtherStep = 0.4f, kOpenSnap = 0.2f, kCloseSnap = 1.0f;

ItemIndexState& S() {
    return gItemIndex;
}

#define SET_LABEL(node, group, index) AcademyDetail::SetLabel((node), (group), (index), kSource, __LINE__)

bool SecondGen() {
    return S().group == ITEM_INDEX_SECOND_GEN;
}

void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

void SetScale(AcademyStripImage* rec, float scale) {
    rec->scaleX = scale;
    rec->scaleY = scale;
}

void Place(AcademyStripImage* rec, float scale, float x, float y) {
    SetScale(rec, scale);
    rec->centreX = x;
    rec->centreY = y;
}

// The pointers follow s.group, so this must run again after the group changes and before anything
// moves or scales through them.
void ChooseGroupPictures(ItemIndexState& s) {
    s.chosenGroup = SecondGen() ? &s.secondGenPicture : &s.firstGenPicture;
    s.otherGroup = SecondGen() ? &s.firstGenPicture : &s.secondGenPicture;
}

void ChooseTabPictures(ItemIndexState& s, bool names) {
    s.chosenTab = names ? &s.namePicture : &s.kindPicture;
    s.otherTab = names ? &s.kindPicture : &s.namePicture;
}

// Covers a quarter of the remaining distance, so a move starts fast and slows down: from 200
// toward 120 it gives 180, then 165. By itself it would only creep up on the target, hence the
// snaps in Shrink and Grow.
float Toward(float at, float to) {
    return at + (to - at) / 4.0f;
}

// The chosen picture shrinks toward its place while the other fades; true once it is there.
bool Shrink(AcademyStripImage* chosen, AcademyStripImage* other, float x, float y) {
    // From the pointed scale of 1.1 the chosen picture needs five steps to reach 0.6, while the
    // other falls from 1.0 to 0.6, 0.2 and then the floor of 0.01. The floor keeps the scale above
    // zero.
    SetScale(chosen, std::max(chosen->scaleX - kChosenStep, kAsideScale));
    SetScale(other, std::max(other->scaleX - kOtherStep, kFadedScale));
    chosen->centreX = Toward(chosen->centreX, x);
    chosen->centreY = Toward(chosen->centreY, y);
    // This is a one-sided test that expects the picture to come from the right and from below. One
    // that starts left of x or above y is put on the target at the first step.
    if (chosen->centreX < x + kOpenSnap) {
        chosen->centreX = x;
    }
    if (chosen->centreY < y + kOpenSnap) {
        chosen->centreY = y;
    }
    // Only the position decides the end, not the scale. Truncation lets 120.9 count as 120, so the
    // move can end just before the snap would apply.
    return static_cast<std::int32_t>(chosen->centreX) == static_cast<std::int32_t>(x) &&
           static_cast<std::int32_t>(chosen->centreY) == static_cast<std::int32_t>(y);
}

// Back to where it was opened from.
bool Grow(AcademyStripImage* chosen, AcademyStripImage* other, std::int16_t savedX, std::int16_t savedY) {
    // The chosen picture returns to the pointed scale of 1.1 and the other to 1.0, the sizes that
    // the resting modes expect, so nothing jumps when the move ends.
    SetScale(chosen, std::min(chosen->scaleX + kChosenStep, kPointedScale));
    SetScale(other, std::min(other->scaleX + kOtherStep, 1.0f));
    const auto x = static_cast<float>(savedX), y = static_cast<float>(savedY);
    chosen->centreX = Toward(chosen->centreX, x);
    chosen->centreY = Toward(chosen->centreY, y);
    // The mirror of the test in Shrink: it expects a move to the right and down. With a saved x of
    // 200, a centre of 199.2 would truncate to 199 and not match, so anything above 199 is set to
    // 200.
    if (chosen->centreX > x - kCloseSnap) {
        chosen->centreX = x;
    }
    if (chosen->centreY > y - kCloseSnap) {
        chosen->centreY = y;
    }
    return static_cast<std::int32_t>(chosen->centreX) == savedX &&
           static_cast<std::int32_t>(chosen->centreY) == savedY;
}

// Drops the fraction. Grow compares truncated centres with these whole numbers, so both sides must
// stay integers.
void Save(const AcademyStripImage& picture, std::int16_t& x, std::int16_t& y) {
    x = static_cast<std::int16_t>(picture.centreX);
    y = static_cast<std::int16_t>(picture.centreY);
}

// Stops at both ends without wrapping, and Up wins if both directions are set. With a count of 0
// the Down test compares against -1, so a cursor at 0 stays there. The cue sounds only when the
// cursor really moves.
void UpDown(std::int16_t& cursor, std::int16_t count) {
    const std::uint16_t repeated = gAcademyPad.repeated;
    if ((repeated & PAD_BUTTON_D_UP) != 0 && cursor > 0) {
        --cursor;
        Academy_PlaySound(kMoveCue);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && cursor < count - 1) {
        ++cursor;
        Academy_PlaySound(kMoveCue);
    }
}

} // namespace

namespace AcademyDetail {

// Wipes the whole state, bound node pointers and saved positions included, so ItemIndex_Init has
// to run before the next update. ItemIndex_Reset is the lighter form, which leaves nodes, pictures
// and lists alone.
void ResetItemIndex() {
    gItemIndex = ItemIndexState{};
    gItemIndex.group = ITEM_INDEX_FIRST_GEN;
}

} // namespace AcademyDetail

extern "C" {

// Reads n packed big-endian records into native items. Reads go through fixed byte offsets rather
// than a struct cast, so neither the host's byte order nor its padding matters. The caller must
// supply n whole records and room for n items.
void AcademyItemRecords_Convert(AcademyTextItem* items, const uint8_t* records, int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint8_t* r = records + ITEM_RECORD_BYTES * i;
        AcademyTextItem& item = items[i];
        // Clears the item first, so fields that the record does not supply start from their
        // defaults and not from the previous list.
        item = AcademyTextItem{};
        item.state = static_cast<std::int16_t>(Game::ReadBe16(r));
        item.x = static_cast<std::int16_t>(Game::ReadBe16(r + 2));
        item.y = static_cast<std::int16_t>(Game::ReadBe16(r + 4));
        item.group = Game::ReadBe32(r + 8);
        item.index = Game::ReadBe32(r + 12);
        item.width = static_cast<std::int16_t>(Game::ReadBe16(r + 20));
        // The colours are four single bytes each, so they are copied in order with no byte swap.
        std::memcpy(item.normalColour, r + 22, 4);
        std::memcpy(item.selectedColour, r + 26, 4);
    }
}

// Rebuilds both lists for the current group. The names come from the same records for either
// group, but the kinds differ, so this must run again whenever s.group changes. The cursors are
// left alone.
void ItemIndex_BuildLists(void) {
    ItemIndexState& s = S();
    // The first generation fills only 5 kind entries against 7 for the second, so without the
    // clearing two old entries would stay behind after a change of group.
    std::memset(s.names, 0, sizeof s.names);
    std::memset(s.kinds, 0, sizeof s.kinds);
    const auto* records =
        static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.itemRecords));
    if (records == nullptr) {
        // Zero counts keep UpDown from moving down into the cleared lists.
        s.nameCount = s.kindCount = 0;
        return;
    }
    AcademyItemRecords_Convert(s.names, records + ITEM_RECORD_BYTES * kNameRecords, ITEM_INDEX_NAME_ITEMS);
    s.nameCount = AcademyLib_LoadTextList(s.names, ITEM_INDEX_NAME_ITEMS);
    const std::int16_t kinds = SecondGen() ? kSecondGenKindItems : kFirstGenKindItems;
    AcademyItemRecords_Convert(
        s.kinds, records + ITEM_RECORD_BYTES * (SecondGen() ? kSecondGenKinds : kFirstGenKinds), kinds);
    s.kindCount = AcademyLib_LoadTextList(s.kinds, kinds);
}

void ItemIndex_Reset(void) {
    ItemIndexState& s = S();
    s.mode = ITEM_INDEX_GROUPS;
    s.group = ITEM_INDEX_FIRST_GEN;
    s.kindTab = ITEM_INDEX_TAB_NAME;
    s.nameCursor = s.kindCursor = 0;
}

// Hides all titles and windows, then shows the pair that belongs to the mode. Moving pictures and
// open lists therefore have neither. It reads only s.mode, so it must be called after the mode is
// set.
void ItemIndex_SetVisibility(void) {
    ItemIndexState& s = S();
    for (int i = 0; i < 4; ++i) {
        SetContent(s.titles[i], false);
        SetContent(s.windows[i], false);
    }
    // The tab pictures stay hidden while the group level is shown or moving, and appear once the
    // tabs have been reached.
    const bool groups =
        s.mode == ITEM_INDEX_GROUPS || s.mode == ITEM_INDEX_OPENING_TABS || s.mode == ITEM_INDEX_CLOSING_TABS;
    // Nodes: 0 "name", 1 "koka", 2 "mor_", 3 "aur_".
    AcademyDetail::ShowNode(s.pictureNodes[0], !groups);
    AcademyDetail::ShowNode(s.pictureNodes[1], !groups);
    AcademyDetail::ShowNode(s.pictureNodes[2], true);
    AcademyDetail::ShowNode(s.pictureNodes[3], true);
    if (s.mode == ITEM_INDEX_GROUPS) {
        for (int i = 2; i < 4; ++i) {
            SetContent(s.titles[i], true);
            SetContent(s.windows[i], true);
        }
    } else if (s.mode == ITEM_INDEX_TABS) {
        for (int i = 0; i < 2; ++i) {
            SetContent(s.titles[i], true);
            SetContent(s.windows[i], true);
        }
    }
}

// Derives the highlight afresh from the mode and the choice, so no earlier highlight has to be
// undone by its caller. The two cursor nodes serve both levels: the name cursor marks the left
// choice and the kind cursor the right one, so in the groups mode the kind cursor stands at the
// second generation.
void ItemIndex_PaintTabs(void) {
    ItemIndexState& s = S();
    AcademyDetail::ShowNode(s.nameCursorNode, false);
    AcademyDetail::ShowNode(s.kindCursorNode, false);
    for (UiNode* title : s.titles) {
        AcademyDetail::SetTextColours(title, AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
    }
    // Titles: 0 "n_f_", 1 "k_f_", 2 "a_f_", 3 "g_f_".
    int title = -1;
    bool right = false;
    if (s.mode == ITEM_INDEX_TABS) {
        right = s.kindTab == ITEM_INDEX_TAB_KIND;
        title = right ? 1 : 0;
    } else if (s.mode == ITEM_INDEX_GROUPS) {
        right = SecondGen();
        title = right ? 3 : 2;
    }
    // During a move or in an open list nothing is highlighted, and both cursors stay hidden.
    if (title < 0) {
        return;
    }
    AcademyDetail::ShowNode(right ? s.kindCursorNode : s.nameCursorNode, true);
    AcademyDetail::SetTextColours(s.titles[title], AcademyDetail::kLabelChosen, AcademyDetail::kLabelChosen);
}

// The callback receives only an event and a node, so the list, its count and its cursor come from
// gItemIndex at the time of the call.
void ItemIndex_NameListCallback(int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().names, S().nameCount, S().nameCursor);
}

void ItemIndex_KindListCallback(int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().kinds, S().kindCount, S().kindCursor);
}

void ItemIndex_Init(void) {
    ItemIndexState& s = S();
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    const bool extended = Academy_IsExtendedInfoOn() != 0;
    Text_ClearInlineImages(s.inlineImages, 2);
    Text_SetInlineImages(s.inlineImages, 2);
    Text_SetInlineImage(0, Image_Get(55, 0), nullptr, 0);
    Text_SetInlineImage(1, extended ? Image_Get(55, 1) : Image_Get(323, 0), nullptr, 0);

    Academy_OpenLayout(kLayout);
    Academy_OpenLayout(kTitleLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);
    // This order is shared by pictureNodes, the records array below and the indexes in
    // ItemIndex_SetVisibility and ItemIndex_Update: 0 and 1 are the tabs, 2 and 3 the groups.
    // Reordering one means reordering all of them.
    const std::uint32_t pictures[4] = {Name("name"), Name("koka"), Name("mor_"), Name("aur_")};
    for (int i = 0; i < 4; ++i) {
        s.pictureNodes[i] = AcademyLib_FindNode(root, pictures[i]);
    }
    // The second editions' picture by the extended information, before its copy is taken.
    if (UiNode* second = s.pictureNodes[3]) {
        // The casts below are valid only for an image node; another type is reported and left
        // unchanged.
        if (second->type != UI_NODE_IMAGE) {
            UiNode_ReportTypeMismatch(second, UI_NODE_IMAGE, kSource, __LINE__);
        } else {
            reinterpret_cast<UiImageNode*>(second)->group = extended ? kExtendedGroup : kPlainGroup;
            reinterpret_cast<UiImageNode*>(second)->index = 1;
        }
    }
    AcademyStripImage* records[4] = {&s.namePicture, &s.kindPicture, &s.firstGenPicture, &s.secondGenPicture};
    for (int i = 0; i < 4; ++i) {
        AcademyLib_BindNodeCopy(root, pictures[i], records[i]);
    }
    s.nameCursorNode = AcademyLib_FindNode(root, Name("te_1"));
    s.kindCursorNode = AcademyLib_FindNode(root, Name("te_3"));
    for (UiNode* cursor : {s.nameCursorNode, s.kindCursorNode}) {
        UiNode_SetCallback(cursor, reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
    }
    const std::uint32_t windows[4] = {Name("n_wi"), Name("k_wi"), Name("a_wi"), Name("g_wi")};
    const std::uint32_t titles[4] = {Name("n_f_"), Name("k_f_"), Name("a_f_"), Name("g_f_")};
    for (int i = 0; i < 4; ++i) {
        s.windows[i] = AcademyLib_FindNode(root, windows[i]);
        s.titles[i] = AcademyLib_FindNode(root, titles[i]);
    }
    s.nameFrame = AcademyLib_FindNode(root, Name("nnnn"));
    s.kindFrame = AcademyLib_FindNode(root, Name("kkkk"));
    for (UiNode* frame : {s.nameFrame, s.kindFrame}) {
        if (frame != nullptr) {
            // The list frames start hidden. The end of ItemIndex_Update shows the one whose list
            // is open, also on a return straight into a list.
            frame->flags &= static_cast<std::uint16_t>(~(UI_NODE_ACTIVE | UI_NODE_SHOWN));
        }
    }
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("n_n_")),
                       reinterpret_cast<std::uintptr_t>(&ItemIndex_NameListCallback), 0);
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("k_k_")),
                       reinterpret_cast<std::uintptr_t>(&ItemIndex_KindListCallback), 0);
    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindNodePair(title, Name("tit1"), Name("tit2"), &s.titleBar);
    SET_LABEL(AcademyLib_FindNode(title, Name("titl")), kTitleTexts, kTitleText);

    ItemIndex_BuildLists();
    ItemIndex_PaintTabs();
    ChooseGroupPictures(s);
    // The mode is whatever the last visit left. For the tabs, the group picture must be put aside
    // here, because the update of that mode touches only the tab pictures. For the groups, the
    // update resets both pictures anyway.
    if (s.mode == ITEM_INDEX_GROUPS || s.mode == ITEM_INDEX_TABS) {
        ItemIndex_SetVisibility();
        Place(s.chosenGroup, kAsideScale, kGroupX, kGroupY);
        SetScale(s.otherGroup, kFadedScale);
    } else if (s.mode == ITEM_INDEX_NAMES || s.mode == ITEM_INDEX_KINDS) {
        // Back from the list: it stands open at once.
        ChooseTabPictures(s, s.mode == ITEM_INDEX_NAMES);
        ItemIndex_SetVisibility();
        // Both levels are placed at their end positions without a move. The saved positions are
        // still in gItemIndex, so B can later grow the tab and then the group back to where they
        // were.
        Place(s.chosenGroup, kAsideScale, kGroupX, kGroupY);
        SetScale(s.otherGroup, kFadedScale);
        Place(s.chosenTab, kAsideScale, kTabX, kTabY);
        SetScale(s.otherTab, kFadedScale);
    }
}

uint16_t ItemIndex_Update(void) {
    ItemIndexState& s = S();
    const std::uint16_t pressed = gAcademyPad.pressed;
    const bool a = (pressed & PAD_BUTTON_A) != 0, b = (pressed & PAD_BUTTON_B) != 0;
    const bool left = (pressed & PAD_BUTTON_D_LEFT) != 0, right = (pressed & PAD_BUTTON_D_RIGHT) != 0;
    // Input is taken only in the four resting modes; the moving ones fall to the default, so a
    // press during a move is ignored.
    switch (s.mode) {
    case ITEM_INDEX_GROUPS:
        if (b) {
            Academy_PlaySound(kBackCue);
            return kLibrary;
        }
        // The first generation is on the left and the second on the right, so a press toward the
        // side already chosen does nothing.
        if ((SecondGen() && left) || (!SecondGen() && right)) {
            s.group = SecondGen() ? ITEM_INDEX_FIRST_GEN : ITEM_INDEX_SECOND_GEN;
            Academy_PlaySound(kMoveCue);
            ItemIndex_BuildLists();
        } else if (a) {
            Academy_PlaySound(kOpenCue);
            s.mode = ITEM_INDEX_OPENING_TABS;
            // Keeps the picture's resting place before Shrink starts to move it; Grow needs it to
            // find the way back.
            Save(SecondGen() ? s.secondGenPicture : s.firstGenPicture, s.savedGroupX, s.savedGroupY);
            ItemIndex_SetVisibility();
        }
        break;
    case ITEM_INDEX_TABS:
        if (b) {
            Academy_PlaySound(kBackCue);
            s.mode = ITEM_INDEX_CLOSING_TABS;
            ItemIndex_SetVisibility();
        } else if (s.kindTab == ITEM_INDEX_TAB_KIND && left) {
            s.kindTab = ITEM_INDEX_TAB_NAME;
            Academy_PlaySound(kMoveCue);
        } else if (s.kindTab == ITEM_INDEX_TAB_NAME && right) {
            s.kindTab = ITEM_INDEX_TAB_KIND;
            Academy_PlaySound(kMoveCue);
        } else if (a) {
            Academy_PlaySound(kOpenCue);
            if (s.kindTab == ITEM_INDEX_TAB_KIND) {
                s.mode = ITEM_INDEX_OPENING_KINDS;
                // A list opened from the tabs starts at the top, so a cursor from the other
                // group's longer kind list cannot carry over.
                s.kindCursor = 0;
                Save(s.kindPicture, s.savedTabX, s.savedTabY);
            } else {
                s.mode = ITEM_INDEX_OPENING_NAMES;
                s.nameCursor = 0;
                Save(s.namePicture, s.savedTabX, s.savedTabY);
            }
            ItemIndex_SetVisibility();
        }
        break;
    case ITEM_INDEX_NAMES:
        if (a) {
            Academy_PlaySound(kChooseCue);
            AcademyItems_ResetCursor();
            gAcademyItems.edition = s.group;
            AcademyItems_BuildIndexList(s.nameCursor, SecondGen() ? 6 : 12);
            // The mode stays ITEM_INDEX_NAMES, which is what makes the next ItemIndex_Init open
            // this list again with its cursor in place.
            return kList;
        }
        if (b) {
            Academy_PlaySound(kBackCue);
            s.mode = ITEM_INDEX_CLOSING_NAMES;
            ItemIndex_SetVisibility();
        } else {
            UpDown(s.nameCursor, s.nameCount);
        }
        break;
    case ITEM_INDEX_KINDS:
        if (a) {
            Academy_PlaySound(kChooseCue);
            AcademyItems_ResetCursor();
            gAcademyItems.edition = s.group;
            if (SecondGen()) {
                AcademyItems_BuildPocketListSecondGen(s.kindCursor);
            } else {
                // The clamp protects only the array access; the builder still gets the cursor as
                // it stands. Its second argument is the low 16 bits of the chosen entry's index.
                const std::int16_t at = std::clamp<std::int16_t>(s.kindCursor, 0, ITEM_INDEX_KIND_ITEMS - 1);
                AcademyItems_BuildPocketListFirstGen(s.kindCursor,
                                                     static_cast<std::int32_t>(s.kinds[at].index & 0xFFFF));
            }
            return kList;
        }
        if (b) {
            Academy_PlaySound(kBackCue);
            s.mode = ITEM_INDEX_CLOSING_KINDS;
            ItemIndex_SetVisibility();
        } else {
            UpDown(s.kindCursor, s.kindCount);
        }
        break;
    default:
        break;
    }

    // Uses the mode as the input step left it, so an opening or closing makes its first move in
    // the same update as the press.
    switch (s.mode) {
    case ITEM_INDEX_GROUPS:
        AcademyLib_ResetNodeTransform(&s.firstGenPicture, s.pictureNodes[2]);
        AcademyLib_ResetNodeTransform(&s.secondGenPicture, s.pictureNodes[3]);
        // The enlargement must follow the two resets, and it goes to the pointed picture alone.
        SetScale(SecondGen() ? &s.secondGenPicture : &s.firstGenPicture, kPointedScale);
        break;
    case ITEM_INDEX_TABS:
        AcademyLib_ResetNodeTransform(&s.namePicture, s.pictureNodes[0]);
        AcademyLib_ResetNodeTransform(&s.kindPicture, s.pictureNodes[1]);
        SetScale(s.kindTab == ITEM_INDEX_TAB_KIND ? &s.kindPicture : &s.namePicture, kPointedScale);
        break;
    case ITEM_INDEX_OPENING_TABS:
        ChooseGroupPictures(s);
        if (Shrink(s.chosenGroup, s.otherGroup, kGroupX, kGroupY)) {
            s.mode = ITEM_INDEX_TABS;
            ItemIndex_SetVisibility();
        }
        break;
    case ITEM_INDEX_CLOSING_TABS:
        ChooseGroupPictures(s);
        if (Grow(s.chosenGroup, s.otherGroup, s.savedGroupX, s.savedGroupY)) {
            s.mode = ITEM_INDEX_GROUPS;
            ItemIndex_SetVisibility();
        }
        break;
    case ITEM_INDEX_OPENING_NAMES:
    case ITEM_INDEX_OPENING_KINDS:
        ChooseTabPictures(s, s.mode == ITEM_INDEX_OPENING_NAMES);
        if (Shrink(s.chosenTab, s.otherTab, kTabX, kTabY)) {
            // The new mode is worked out from the old one before it is stored, so names lead to
            // names and kinds to kinds.
            s.mode = s.mode == ITEM_INDEX_OPENING_NAMES ? ITEM_INDEX_NAMES : ITEM_INDEX_KINDS;
            ItemIndex_SetVisibility();
        }
        break;
    case ITEM_INDEX_CLOSING_NAMES:
    case ITEM_INDEX_CLOSING_KINDS:
        ChooseTabPictures(s, s.mode == ITEM_INDEX_CLOSING_NAMES);
        if (Grow(s.chosenTab, s.otherTab, s.savedTabX, s.savedTabY)) {
            s.mode = ITEM_INDEX_TABS;
            ItemIndex_SetVisibility();
        }
        break;
    default:
        // Reached with a list open: the chosen and other tab pointers are kept in line with that
        // list.
        ChooseTabPictures(s, s.mode == ITEM_INDEX_NAMES);
        break;
    }
    // Runs after the moves, so cursor, title colours and frames match a mode that was reached in
    // this very update.
    ItemIndex_PaintTabs();
    AcademyDetail::ShowNode(s.nameFrame, s.mode == ITEM_INDEX_NAMES);
    AcademyDetail::ShowNode(s.kindFrame, s.mode == ITEM_INDEX_KINDS);
    return kStay;
}

void ItemIndex_Draw(void) {
    Text_Begin();
    Text_End();
}

} // extern "C"
