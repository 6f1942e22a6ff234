// The Mobile Velodra screens' menu handlers, update and enter callbacks: the moves between the
// screen's states with their sound cues, the changes of the stores, the checks, the battles the
// mode leaves for, the scrolled lists and the help pages. Sections: the choices they share; the
// handlers by state; the update and enter callbacks.

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "MobileInternal.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Sound cues.
enum : std::int32_t {
    kCueScroll = 1,
    kCueConfirm = 2,
    kCueBack = 3,
    kCueRefused = 5,
    kCueSave = 17,
    kCueDiscard = 20,
    kCueDeleted = 67,
    kCueMoved = 68,
    kCueRecordBattle = 140,
    kCueRuleChosen = 141,
    kCueChosen = 144,
    kCueBattle = 147,
    kCueMenu = 163,
    kCueViewer = 210,
};

// Management actions and categories.
enum : std::int32_t { kMove = 1, kView = 2, kSwap = 3, kDelete = 4 };
// These numbers are also the menu's choice numbers: OnManageMenu stores its choice 1 to 3 as the
// category and passes it straight to ManagementState, so renumbering here means reordering that
// menu too. The actions above are tied to the choices of OnManageAction in the same way.
enum : std::int32_t { kRecords = 1, kTeams = 2, kRules = 3 };

// One bit per button, tested with & against the screen's pressed, repeated or held words. The
// field read decides the feel: the lists test Up and Down in repeated, the help pages test them in
// held, and R counts only in pressed.
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kCUp = 0x0008;
constexpr std::uint16_t kCDown = 0x0004;

MobileWork& W(WidgetScreen* screen) {
    return Mobile::Work(screen);
}

// Stores the wanted state and plays its cue; the handler goes on running in the old state, so data
// the next state needs can still be prepared before or after this call. A second request in the
// same handler would overwrite the first.
void Request(MobileWork& w, std::int32_t state, std::int32_t cue) {
    w.screen.requested = static_cast<std::uint8_t>(state);
    Sound_PlayCue(cue);
}

// Leaves screen.requested alone, so a refused choice keeps the player in the current state.
void Refuse() {
    Sound_PlayCue(kCueRefused);
}

// The category of a management state (20, 28, 35 and the states of each).
std::int32_t CategoryOf(std::int32_t state) {
    // Works on ranges, so sub-states need no table: 26 gives records, 33 teams and 41 rules. A
    // state below 20 also counts as records, hence callers use it only from management states.
    return state < 28 ? kRecords : state < 35 ? kTeams : kRules;
}

std::int32_t ManagementState(std::int32_t category) {
    // Gives the first state of a category's range, so ManagementState(CategoryOf(33)) is 28, the
    // menu to return to from a team state. A value other than records or teams ends at 35.
    return category == kRecords ? 20 : category == kTeams ? 28 : 35;
}

// Opens the rule viewer through flags in the working record, without asking for another screen
// state. The rules are copied, so the viewer's set doesn't depend on the store entry they came
// from.
void RequestViewer(MobileWork& w, const BattleRules& rules, std::int32_t cue) {
    w.viewerRules = rules;
    w.viewerMode = MOBILE_VIEWER_MODE;
    w.viewerRequested = 1;
    Sound_PlayCue(cue);
}

// The rule set chosen for a team battle: built-in 1..4, then the own ones.
const BattleRules* ChosenRules(const MobileWork& w) {
    // Choices count from 1. With four built-in sets, choice 4 is builtIn[3], choice 5 is own entry
    // 0 and choice 6 own entry 1.
    const std::int32_t n = w.sel.ruleChoice;
    if (n >= 1 && n <= MOBILE_BUILT_IN_RULES) {
        return &w.builtIn[n - 1];
    }
    // No choice yet (0) makes this index negative, and an own set past the count is out of range;
    // both give null, which callers have to test.
    const std::int32_t own = n - MOBILE_BUILT_IN_RULES - 1;
    return own >= 0 && own < w.stores.ownRules.header.count ? &w.stores.ownRules.entries[own] : nullptr;
}


// A pick in one of the own lists of the management (states 25, 32 and 40): the entry to move over
// or delete, or the two entries of a swap.
template <typename Store, typename SwapFn>
void PickOwn(MobileWork& w, Store& store, std::int32_t choice, std::int32_t n, std::uint8_t& field,
             std::int32_t confirm, SwapFn swap) {
    // The way back is derived from the state the screen is in, so one function serves all three
    // categories. Callers pass both the raw choice and n, the entry number counted from 1 with any
    // scroll offset added.
    const std::int32_t manage = ManagementState(CategoryOf(w.screen.target));
    if (choice < 0) {
        w.sel.swapPick = 0;
        Request(w, manage, kCueBack);
        return;
    }
    // Must test choice and not n: with a list scrolled by 2, a choice of 0 gives n = 2, which
    // would pass the range check below as a real entry.
    if (choice == 0) {
        return;
    }
    // Rows beyond the stored count are refused here, so the field and swapPick only ever receive
    // numbers from 1 to count.
    if (n < 1 || n > store.header.count) {
        Refuse();
        return;
    }
    // For a move or a delete, the number is kept counting from 1 in the caller's selection field,
    // and the confirm state acts on it later. Nothing in the store changes yet.
    if (w.sel.action != kSwap) {
        field = static_cast<std::uint8_t>(n);
        Request(w, confirm, kCueChosen);
    } else if (w.sel.swapPick == 0) {
        // First pick of a swap: remember it and stay in the list. Zero means "none picked", which
        // works because entry numbers start at 1.
        w.sel.swapPick = static_cast<std::uint8_t>(n);
        Sound_PlayCue(kCueChosen);
    } else {
        // Second pick: the swap function takes indices from 0, so picks 2 and 5 become 1 and 4.
        // swapPick is cleared afterwards, otherwise the next swap would begin with a stale first
        // entry.
        swap(&store, w.sel.swapPick - 1, n - 1);
        w.sel.swapPick = 0;
        Request(w, manage, kCueMoved);
    }
}

// The record battle of state 13: the chosen side as side B; side A the record's other side when its
// rule set names one of the game's first four kinds, else the player's party.
void StartRecordBattle(MobileWork& w) {
    const TeamPairRecord* record = Mobile::ChosenRecord(w);
    // The selection counts sides 1 and 2, the record 0 and 1; anything but 2 falls to side 0.
    const std::int32_t side = w.sel.side == 2 ? 1 : 0;
    const bool recordSide = record != nullptr && record->rules.freeBattleRow >= 1 && record->rules.freeBattleRow <= 4;
    // A party that failed the record's rules has nothing it may fight with.
    if (record == nullptr || w.session->record == nullptr || (!recordSide && w.checkStatus != 0)) {
        Refuse();
        return;
    }
    // The whole record is copied first so that its rules come along, then both sides are
    // overwritten.
    TeamPairRecord* out = w.session->record;
    *out = *record;
    if (recordSide) {
        // Sides are read from the stored record, not from out. With side 0 chosen, out->sides[0]
        // now holds the record's side 1, so taking side B from out would put the same team on both
        // sides.
        out->sides[0] = record->sides[1 - side];
    } else {
        MobileVelodra_BuildPartySide(&out->sides[0], &w);
    }
    out->sides[1] = record->sides[side];
    // The outcome and the quit flag are set last, after the session's record is complete. No
    // screen state is requested, since the mode is being left.
    w.session->outcome = MOBILE_OUTCOME_RECORD_SIDE;
    w.quit = 1;
    Sound_PlayCue(kCueRecordBattle);
}

void StartTeamBattle(MobileWork& w, std::int32_t choice) {
    // Gathers the opponent, the rules and the three session buffers, and refuses before writing if
    // one is null, so a refusal leaves the session as it was.
    const TeamRecord* opponent = Mobile::ChosenTeam(w);
    const BattleRules* rules = ChosenRules(w);
    MobileSession& s = *w.session;
    if (opponent == nullptr || rules == nullptr || s.teams[0] == nullptr || s.teams[1] == nullptr ||
        s.rules == nullptr) {
        Refuse();
        return;
    }
    // The player's team is built in a local record and then converted into the session's first
    // block; the opponent goes into the second. The session therefore keeps no pointer into the
    // mode's stores.
    TeamRecord own;
    MobileVelodra_BuildPartyTeam(&own, &w);
    MobileVelodra_TeamToBlock(s.teams[0], &own);
    MobileVelodra_TeamToBlock(s.teams[1], opponent);
    *s.rules = *rules;
    // Turns the menu order round: choice 1 stores 2, choice 2 stores 1 and choice 3 stores 0.
    s.battleOption = 3 - choice;
    s.outcome = MOBILE_OUTCOME_TEAM;
    w.quit = 1;
    Sound_PlayCue(kCueBattle);
}

// A scrolled list of three visible rows: a move of the offset runs over eight frames and takes no
// other input; Up on the first row or C-up, Down on the last row or C-down move it.
std::int32_t ScrollList(Widget* widget, WidgetScreen* screen, std::uint8_t (&scroll)[2], float& progress,
                        std::int32_t maximum, std::int32_t firstRow) {
    // scroll[0] is the offset on view and scroll[1] the one being moved to; equal values mean the
    // list is at rest. A return of 1 means the call was used up here, otherwise the result of the
    // state callback is passed on. A list shorter than its three rows gives a negative maximum,
    // taken as 0.
    const auto top = static_cast<std::uint8_t>(std::max(maximum, 0));
    // Both values are clamped together, so an offset left too large for this list can't show rows
    // past its end. If both were too large they become equal, and no move is started.
    if (scroll[0] > top || scroll[1] > top) {
        scroll[0] = std::min(scroll[0], top);
        scroll[1] = std::min(scroll[1], top);
    }
    if (scroll[0] != scroll[1]) {
        // With a frame step of 1, progress reaches exactly 1.0 on the eighth call; as the test is
        // strictly greater, the offset is taken over on the ninth. Only then does scroll[0]
        // change, so handlers that add it to a choice see the old offset until the move ends.
        progress += WidgetLib_GetFrameStep() * 0.125f;
        if (progress > 1.0f) {
            progress = 0.0f;
            scroll[0] = scroll[1];
        }
        return 1;
    }
    // While the screen is still changing states, the buttons are left to the state callback and
    // the list doesn't scroll.
    if (WidgetLib_IsSettled(screen) == 0) {
        return WidgetLib_RunStateCallback(widget, screen);
    }
    const std::int32_t row = Mobile::Highlighted(widget, screen);
    const std::uint16_t input = screen->repeated;
    // Up only scrolls from the top visible row; on the other rows it's left to the state callback,
    // which receives the call below. C-up scrolls from any row. At offset 0 neither does, which
    // also keeps the subtraction from wrapping round in an unsigned byte.
    if ((((input & kUp) != 0 && row == firstRow) || (input & kCUp) != 0) && scroll[0] > 0) {
        // Only the target is set here; the next call finds the two offsets different and starts
        // the movement.
        scroll[1] = static_cast<std::uint8_t>(scroll[0] - 1);
        Sound_PlayCue(kCueScroll);
        return 1;
    }
    // The last visible row is firstRow + 2: row 3 for a list starting at 1, row 6 for one starting
    // at 4. The limit comes from the caller's maximum and not from the stored count, so empty rows
    // can be scrolled into view.
    if ((((input & kDown) != 0 && row == firstRow + 2) || (input & kCDown) != 0) && scroll[0] < top) {
        scroll[1] = static_cast<std::uint8_t>(scroll[0] + 1);
        Sound_PlayCue(kCueScroll);
        return 1;
    }
    return WidgetLib_RunStateCallback(widget, screen);
}

template <typename Function>
GameFunction Code(Function f) {
    // The callbacks have different parameters and return types, so they are cast to one type to
    // share a table. The language requires a cast back to the real type before such a pointer is
    // called.
    return reinterpret_cast<GameFunction>(f);
}

} // namespace

namespace Mobile {

std::int32_t Highlighted(Widget* widget, WidgetScreen* screen) {
    // Reads the menu of the state being drawn, not of the one requested. The widget must have an
    // entry for that state, as the result is used directly; a missing menu or choice pointer gives
    // 0.
    const WidgetMenu* menu = WidgetLib_FindState(widget, screen->drawn)->menu;
    const std::uint8_t* choice = menu != nullptr ? WidgetLib_GetMenuChoicePtr(menu, screen) : nullptr;
    return choice != nullptr ? *choice : 0;
}

std::int32_t HelpPages(const MobileWork& w) {
    // Topics count from 1 and index the table directly. The floor of 1 keeps "pages - 1" in the
    // page handler from going negative, so a topic without pages acts as a single page.
    const std::int32_t topic = w.sel.helpTopic;
    return topic >= 1 && topic <= MOBILE_HELP_TOPICS ? std::max(gMobileVelodraHelpTopics[topic].pages, 1) : 1;
}

const TeamPairRecord* ChosenRecord(const MobileWork& w) {
    // Place 1 is the cartridge, any other value the own store. chosenRecord counts from 1, so 0
    // gives index -1 and null. The result points into the live store: removing or swapping entries
    // can put another record behind it, so look it up again rather than keep it.
    const MobileRecordStore& store = w.sel.recordPlace == 1 ? w.stores.cartRecords : w.stores.ownRecords;
    const std::int32_t i = w.sel.chosenRecord - 1;
    return i >= 0 && i < store.header.count ? &store.entries[i] : nullptr;
}

// Same scheme as ChosenRecord: source 1 is the cartridge's store and chosenTeam counts from 1,
// with 0 giving null.
const TeamRecord* ChosenTeam(const MobileWork& w) {
    const MobileTeamStore& store = w.sel.teamSource == 1 ? w.stores.cartTeam : w.stores.ownTeams;
    const std::int32_t i = w.sel.chosenTeam - 1;
    return i >= 0 && i < store.header.count ? &store.entries[i] : nullptr;
}

const TeamPairRecord* ViewedRecord(const MobileWork& w) {
    const MobileRecordStore& store = w.sel.viewPlace == 1 ? w.stores.cartRecords : w.stores.ownRecords;
    // viewRow already contains the scroll offset, because OnRecordView stores the entry number and
    // not the visible row. Adding viewScroll here would count it twice.
    const std::int32_t i = w.sel.viewRow - 1;
    return i >= 0 && i < store.header.count ? &store.entries[i] : nullptr;
}

const TeamRecord* ViewedTeam(const MobileWork& w) {
    const MobileTeamStore& store = w.sel.viewPlace == 1 ? w.stores.cartTeam : w.stores.ownTeams;
    const std::int32_t i = w.sel.viewRow - 1;
    return i >= 0 && i < store.header.count ? &store.entries[i] : nullptr;
}

} // namespace Mobile

uint32_t gMobileVelodraRomStart;
uint32_t gMobileVelodraCallbackAddresses[MOBILE_CALLBACKS];
CodeAddressEntry gMobileVelodraCodeAddresses[MOBILE_CALLBACKS];

extern "C" {

// The size is fixed by MOBILE_CALLBACKS: one entry too many doesn't compile, but one too few
// leaves a null at the end without an error. A new callback needs both its line here and the
// larger constant. Entries are known by position alone.
const GameFunction gMobileVelodraCallbacks[MOBILE_CALLBACKS] = {
    Code(&MobileVelodra_OnTopMenu),
    Code(&MobileVelodra_OnRecordPlace),
    Code(&MobileVelodra_OnTeamSource),
    Code(&MobileVelodra_OnManageMenu),
    Code(&MobileVelodra_OnHelpTopic),
    Code(&MobileVelodra_OnMessageBack),
    Code(&MobileVelodra_OnSavePrompt),
    Code(&MobileVelodra_OnHelpBack),
    Code(&MobileVelodra_OnRecordList),
    Code(&MobileVelodra_OnRecordAction),
    Code(&MobileVelodra_OnRecordSide),
    Code(&MobileVelodra_OnRecordConfirm),
    Code(&MobileVelodra_OnOwnTeamChoice),
    Code(&MobileVelodra_OnRuleChoice),
    Code(&MobileVelodra_EnterTeamConfirm),
    Code(&MobileVelodra_OnTeamConfirm),
    Code(&MobileVelodra_OnManageAction),
    Code(&MobileVelodra_OnEmptyStore),
    Code(&MobileVelodra_OnRecordView),
    Code(&MobileVelodra_OnRecordViewBack),
    Code(&MobileVelodra_OnCartRecords),
    Code(&MobileVelodra_OnOwnRecords),
    Code(&MobileVelodra_OnManageConfirm),
    Code(&MobileVelodra_OnTeamView),
    Code(&MobileVelodra_OnTeamViewBack),
    Code(&MobileVelodra_OnOwnTeams),
    Code(&MobileVelodra_OnRuleView),
    Code(&MobileVelodra_OnCartRules),
    Code(&MobileVelodra_OnOwnRules),
    Code(&MobileVelodra_OnLeaveChoice),
    Code(&MobileVelodra_EnterScreen),
    Code(&MobileVelodra_UpdateRuleChoice),
    Code(&MobileVelodra_UpdateRecordListScroll),
    Code(&MobileVelodra_UpdateRecordViewScroll),
    Code(&MobileVelodra_UpdateOwnRecordScroll),
    Code(&MobileVelodra_UpdateHelpPages),
    Code(&MobileVelodra_DrawTitle),
    Code(&MobileVelodra_DrawTopHint),
    Code(&MobileVelodra_DrawTopHint2),
    Code(&MobileVelodra_DrawActionMenu),
    Code(&MobileVelodra_DrawCartRules),
    Code(&MobileVelodra_DrawOwnRules),
    Code(&MobileVelodra_DrawRuleChoice),
    Code(&MobileVelodra_DrawCartRecords),
    Code(&MobileVelodra_DrawOwnRecords),
    Code(&MobileVelodra_DrawCartTeam),
    Code(&MobileVelodra_DrawOwnTeams),
    Code(&MobileVelodra_DrawTeamPanel),
    Code(&MobileVelodra_DrawRecordPanel),
    Code(&MobileVelodra_DrawRecordList),
    Code(&MobileVelodra_DrawRecordSide),
    Code(&MobileVelodra_DrawPartyPanel),
    Code(&MobileVelodra_DrawCheckMessage),
    Code(&MobileVelodra_DrawTextLine),
    Code(&MobileVelodra_DrawBackground),
    Code(&MobileVelodra_DrawHelpPage),
    Code(&MobileVelodra_LayoutRecordRow),
    Code(&MobileVelodra_LayoutTeamRow),
    Code(&MobileVelodra_LayoutRecordList),
    Code(&MobileVelodra_LayoutCheckMessage),
};

void MobileVelodra_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMobileVelodraCodeAddresses, MOBILE_CALLBACKS, gMobileVelodraRomStart,
                                    gMobileVelodraCallbackAddresses, gMobileVelodraCallbacks);
}

// ---- The handlers by state ----

void MobileVelodra_OnTopMenu(WidgetScreen* screen, int32_t choice) {
    // Choices 1 to 4 lead to states 2 to 5: record place, team source, management and help. As in
    // most handlers here, a negative choice is the way back and 0 does nothing.
    MobileWork& w = W(screen);
    if (choice >= 1 && choice <= 4) {
        w.sel.topItem = static_cast<std::uint8_t>(choice);
        Request(w, choice + 1, kCueMenu);
    } else if (choice < 0) {
        w.quit = 1;
        Request(w, 0, kCueBack);
    }
}

void MobileVelodra_OnRecordPlace(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice == 1 || choice == 2) {
        w.sel.recordPlace = static_cast<std::uint8_t>(choice);
        const MobileRecordStore& store = choice == 1 ? w.stores.cartRecords : w.stores.ownRecords;
        // An empty store leads to the message of state 6, whose handler returns to the previous
        // state. The place is already stored by then, which does no harm as the list state isn't
        // entered.
        if (store.header.count != 0) {
            // Clears the offset and its target together. Clearing only one would leave them
            // different and ScrollList would start a movement on entry.
            std::memset(w.sel.recordScroll, 0, sizeof w.sel.recordScroll);
            Request(w, 10, kCueMenu);
        } else {
            Request(w, 6, kCueRefused);
        }
    } else if (choice < 0) {
        Request(w, 1, kCueBack);
    }
}

void MobileVelodra_OnTeamSource(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice == 1 || choice == 2) {
        const MobileTeamStore& store = choice == 1 ? w.stores.cartTeam : w.stores.ownTeams;
        // Tested before anything is stored, so a refused source leaves the earlier selection
        // intact.
        if (store.header.count == 0) {
            Request(w, 6, kCueRefused);
            return;
        }
        w.sel.teamSource = static_cast<std::uint8_t>(choice);
        if (choice == 1) {
            // The cartridge's team store is used for its first entry only, so there is nothing to
            // pick: the team is chosen here and state 16, the own team list, is skipped. The check
            // and the models that OnOwnTeamChoice would provide are therefore done at this point.
            w.sel.chosenTeam = 1;
            MobileVelodra_CheckAllRuleSets(&w, &store.entries[0]);
            MobileVelodra_LoadTeamModels(&w, MOBILE_SIDE_MODELS, store.entries[0].members);
            // Puts back the empty result, so a check made for an earlier opponent isn't carried
            // over to this one.
            w.checkB = TeamCheckResult{};
            Request(w, 17, kCueMenu);
        } else {
            Request(w, 16, kCueMenu);
        }
    } else if (choice < 0) {
        Request(w, 1, kCueBack);
    }
}

void MobileVelodra_OnManageMenu(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice >= 1 && choice <= 3) {
        w.sel.category = static_cast<std::uint8_t>(choice);
        Request(w, ManagementState(choice), kCueMenu);
    } else if (choice < 0) {
        // Leaving the management passes through the save prompt (7) only when something was
        // changed; otherwise it goes straight to the top menu.
        Request(w, MobileVelodra_HasChanges(&w) != 0 ? 7 : 1, kCueBack);
    }
}

void MobileVelodra_OnHelpTopic(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice >= 1 && choice <= MOBILE_HELP_TOPICS) {
        w.sel.helpTopic = static_cast<std::uint8_t>(choice);
        // The topic's pages come with the screen's assets, built again on its layout.
        Assets_Forget();
        // The order matters: the old assets are forgotten, their heap mark is popped, and only
        // then are the new ones loaded. A load before the pop would lose its own memory to it.
        Heap_PopTag(kAssetsTag);
        MobileVelodra_LoadScreenAssets(&w, gMobileVelodraHelpTopics[choice].layout);
        Request(w, 9, kCueMenu);
    } else if (choice < 0) {
        Request(w, 1, kCueBack);
    }
}

void MobileVelodra_OnMessageBack(WidgetScreen* screen, int32_t choice) {
    if (choice != 0) {
        // The message can be reached from more than one menu, so the way back is the previous
        // state and not a fixed number. Both a confirm and a back close it.
        Request(W(screen), screen->previous, kCueConfirm);
    }
}

void MobileVelodra_OnSavePrompt(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice == 1) {
        // The cue is played by hand and the state set directly, because Request would add a second
        // sound. The pictures are loaded before state 8 is asked for.
        Sound_PlayCue(kCueSave);
        MobileVelodra_LoadTrainerPictures(&w);
        w.screen.requested = 8;
    } else if (choice == 2) {
        Sound_PlayCue(kCueDiscard);
        // Discarding overwrites every store at once with the snapshot, so moves, swaps and
        // deletions in all three categories are undone together.
        w.stores = w.snapshot;
        w.screen.requested = 1;
    } else if (choice == 3 || choice < 0) {
        // Declining the prompt goes back to the management menu with the changes still in the
        // stores.
        Request(w, 4, kCueBack);
    }
}

void MobileVelodra_OnHelpBack(WidgetScreen* screen, int32_t choice) {
    if (choice < 0) {
        Request(W(screen), 5, kCueBack);
    }
}

void MobileVelodra_OnRecordList(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice >= 1 && choice <= 3) {
        const MobileRecordStore& store = w.sel.recordPlace == 1 ? w.stores.cartRecords : w.stores.ownRecords;
        // The visible row plus the offset gives the entry: row 2 at offset 3 is record 5, read
        // from entries[4]. Rows past the stored count are refused before any selection is changed.
        const std::int32_t n = choice + w.sel.recordScroll[0];
        if (n > store.header.count) {
            Refuse();
            return;
        }
        w.sel.recordRow = static_cast<std::uint8_t>(choice);
        w.sel.chosenRecord = static_cast<std::uint8_t>(n);
        MobileVelodra_LoadRecordModels(&w, &store.entries[n - 1]);
        Request(w, 11, kCueChosen);
    } else if (choice < 0) {
        Request(w, 2, kCueBack);
    }
}

void MobileVelodra_OnRecordAction(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    const TeamPairRecord* record = Mobile::ChosenRecord(w);
    // Back is tested before the record, so the player can leave this menu even when no record is
    // found.
    if (choice < 0) {
        Request(w, 10, kCueBack);
    } else if (record == nullptr) {
        return;
    } else if (choice == 1) {
        // Here the record is handed over whole, with both of its sides; StartRecordBattle is the
        // variant that rearranges them.
        if (w.session->record == nullptr) {
            Refuse();
            return;
        }
        *w.session->record = *record;
        w.session->outcome = MOBILE_OUTCOME_RECORD;
        w.quit = 1;
        Sound_PlayCue(kCueBattle);
    } else if (choice == 2) {
        Request(w, 12, kCueConfirm);
    } else if (choice == 3) {
        RequestViewer(w, record->rules, kCueViewer);
    }
}

void MobileVelodra_OnRecordSide(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    const TeamPairRecord* record = Mobile::ChosenRecord(w);
    if ((choice == 1 || choice == 2) && record != nullptr) {
        w.sel.side = static_cast<std::uint8_t>(choice);
        // The null team limits the check to the party against the record's rules. It has to run
        // before state 13, where StartRecordBattle reads checkStatus to decide whether the party
        // may fight.
        MobileVelodra_CheckPartyAndTeam(&w, &record->rules, nullptr);
        Request(w, 13, kCueConfirm);
    } else if (choice < 0) {
        Request(w, 11, kCueBack);
    }
}

void MobileVelodra_OnRecordConfirm(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    const TeamPairRecord* record = Mobile::ChosenRecord(w);
    if (choice == 1 && record != nullptr) {
        RequestViewer(w, record->rules, kCueViewer);
    } else if (choice == 2) {
        StartRecordBattle(w);
    } else if (choice == 3 || choice < 0) {
        // Returns to the choice of a side, which runs the party check again on the next pick.
        Request(w, 12, kCueBack);
    }
}

void MobileVelodra_OnOwnTeamChoice(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice < 0) {
        Request(w, 3, kCueBack);
        return;
    }
    if (choice < 1) {
        return;
    }
    if (choice > w.stores.ownTeams.header.count) {
        Refuse();
        return;
    }
    const TeamRecord& team = w.stores.ownTeams.entries[choice - 1];
    // Set again although OnTeamSource stored it, so that source and team number always change as a
    // pair and ChosenTeam can't combine one list with the other's number.
    w.sel.teamSource = 2;
    w.sel.chosenTeam = static_cast<std::uint8_t>(choice);
    // The party is read afresh before the models and the rule check, which both work on the same
    // record w.
    MobileVelodra_ReadParty(&w);
    MobileVelodra_LoadTeamModels(&w, MOBILE_SIDE_MODELS, team.members);
    MobileVelodra_CheckAllRuleSets(&w, &team);
    Request(w, 17, kCueChosen);
}

void MobileVelodra_OnRuleChoice(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice >= 1 && choice <= MOBILE_RULE_CHOICES) {
        // The eligibility flags count from 0 and the choices from 1, so choice 5 looks at
        // eligible[4]. An ineligible set is refused and the earlier ruleChoice stays.
        if (w.eligible[choice - 1] != 0) {
            w.sel.ruleChoice = static_cast<std::uint8_t>(choice);
            Request(w, 19, kCueRuleChosen);
        } else {
            Refuse();
        }
    } else if (choice < 0) {
        // Back retraces the way in: the cartridge team came directly from state 3, an own team
        // through the list of state 16.
        Request(w, w.sel.teamSource == 1 ? 3 : 16, kCueBack);
    }
}

void MobileVelodra_EnterTeamConfirm(Widget* /*widget*/, WidgetScreen* screen) {
    MobileWork& w = W(screen);
    const BattleRules* rules = ChosenRules(w);
    // Coming from state 17 the result is cleared even if an earlier ruleChoice is still stored, so
    // no check is shown for it. From other states the party and the chosen team are checked
    // against the chosen rules.
    if (screen->shown != 17 && rules != nullptr) {
        MobileVelodra_CheckPartyAndTeam(&w, rules, Mobile::ChosenTeam(w));
    } else {
        MobileVelodra_ClearCheck(&w);
    }
}

void MobileVelodra_OnTeamConfirm(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice >= 1 && choice <= 3) {
        StartTeamBattle(w, choice);
    } else if (choice < 0) {
        // Entering the confirmation may have replaced the results with those of a single rule set,
        // so all sets are checked again before the rule list returns.
        MobileVelodra_CheckAllRuleSets(&w, Mobile::ChosenTeam(w));
        Request(w, 18, kCueBack);
    }
}

void MobileVelodra_OnManageAction(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    // The category is taken from the state, so the three management menus share this handler. It's
    // stored again with the action for the pick and confirm states.
    const std::int32_t category = CategoryOf(screen->target);
    if (choice < 0) {
        w.sel.swapPick = 0;
        Request(w, 4, kCueBack);
        return;
    }
    if (choice < kMove || choice > kDelete) {
        return;
    }
    w.sel.category = static_cast<std::uint8_t>(category);
    w.sel.action = static_cast<std::uint8_t>(choice);
    // The switch on the category only collects counts and state numbers; the switch on the action
    // then picks among them. A new category needs only its own block of numbers.
    std::int32_t cart = 0, own = 0;
    bool ownFull = false;
    std::int32_t list = 0, pick = 0, view = 0, empty = 0;
    switch (category) {
    case kRecords:
        cart = w.stores.cartRecords.header.count;
        own = w.stores.ownRecords.header.count;
        list = 24, pick = 25, view = 22, empty = 21;
        break;
    case kTeams:
        cart = w.stores.cartTeam.header.count;
        own = w.stores.ownTeams.header.count;
        ownFull = MobileVelodra_IsTeamStoreFull(&w.stores.ownTeams) != 0;
        // The only cartridge team goes over a chosen own team when the own store is full.
        list = ownFull ? 32 : 33, pick = 32, view = 30, empty = 29;
        break;
    default:
        cart = w.stores.cartRules.header.count;
        own = w.stores.ownRules.header.count;
        list = 39, pick = 40, view = 37, empty = 36;
        break;
    }
    std::int32_t next = empty;
    switch (choice) {
    case kMove:
        next = cart > 0 ? list : empty;
        // Only teams set the flag here, because they have no cartridge list to go through. For
        // records and rules it's set by OnCartRecords and OnCartRules once an entry is picked.
        if (category == kTeams && cart > 0) {
            w.targetFull = ownFull ? 1 : 0;
        }
        break;
    case kView:
        next = cart + own > 0 ? view : empty;
        break;
    case kSwap:
        // A swap needs two own entries: with one own record the next state is 21, the empty
        // message, and with two it's 25. The pick is cleared so that the list starts with the
        // first of the pair.
        next = own >= 2 ? pick : empty;
        w.sel.swapPick = 0;
        break;
    default:
        next = own > 0 ? pick : empty;
        break;
    }
    // The cue follows from the result, so each action only has to choose its state; landing on the
    // empty message sounds as a refusal.
    Request(w, next, next == empty ? kCueRefused : kCueConfirm);
}

void MobileVelodra_OnEmptyStore(WidgetScreen* screen, int32_t choice) {
    if (choice == 1 || choice < 0) {
        // The message states 21, 29 and 36 return to 20, 28 and 35 by way of their category.
        Request(W(screen), ManagementState(CategoryOf(screen->target)), kCueBack);
    }
}

void MobileVelodra_OnRecordView(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice < 0) {
        Request(w, 20, kCueBack);
        return;
    }
    const bool cartridge = choice >= 1 && choice <= 3;
    const bool own = choice >= 4 && choice <= 6;
    const MobileRecordStore& store = cartridge ? w.stores.cartRecords : w.stores.ownRecords;
    // Choices 1 to 3 are the cartridge's fixed rows, 4 to 6 the own rows, which scroll. Choice 5
    // at offset 2 is own record 4. A choice of 0 belongs to neither group and is refused.
    const std::int32_t n = cartridge ? choice : choice - 3 + w.sel.viewScroll[0];
    if ((!cartridge && !own) || n > store.header.count) {
        Refuse();
        return;
    }
    w.sel.viewPlace = cartridge ? 1 : 2;
    w.sel.viewRow = static_cast<std::uint8_t>(n);
    MobileVelodra_LoadRecordModels(&w, &store.entries[n - 1]);
    Request(w, 23, cartridge ? kCueConfirm : kCueChosen);
}

void MobileVelodra_OnRecordViewBack(WidgetScreen* screen, int32_t choice) {
    if (choice == 1 || choice < 0) {
        Request(W(screen), 22, kCueConfirm);
    }
}

void MobileVelodra_OnCartRecords(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice < 0) {
        Request(w, 20, kCueBack);
    } else if (choice >= 1 && choice <= w.stores.cartRecords.header.count) {
        w.sel.cartRecord = static_cast<std::uint8_t>(choice);
        // A full own store first needs an entry to give up, picked in state 25; with room left,
        // the confirmation of state 26 follows directly.
        w.targetFull = MobileVelodra_IsRecordStoreFull(&w.stores.ownRecords);
        Request(w, w.targetFull != 0 ? 25 : 26, kCueChosen);
    } else if (choice > 0) {
        Refuse();
    }
}

void MobileVelodra_OnOwnRecords(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    // The offset goes into n only; the raw choice stays separate so that PickOwn can still tell
    // back and "nothing" from a row.
    PickOwn(w, w.stores.ownRecords, choice, choice + w.sel.ownScroll[0], w.sel.ownRecord, 26,
            MobileVelodra_SwapRecords);
}

void MobileVelodra_OnManageConfirm(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    const std::int32_t state = screen->target;
    const std::int32_t category = CategoryOf(state);
    const std::int32_t manage = ManagementState(category);
    if (choice == 2 || choice < 0) {
        Request(w, manage, kCueBack);
        return;
    }
    if (choice != 1) {
        return;
    }
    MobileStores& s = w.stores;
    // Deletion is handled before the move logic, so targetFull, which concerns moves alone, has no
    // influence on it. The own numbers count from 1 and the remove functions take indices from 0.
    if (w.sel.action == kDelete) {
        if (category == kRecords) {
            MobileVelodra_RemoveRecord(&s.ownRecords, w.sel.ownRecord - 1);
        } else if (category == kTeams) {
            MobileVelodra_RemoveTeam(&s.ownTeams, w.sel.ownTeam - 1);
        } else {
            MobileVelodra_RemoveRule(&s.ownRules, w.sel.ownRule - 1);
        }
        Request(w, manage, kCueDeleted);
        return;
    }
    if (w.sel.action != kMove) {
        w.screen.requested = static_cast<std::uint8_t>(manage);
        return;
    }
    // The first yes over a full store only confirms which entry goes; the second moves.
    if (w.targetFull != 0) {
        Request(w, state + 1, kCueMoved);
        return;
    }
    if (category == kRecords) {
        const std::int32_t from = w.sel.cartRecord - 1;
        // The source is checked again at the moment of the move, since the stored number is only
        // valid for the store as it was when picked.
        if (from >= 0 && from < s.cartRecords.header.count) {
            if (MobileVelodra_IsRecordStoreFull(&s.ownRecords) != 0) {
                MobileVelodra_ReplaceRecord(&s.ownRecords, w.sel.ownRecord - 1, &s.cartRecords.entries[from]);
            } else {
                MobileVelodra_AddRecord(&s.ownRecords, &s.cartRecords.entries[from]);
            }
            // The removal comes last: the call above is given a pointer into the cartridge's
            // store, and removing first could leave another record, or none, at that place.
            MobileVelodra_RemoveRecord(&s.cartRecords, from);
        }
    } else if (category == kTeams) {
        // Teams need no source number, as entry 0 is the only one moved.
        if (s.cartTeam.header.count > 0) {
            if (MobileVelodra_IsTeamStoreFull(&s.ownTeams) != 0) {
                MobileVelodra_ReplaceTeam(&s.ownTeams, w.sel.ownTeam - 1, &s.cartTeam.entries[0]);
            } else {
                MobileVelodra_AddTeam(&s.ownTeams, &s.cartTeam.entries[0]);
            }
            MobileVelodra_RemoveTeam(&s.cartTeam, 0);
        }
    } else {
        const std::int32_t from = w.sel.cartRule - 1;
        if (from >= 0 && from < s.cartRules.header.count) {
            if (MobileVelodra_IsRuleStoreFull(&s.ownRules) != 0) {
                MobileVelodra_ReplaceRule(&s.ownRules, w.sel.ownRule - 1, &s.cartRules.entries[from]);
            } else {
                MobileVelodra_AddRule(&s.ownRules, &s.cartRules.entries[from]);
            }
            MobileVelodra_RemoveRule(&s.cartRules, from);
        }
    }
    Request(w, manage, kCueMoved);
}

void MobileVelodra_OnTeamView(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice < 0) {
        Request(w, 28, kCueBack);
        return;
    }
    const bool cartridge = choice == 1;
    const MobileTeamStore& store = cartridge ? w.stores.cartTeam : w.stores.ownTeams;
    // Choice 1 is the cartridge's team and the own teams follow, so choice 3 is own team 2. The
    // test of choice < 1 is needed because 0 would give n = -1, which passes the comparison with
    // the count.
    const std::int32_t n = cartridge ? 1 : choice - 1;
    if (choice < 1 || n > store.header.count) {
        Refuse();
        return;
    }
    w.sel.viewPlace = cartridge ? 1 : 2;
    w.sel.viewRow = static_cast<std::uint8_t>(n);
    MobileVelodra_LoadTeamModels(&w, MOBILE_SIDE_MODELS, store.entries[n - 1].members);
    w.checkB = TeamCheckResult{};
    Request(w, 31, kCueChosen);
}

void MobileVelodra_OnTeamViewBack(WidgetScreen* screen, int32_t choice) {
    if (choice == 1 || choice < 0) {
        Request(W(screen), 30, kCueConfirm);
    }
}

void MobileVelodra_OnOwnTeams(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    // This list doesn't scroll, so the choice is the entry number itself and is passed twice.
    PickOwn(w, w.stores.ownTeams, choice, choice, w.sel.ownTeam, 33, MobileVelodra_SwapTeams);
}

void MobileVelodra_OnRuleView(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice < 0) {
        Request(w, 35, kCueBack);
        return;
    }
    const bool cartridge = choice >= 1 && choice <= MOBILE_CART_RULES;
    const MobileRuleStore& store = cartridge ? w.stores.cartRules : w.stores.ownRules;
    // The own rules follow the cartridge's rows, so the first choice after MOBILE_CART_RULES is
    // own rule 1. The viewer opens over this state, with no state change requested.
    const std::int32_t n = cartridge ? choice : choice - MOBILE_CART_RULES;
    if (choice < 1 || n > store.header.count) {
        Refuse();
        return;
    }
    RequestViewer(w, store.entries[n - 1], kCueChosen);
}

void MobileVelodra_OnCartRules(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    if (choice < 0) {
        Request(w, 35, kCueBack);
    } else if (choice >= 1 && choice <= w.stores.cartRules.header.count) {
        w.sel.cartRule = static_cast<std::uint8_t>(choice);
        // Same fork as for records: state 40 to pick the own rule to give up, state 41 to confirm
        // when there's room.
        w.targetFull = MobileVelodra_IsRuleStoreFull(&w.stores.ownRules);
        Request(w, w.targetFull != 0 ? 40 : 41, kCueChosen);
    } else if (choice > 0) {
        Refuse();
    }
}

void MobileVelodra_OnOwnRules(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    PickOwn(w, w.stores.ownRules, choice, choice, w.sel.ownRule, 41, MobileVelodra_SwapRules);
}

void MobileVelodra_OnLeaveChoice(WidgetScreen* screen, int32_t choice) {
    MobileWork& w = W(screen);
    // The three choices act alike and end the mode; only back stays in it, returning to the own
    // team list.
    if (choice >= 1 && choice <= 3) {
        w.quit = 1;
        Sound_PlayCue(kCueConfirm);
    } else if (choice < 0) {
        Request(w, 16, kCueBack);
    }
}

// ---- The update and enter callbacks ----

void MobileVelodra_EnterScreen(Widget* widget, WidgetScreen* screen) {
    WidgetLib_ResetStateMenu(widget, screen);
    MobileVelodra_ReadParty(&W(screen));
}

int32_t MobileVelodra_UpdateRuleChoice(Widget* widget, WidgetScreen* screen) {
    MobileWork& w = W(screen);
    // R shows the highlighted rule set without choosing it: ruleChoice isn't touched and
    // eligibility isn't asked, so an ineligible set can be read too. Everything else goes to the
    // state callback.
    if (WidgetLib_IsSettled(screen) == 0 || (screen->pressed & kR) == 0) {
        return WidgetLib_RunStateCallback(widget, screen);
    }
    const std::int32_t n = Mobile::Highlighted(widget, screen);
    // Splits the row as ChosenRules does, but for the highlighted row. No highlight (0) gives a
    // negative index and is refused.
    const std::int32_t own = n - MOBILE_BUILT_IN_RULES - 1;
    if (n >= 1 && n <= MOBILE_BUILT_IN_RULES) {
        RequestViewer(w, w.builtIn[n - 1], kCueViewer);
    } else if (own >= 0 && own < w.stores.ownRules.header.count) {
        RequestViewer(w, w.stores.ownRules.entries[own], kCueViewer);
    } else {
        Refuse();
    }
    return 1;
}

int32_t MobileVelodra_UpdateRecordListScroll(Widget* widget, WidgetScreen* screen) {
    MobileWork& w = W(screen);
    // The limit is the capacity less the three visible rows: a store of 10, for example, could
    // scroll to offset 7, showing rows 8 to 10.
    const std::int32_t capacity = w.sel.recordPlace == 1 ? MOBILE_CART_RECORDS : MOBILE_OWN_RECORDS;
    return ScrollList(widget, screen, w.sel.recordScroll, w.scrollProgress[0], capacity - 3, 1);
}

int32_t MobileVelodra_UpdateRecordViewScroll(Widget* widget, WidgetScreen* screen) {
    MobileWork& w = W(screen);
    // The own rows start at 4 here, below the cartridge's three, so scrolling begins at rows 4 and
    // 6. Each list has its own progress value, so one movement can't disturb another's.
    return ScrollList(widget, screen, w.sel.viewScroll, w.scrollProgress[1], MOBILE_OWN_RECORDS - 3, 4);
}

int32_t MobileVelodra_UpdateOwnRecordScroll(Widget* widget, WidgetScreen* screen) {
    MobileWork& w = W(screen);
    return ScrollList(widget, screen, w.sel.ownScroll, w.scrollProgress[2], MOBILE_OWN_RECORDS - 3, 1);
}

int32_t MobileVelodra_UpdateHelpPages(Widget* widget, WidgetScreen* screen) {
    MobileWork& w = W(screen);
    // Runs before the page logic, so back still works while a page is turning.
    const std::int32_t handled = WidgetLib_RunStateCallback(widget, screen);
    const std::int32_t pages = Mobile::HelpPages(w);
    if (w.helpPage[0] != w.helpPage[1]) {
        // At half the speed of the lists: with a frame step of 1, progress is 1.0 after sixteen
        // calls and the new page is taken over on the seventeenth. Until then the page buttons
        // aren't read.
        w.pageProgress += WidgetLib_GetFrameStep() * 0.0625f;
        if (w.pageProgress > 1.0f) {
            w.pageProgress = 0.0f;
            w.helpPage[0] = w.helpPage[1];
        }
        return 1;
    }
    if (WidgetLib_IsSettled(screen) == 0) {
        return handled;
    }
    const std::int32_t page = w.helpPage[0];
    // Uses held, so keeping the direction down turns the next page as soon as the last turn is
    // done. Up is tested first and wins when both are down.
    if ((screen->held & kUp) != 0 && page > 0) {
        w.helpPage[1] = page - 1;
        Sound_PlayCue(kCueScroll);
    } else if (((screen->held & kDown) != 0 || (screen->pressed & kA) != 0) && page < pages - 1) {
        w.helpPage[1] = page + 1;
        // Pages count from 0: with three pages, A moves on from 0 and 1, and on page 2 it leaves
        // for the topic list instead. Down on the last page does nothing.
        Sound_PlayCue(kCueScroll);
    } else if ((screen->pressed & kA) != 0 && page >= pages - 1) {
        Request(w, 5, kCueBack);
    }
    return 1;
}

} // extern "C"
