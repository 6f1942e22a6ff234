// The rules viewer's entry, set-up, rule items, title and frame loop.

#include "game/fragments/rules_viewer/RulesViewer.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {

// Builds the viewer's content from a rule set and runs its frame loop. RulesView_Main sets
// everything up, then repeats input, animation and drawing until the state becomes
// RULES_VIEW_LEAVE. Set-up loads the message groups first, because the items and title are
// expanded from them by number. The rule set's type, its flags and the second byte of the mode
// code decide which items appear. gRulesViewData supplies timings and rectangles, while gRulesView
// holds the running state, including a pointer to the caller's rules that the grid reads later.
RulesViewData gRulesViewData = RulesView_EmptyData();
RulesViewState gRulesView;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('R', 'L', 'V', 'I');
constexpr std::uint16_t kAssets = 11;
constexpr std::int32_t kImageGroups[] = {257, 258, 51, 121, 27, 28, 291};
constexpr std::int32_t kGroup = 21;
constexpr std::int32_t kTitleGroup = 19;
constexpr std::int32_t kTitleArgument = 38;
constexpr std::int32_t kNameBytes = 20;
constexpr std::int32_t kCueOpen = 4;
constexpr std::int16_t kItemX = 61;
constexpr std::int16_t kItemW = 519;
constexpr std::int32_t kLineHeight = 26;

// The title's copy of a rule set's own name: a name the player made need not end within its field.
char sRulesName[kNameBytes + 1];

bool In(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// The cast makes a negative 16-bit row large, so -1 reads as 65535 and falls outside the type
// ranges tested here.
std::int32_t TypeOf(const BattleRules* rules) { return static_cast<std::uint16_t>(rules->freeBattleRow); }

bool Flag(const BattleRules* rules, std::int32_t bit) { return ((rules->flags >> bit) & 1u) != 0; }

// Fills message arguments 2 and 3 before expanding, so the setting and the expansion must stay
// together. A failed expansion leaves an empty string.
void Expand(char* out, std::int32_t size, std::int32_t id, std::int32_t arg2, std::int32_t arg3) {
    Message_SetArgNumber(2, arg2);
    Message_SetArgNumber(3, arg3);
    if (Message_Expand(out, size, kGroup, id) == nullptr) {
        out[0] = '\0';
    }
}

// A message number with its two arguments. A body id of -1 tells Add to leave the body empty.
struct ItemText {
    std::int32_t id;
    std::int32_t arg2 = 0;
    std::int32_t arg3 = 0;
};

void Add(RulesViewState* view, std::int32_t kind, ItemText label, ItemText body) {
    // Ten items are all the viewer holds.
    if (view->itemCount >= RULES_VIEW_ITEMS) {
        return;
    }
    RulesViewItem& item = view->items[view->itemCount++];
    std::memset(&item, 0, sizeof item);
    item.kind = kind;
    Expand(item.label, sizeof item.label, label.id, label.arg2, label.arg3);
    if (body.id >= 0) {
        Expand(item.body, sizeof item.body, body.id, body.arg2, body.arg3);
    }
}

// Adds one item on levels. Types 1 to 4, 6, 12 and 13 have fixed messages; the others are worded
// from the minimum and maximum.
void AddLevels(RulesViewState* view, const BattleRules* rules, std::int32_t modeCode) {
    const std::int32_t type = TypeOf(rules);
    const std::int32_t group = (modeCode >> 8) & 0xFF;
    const std::int32_t min = rules->minLevel;
    const std::int32_t max = rules->maxLevel;
    if (In(type, 1, 4)) {
        Add(view, RULES_VIEW_TEXT_ITEM, {22}, {51});
    } else if (type == 6) {
        Add(view, RULES_VIEW_TEXT_ITEM, {21}, {49});
    } else if (type == 12 || type == 13) {
        Add(view, RULES_VIEW_TEXT_ITEM, {21}, {modeCode >= 256 ? 49 : 50});
    } else {
        // Picks the first or second message of each body pair. For type 7 in group 0 with levels
        // 50 to 55, e is 1, so the label is 20 and the body 48, both given 50 and 55.
        const std::int32_t e = type == 14 || group == 1 || group == 7 ? 0 : 1;
        if (min == max) {
            Add(view, RULES_VIEW_TEXT_ITEM, {19, 0, max}, {45 + e, 0, max});
        } else if (max == 100 && min < 2) {
            Add(view, RULES_VIEW_TEXT_ITEM, {21}, {49});
        } else {
            Add(view, RULES_VIEW_TEXT_ITEM, {20, min, max}, {47 + e, min, max});
        }
    }
}

std::int32_t TitleMessage(std::int32_t type) {
    if (type == 0) {
        return 3;
    }
    if (In(type, 1, 4)) {
        return 2;
    }
    switch (type) {
    case 5:
        return 0;
    case 6:
        return 9;
    case 11:
        return 10;
    case 12:
    case 13:
        return 6;
    default:
        return 1;
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gRulesViewerFragment = {RULES_VIEW_ROM_START, RULES_VIEW_CONSOLE_BASE, RulesView_Main,
                                                   RULES_VIEW_NAME, 0};

// Reads one bit, the highest bit of a byte standing for its lowest species: species 1 is bit 7 of
// byte 0 and species 10, with n = 9, is bit 6 of byte 1. Numbers outside the list give 0 without
// touching the array, which the grid's empty cells rely on.
int32_t RulesView_IsAllowed(const BattleRules* rules, int32_t species) {
    if (species < 1 || species > RULES_VIEW_SPECIES) {
        return 0;
    }
    const std::int32_t n = species - 1;
    return (rules->allowedSpecies[n / 8] >> (7 - n % 8)) & 1;
}

int32_t RulesView_AllowedCount(const BattleRules* rules) {
    std::int32_t count = 0;
    for (std::int32_t s = 1; s <= RULES_VIEW_SPECIES; ++s) {
        count += RulesView_IsAllowed(rules, s);
    }
    return count;
}

// Adds the items in the order the list shows them. Because Add drops what comes after the tenth,
// that order also settles which items stay when a rule set calls for more. The window sizes are
// worked out last, once the bodies are expanded.
void RulesView_BuildItems(RulesViewState* view, const BattleRules* rules, int32_t modeCode) {
    const std::int32_t type = TypeOf(rules);
    // The second byte of the mode code: 0x0203 gives 2.
    const std::int32_t group = (modeCode >> 8) & 0xFF;
    const std::int32_t allowed = RulesView_AllowedCount(rules);
    view->itemCount = 0;
    if (type == 0 || In(type, 5, 14)) {
        // Above 250 allowed species a plain text item is shown; otherwise the item carries the
        // count and opens the grid, which is why it has no body.
        if (allowed > 250) {
            Add(view, RULES_VIEW_TEXT_ITEM, {18}, {44});
        } else {
            Add(view, RULES_VIEW_SPECIES_ITEM, {17, 0, allowed}, {-1});
        }
    }
    if (type == 0) {
        Add(view, RULES_VIEW_TEXT_ITEM, {6}, {30});
    }
    {
        const std::int32_t label = In(type, 1, 4) ? 9 : (type == 5 || type == 11 ? 10 : 8);
        std::int32_t body = group == 1 ? 34 : 33;
        if (In(type, 1, 4)) {
            body = 35;
        } else if (type == 5) {
            body = 37;
        } else if (type == 11) {
            body = 36;
        }
        Add(view, RULES_VIEW_TEXT_ITEM, {label}, {body});
    }
    if (In(type, 0, 14) && type != 5 && type != 11) {
        Add(view, RULES_VIEW_TEXT_ITEM, {26}, {In(type, 1, 4) ? 56 : 55});
    }
    if (type == 5) {
        Add(view, RULES_VIEW_TEXT_ITEM, {25}, {54});
    }
    AddLevels(view, rules, modeCode);
    // A cap of 0 is none: there is no cap to tell of.
    if ((In(type, 7, 10) || type == 14) && rules->levelSumCap != 0 && rules->levelSumCap < rules->maxLevel * 3) {
        Add(view, RULES_VIEW_TEXT_ITEM, {23, 0, rules->levelSumCap}, {52, 0, rules->levelSumCap});
    }
    if (group == 3) {
        Add(view, RULES_VIEW_TEXT_ITEM, {12}, {39});
    }
    if (!In(type, 1, 4)) {
        // Flag 29 counts only when flag 26 is set, choosing between two messages.
        if (Flag(rules, 26)) {
            Add(view, RULES_VIEW_TEXT_ITEM, {Flag(rules, 29) ? 14 : 13}, {Flag(rules, 29) ? 41 : 40});
        } else {
            Add(view, RULES_VIEW_TEXT_ITEM, {15}, {42});
        }
    }
    Add(view, RULES_VIEW_TEXT_ITEM, {7}, {32});
    if (!Flag(rules, 27)) {
        Add(view, RULES_VIEW_TEXT_ITEM, {5}, {31});
    }
    Add(view, RULES_VIEW_TEXT_ITEM, {16}, {group == 2 ? (type == 5 ? 43 : 60) : 43});
    if (group == 2 && In(type, 0, 14) && type != 6 && type != 11) {
        Add(view, RULES_VIEW_TEXT_ITEM, {type == 5 ? 28 : 29}, {type == 5 ? 58 : 59});
    }
    if ((In(type, 0, 4) || In(type, 7, 10) || type == 12 || type == 13) && group != 1 && group != 2 && group != 7) {
        Add(view, RULES_VIEW_TEXT_ITEM, {24}, {53});
    }
    if (group == 1) {
        Add(view, RULES_VIEW_TEXT_ITEM, {27}, {57});
    }
    for (std::int32_t i = 0; i < view->itemCount; ++i) {
        RulesViewItem& item = view->items[i];
        // The species item keeps its zeroed rectangles, since choosing it slides to the grid and
        // opens no window.
        if (item.kind != RULES_VIEW_TEXT_ITEM) {
            continue;
        }
        // The window grows with its text around a fixed centre at y 262: three lines give a height
        // of 136 and a top at 194.
        const std::int32_t h = kLineHeight * Text_CountLines(item.body) + 58;
        item.stored = {kItemX, static_cast<std::int16_t>(262 - h / 2), kItemW, static_cast<std::int16_t>(h)};
        item.current = item.stored;
    }
}

// Type 14 takes the title from the rule set itself, other types from a message. The title goes in
// as an argument of the message expanded next, so it has to be set before that call.
void RulesView_BuildTitle(RulesViewState* view, const BattleRules* rules) {
    const std::int32_t type = TypeOf(rules);
    const char* title = nullptr;
    if (type == 14) {
        std::memcpy(sRulesName, rules->name, kNameBytes);
        sRulesName[kNameBytes] = '\0';
        title = sRulesName;
    } else {
        title = Message_Get(kTitleGroup, TitleMessage(type));
    }
    Message_SetArgString(kTitleArgument, title != nullptr ? title : "");
    if (Message_Expand(view->title, sizeof view->title, kGroup, 1) == nullptr) {
        view->title[0] = '\0';
    }
    Message_SetArgNumber(3, RulesView_AllowedCount(rules));
    if (Message_Expand(view->countText, sizeof view->countText, kGroup, 4) == nullptr) {
        view->countText[0] = '\0';
    }
}

void RulesView_SetUp(int32_t modeCode, const BattleRules* rules) {
    Assets_Init(kAssets);
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    Message_LoadGroup(kGroup);
    Message_LoadGroup(kTitleGroup);
    RulesViewState* view = &gRulesView;
    // Clears whatever an earlier run left, so it must come before the fields are filled. The item
    // count, cursor and scroll values rely on starting at 0.
    std::memset(view, 0, sizeof *view);
    // The pointer is kept, not a copy: the rule set must stay alive until RulesView_Main returns.
    view->rules = rules;
    view->modeCode = static_cast<std::int16_t>(modeCode);
    view->state = RULES_VIEW_OPENING;
    view->textAlpha = 255;
    // RULES_VIEW_OPENING counts this down. The window starts at full size, but the first animation
    // step shrinks it before anything is drawn.
    view->countdown = gRulesViewData.openFrames;
    view->clip = gRulesViewData.rects[0];
    view->mainWindow = gRulesViewData.rects[1];
    view->listClip = gRulesViewData.rects[2];
    view->window = view->mainWindow;
    RulesView_BuildItems(view, rules, modeCode);
    RulesView_BuildTitle(view, rules);
}

uint32_t RulesView_Main(uint32_t modeCode, void* rules) {
    // Returns before the heap tag is pushed, so push and pop stay paired.
    if (rules == nullptr) {
        return 0;
    }
    Heap_PushTag(kTag);
    RulesView_SetUp(static_cast<std::int32_t>(modeCode), static_cast<const BattleRules*>(rules));
    Gfx_WriteSegments();
    Sound_PlayCue(kCueOpen);
    RulesViewState* view = &gRulesView;
    while (view->state != RULES_VIEW_LEAVE) {
        Pad_Update();
        const PadState& pad = *PadStatePtrs[0];
        // Read again in each pass. While it is 0 the buttons reach the state machine as released,
        // though animation and drawing go on.
        const bool enabled = gRulesViewData.inputEnable != 0;
        view->held = enabled ? pad.held : 0;
        view->pressed = enabled ? pad.pressed : 0;
        view->repeated = enabled ? pad.repeated : 0;
        // Input runs before animation, so a countdown it sets is used in the same frame. The frame
        // that sets RULES_VIEW_LEAVE is still drawn before the loop ends.
        RulesView_Input(view);
        RulesView_Animate(view);
        Screen_BeginFrame();
        RulesView_Draw(view);
        Screen_EndFrame();
    }
    Video_WaitUntilReady();
    Heap_PopTag(kTag);
    return 0;
}

// Builds the starting data by value, with an end command at the first and last slot of each list,
// so a list that has not been filled ends at once. gRulesViewData is initialised from it and the
// test reset reuses it.
RulesViewData RulesView_EmptyData(void) {
    RulesViewData data{};
    for (auto& list : data.lists) {
        // Ended before anything until lifted, and after the lifted seven commands always.
        list[0] = {0xDF000000u, 0};
        list[RULES_VIEW_LIST_COMMANDS] = {0xDF000000u, 0};
    }
    return data;
}

void RulesView_ResetForTests(void) {
    gRulesViewData = RulesView_EmptyData();
    std::memset(&gRulesView, 0, sizeof gRulesView);
}

} // extern "C"

