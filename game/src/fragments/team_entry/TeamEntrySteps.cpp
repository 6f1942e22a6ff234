// The team entry's step machine: a step is requested and entered at the start of the next update;
// each step has an enter, an update and a draw handler; the players are gone through in slot
// order, forward when one has entered a team and back when one backs out.
//
//   1. queries / 2. requests and players / 3. enter handlers / 4. update handlers / 5. drawing

#include "game/fragments/team_entry/TeamEntry.h"

#include "game/cartlink/Cartlink.h"
#include "game/core/BattleRules.h"
#include "game/graphics/Messages.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <cstdint>
#include <cstring>

namespace {

// Walks the players through choosing a source, picking or loading a team, and the side branch that
// registers, views and deletes teams. Handlers never switch step directly: they call
// TeamEntry_RequestStep, and the next TeamEntry_UpdateStep makes the switch, runs Enter once and
// then the new step's update in the same call. Enter prepares the panels for the current player,
// the update handlers read their results, and GoToPlayer moves between players until
// TeamEntry_GetOutcome reports done or cancelled. DrawStep stores the source menu's rectangle,
// from which the following step's window starts.
constexpr std::uint8_t kComputer = 0xFF;
constexpr std::int32_t kMessages = 15;
constexpr std::int32_t kOffLeftLayout = 5;
constexpr std::int32_t kCustomRules = 14;

bool Custom(const EntryRecord* b) {
    // An entry record without rules does not count as custom.
    return b->rules != nullptr && b->rules->freeBattleRow == kCustomRules;
}

std::int8_t SaveMode(const EntryRecord* b) {
    // The byte is read as signed, so 0xFF becomes -1. Callers take any negative value to mean that
    // no teams can be saved or loaded.
    return static_cast<std::int8_t>(b->teamSizeClass);
}

// The next (step +1) or previous (-1) present player after the current one, or -1.
std::int32_t FindPlayer(const TeamEntryState* s, std::int32_t step) {
    // The search starts beside the current player and passes over absent slots: from player 0 with
    // slot 1 absent it goes on to slot 2. The step must not be 0, or the loop would stay on one
    // slot.
    for (std::int32_t slot = s->player + step; slot >= 0 && slot < TEAM_ENTRY_PLAYERS; slot += step) {
        if (TeamEntry_IsPresent(s->block, slot) != 0) {
            return slot;
        }
    }
    return -1;
}

// Moves on to the next or previous present player, else to the step given.
void GoToPlayer(TeamEntryState* s, std::int32_t direction, std::int32_t otherwise) {
    const std::int32_t slot = FindPlayer(s, direction);
    if (slot < 0) {
        TeamEntry_RequestStep(s, otherwise);
        return;
    }
    // The player changes at once but the step only at the next update, so a handler must finish
    // its work on s->player before it calls this.
    s->player = static_cast<std::uint8_t>(slot);
    TeamEntry_RequestStep(s, TeamEntry_StepForSource(s, slot));
}

void ClearParty(TeamEntryState* s, std::int32_t slot) {
    std::memset(s->block->teams[slot], 0, sizeof s->block->teams[slot]);
}

std::int32_t Controller(const TeamEntryState* s) {
    return TeamEntry_GetPlayerPort(s);
}

// ---- 3. Enter handlers ---------------------------------------------------------------------------

void Enter(TeamEntryState* s) {
    // Cartridges are released on entry to each step, so a step that needs one has to load it
    // again; TeamEntry_SetupPick does so and also sets the trainer flag anew.
    TeamEntry_ReleaseAllCartridges();
    s->cartridgeTrainerFlag = 0;
    EntryRecord* b = s->block;
    const std::int32_t slot = s->player;
    // A player index past the last slot reads as having no source instead of indexing outside the
    // array.
    const std::uint8_t source = slot < TEAM_ENTRY_PLAYERS ? b->sources[slot] : std::uint8_t{TEAM_SOURCE_NONE};
    // Set when no present player follows, so the panels can be told that this team is the last
    // one.
    s->lastPlayer = FindPlayer(s, 1) < 0 ? 1 : 0;
    switch (s->step) {
    case TEAM_STEP_SOURCE: {
        TeamEntry_SetModeCaption(s, 0);
        EntrySource_Init(&s->sourceMenu, SaveMode(b) >= 0, !Custom(b), s->windowColour, s->background);
        const UiRect* offLeft = UiLib_GetLayoutRect(kOffLeftLayout);
        // Backing out of the first slot leaves the screen, so its window goes to the off-left
        // layout when there is one. For later slots it returns to where it came from.
        const UiRect backOut = slot == 0 && offLeft != nullptr ? *offLeft : s->windowFrom;
        // The sourceMenuSeen test is passed before the flag is set below, so it is true on the
        // first opening and false on later ones until another step clears the flag.
        EntrySource_Open(&s->sourceMenu, Controller(s), source, b->slotMap[slot], slot, s->sourceMenuSeen == 0,
                         &s->windowFrom, &backOut, 0, TeamEntry_CountRegisteredTeams(s));
        s->sourceMenuSeen = 1;
        break;
    }
    case TEAM_STEP_PICK:
        TeamEntry_SetModeCaption(s, 0);
        TeamEntry_SetupPick(s, Controller(s), source, 0, s->lastPlayer);
        // Coming back from the pick must not count as a first showing of the source menu.
        s->sourceMenuSeen = 1;
        break;
    case TEAM_STEP_REGISTER_MENU:
        TeamEntry_SetModeCaption(s, 1);
        RegisterMenu_Start(&s->registerMenu, Controller(s), &s->windowFrom);
        // Cleared here, so the source menu counts as not yet seen when it opens after the register
        // menu.
        s->sourceMenuSeen = 0;
        break;
    case TEAM_STEP_REGISTER_SOURCE:
        TeamEntry_SetModeCaption(s, 1);
        EntrySource_Init(&s->sourceMenu, 0, !Custom(b), s->windowColour, s->background);
        EntrySource_Open(&s->sourceMenu, Controller(s), source, b->slotMap[slot], slot, s->sourceMenuSeen == 0,
                         &s->windowFrom, &s->windowFrom, 1, TeamEntry_CountRegisteredTeams(s));
        s->sourceMenuSeen = 1;
        break;
    case TEAM_STEP_REGISTER_PICK:
        TeamEntry_SetModeCaption(s, 1);
        // Rentals are noted as TEAM_SOURCE_NONE, which lies above the port range and therefore
        // requires no port.
        if (s->registerSource <= TEAM_SOURCE_PORT_LAST) {
            Cartlink_RequirePort(s->registerSource);
        }
        // The 1 asks for the registering form: no earlier members are shown and a free team slot
        // is looked up.
        TeamEntry_SetupPick(s, Controller(s), s->registerSource, 1, 0);
        s->sourceMenuSeen = 1;
        break;
    case TEAM_STEP_CHOOSE_TEAM: {
        TeamEntry_SetModeCaption(s, 0);
        // The remembered team is used as the cursor only for slot 0 of a single-human entry whose
        // source was already a registered team. It must also still exist: a remembered 3 with
        // three teams left falls back to 0.
        const std::int32_t remembered = static_cast<std::int8_t>(b->reserved2400);
        const bool keep = slot == 0 && source == TEAM_SOURCE_REGISTERED && TeamEntry_IsSingleHuman(b) != 0 &&
                          remembered >= 0 && remembered < TeamEntry_CountRegisteredTeams(s);
        TeamList_Open(&s->teamList, TEAM_LIST_CHOOSE, keep ? remembered : 0, s->lastPlayer);
        s->sourceMenuSeen = 0;
        break;
    }
    case TEAM_STEP_VIEW_TEAMS:
    case TEAM_STEP_DELETE_TEAMS:
        TeamEntry_SetModeCaption(s, 1);
        TeamList_Open(&s->teamList, s->step == TEAM_STEP_VIEW_TEAMS ? TEAM_LIST_VIEW : TEAM_LIST_DELETE, 0, 0);
        s->sourceMenuSeen = 0;
        break;
    default:
        TeamEntry_SetModeCaption(s, 0);
        break;
    }
}

// ---- 4. Update handlers ---------------------------------------------------------------------------

void UpdateSource(TeamEntryState* s, UiDirtyRectList* list) {
    EntrySource_Update(&s->sourceMenu, list);
    const std::int32_t r = EntrySource_GetResult(&s->sourceMenu);
    // -2 means the menu has no answer yet, so the step stays.
    if (r == -2) {
        return;
    }
    // The reference is bound to the current player's slot before GoToPlayer can change s->player,
    // so the source is cleared for the player who backed out.
    std::uint8_t& source = s->block->sources[s->player];
    if (r == -1) {
        source = TEAM_SOURCE_NONE;
        // The previous present player gets the turn again, at the step that fits that player's own
        // source. With nobody before, the entry is cancelled.
        GoToPlayer(s, -1, TEAM_STEP_CANCELLED);
    } else if (r <= TEAM_SOURCE_PORT_LAST || r == TEAM_SOURCE_RENTAL) {
        source = static_cast<std::uint8_t>(r);
        TeamEntry_RequestStep(s, TEAM_STEP_PICK);
    } else if (r == TEAM_SOURCE_REGISTERED) {
        // The source is not recorded yet; UpdateTeamList writes it once a team has really been
        // taken.
        TeamEntry_RequestStep(s, TEAM_STEP_CHOOSE_TEAM);
    } else {
        TeamEntry_RequestStep(s, TEAM_STEP_REGISTER_MENU);
    }
}

void UpdatePickPanels(TeamEntryState* s, UiDirtyRectList* list) {
    EntryPickGrid_Update(&s->grid, list);
    EntryParty_Update(&s->party, list);
    Summary_Update(&s->summary, list);
    ItemChooser_Update(&s->itemChooser, list);
    Popup_Update(&s->popup, list);
}

void UpdatePick(TeamEntryState* s, UiDirtyRectList* list) {
    UpdatePickPanels(s, list);
    // The party is read only after the panel has closed and settled; until then its members may
    // still change.
    if (EntryParty_IsSettledClosed(&s->party) == 0) {
        return;
    }
    // A panel closed with at least one member is a finished team. An empty one is a way back, so
    // the record's party and source are wiped and the player chooses a source again.
    if (EntryParty_CountMembers(&s->party) > 0) {
        // The copy has to come before GoToPlayer, which moves s->player to the next slot.
        TeamEntry_CopyPartyToBlock(s, &s->party, s->player);
        GoToPlayer(s, 1, TEAM_STEP_DONE);
    } else {
        ClearParty(s, s->player);
        s->block->sources[s->player] = TEAM_SOURCE_NONE;
        TeamEntry_RequestStep(s, TEAM_STEP_SOURCE);
    }
}

void UpdateRegisterPick(TeamEntryState* s, UiDirtyRectList* list) {
    UpdatePickPanels(s, list);
    if (EntryParty_IsSettledClosed(&s->party) != 0) {
        // Members in the closed panel lead back to the register menu, while an empty panel returns
        // to the choice of source.
        TeamEntry_RequestStep(s, EntryParty_CountMembers(&s->party) > 0 ? TEAM_STEP_REGISTER_MENU
                                                                          : TEAM_STEP_REGISTER_SOURCE);
    }
}

void UpdateRegisterMenu(TeamEntryState* s, UiDirtyRectList* list) {
    RegisterMenu_Update(&s->registerMenu, list);
    Popup_Update(&s->popup, list);
    switch (RegisterMenu_GetResult(&s->registerMenu)) {
    case REGISTER_MENU_BACK:
        TeamEntry_RequestStep(s, TEAM_STEP_SOURCE);
        break;
    case REGISTER_MENU_REGISTER:
        TeamEntry_RequestStep(s, TEAM_STEP_REGISTER_SOURCE);
        break;
    case REGISTER_MENU_VIEW:
        TeamEntry_RequestStep(s, TEAM_STEP_VIEW_TEAMS);
        break;
    case REGISTER_MENU_DELETE:
        TeamEntry_RequestStep(s, TEAM_STEP_DELETE_TEAMS);
        break;
    // Any other result means that the menu is still open, and the step stays.
    default:
        break;
    }
}

void UpdateRegisterSource(TeamEntryState* s, UiDirtyRectList* list) {
    EntrySource_Update(&s->sourceMenu, list);
    const std::int32_t r = EntrySource_GetResult(&s->sourceMenu);
    if (r == -2) {
        return;
    }
    if (r >= 0 && r <= TEAM_SOURCE_PORT_LAST) {
        // The source for registering is kept apart from the block's sources, so registering a team
        // leaves the player's own entry alone.
        s->registerSource = static_cast<std::uint8_t>(r);
        TeamEntry_RequestStep(s, TEAM_STEP_REGISTER_PICK);
    } else if (r == TEAM_SOURCE_RENTAL) {
        s->registerSource = TEAM_SOURCE_NONE;
        TeamEntry_RequestStep(s, TEAM_STEP_REGISTER_PICK);
    } else {
        TeamEntry_RequestStep(s, TEAM_STEP_REGISTER_MENU);
    }
}

void UpdateTeamList(TeamEntryState* s, UiDirtyRectList* list) {
    TeamList_Update(&s->teamList, list);
    Popup_Update(&s->popup, list);
    Summary_Update(&s->summary, list);
    const std::int32_t r = TeamList_GetResult(&s->teamList);
    if (r == -2) {
        return;
    }
    // Viewing and deleting choose nothing for the player, so whatever ends the list leads back to
    // the register menu.
    if (s->step != TEAM_STEP_CHOOSE_TEAM) {
        TeamEntry_RequestStep(s, TEAM_STEP_REGISTER_MENU);
        return;
    }
    EntryRecord* b = s->block;
    // The list position is remembered for slot 0 when there is at most one human, the same
    // condition under which Enter reads it back.
    const bool remember = TeamEntry_IsSingleHuman(b) != 0 && s->player == 0;
    if (r < 0) {
        if (remember) {
            b->reserved2400 = 0;
        }
        TeamEntry_RequestStep(s, TEAM_STEP_SOURCE);
        return;
    }
    if (remember) {
        b->reserved2400 = static_cast<std::uint8_t>(r);
    }
    TeamEntry_ChooseRegisteredTeam(s, s->player, r);
    if (b->names[s->player][0] == '\0') {
        // 15/(98 + the player byte as a signed byte): 97 for a computer.
        const char* name = Message_Get(kMessages, 98 + static_cast<std::int8_t>(b->slotMap[s->player]));
        if (name != nullptr) {
            std::strncpy(reinterpret_cast<char*>(b->names[s->player]), name, TEAM_ENTRY_NAME_BYTES - 1);
        }
    }
    // Recorded last, so that stepping back to this player finds a registered source and opens the
    // team list again.
    b->sources[s->player] = TEAM_SOURCE_REGISTERED;
    s->sourceMenuSeen = 1;
    GoToPlayer(s, 1, TEAM_STEP_DONE);
}

} // namespace

extern "C" {

// ---- 1. Queries -------------------------------------------------------------------------------------

int32_t TeamEntry_GetOutcome(const TeamEntryState* state) {
    // 1 is finished, -1 cancelled and 0 still running.
    return state->step == TEAM_STEP_DONE ? 1 : state->step == TEAM_STEP_CANCELLED ? -1 : 0;
}

int32_t TeamEntry_GetPlayerPort(const TeamEntryState* state) {
    if (state->block == nullptr || state->player >= TEAM_ENTRY_PLAYERS) {
        return 0;
    }
    const std::uint8_t byte = state->block->slotMap[state->player];
    // Player bytes 0 to 3 are controller ports. A computer or an absent player falls back to port
    // 0, so that controller steers a computer's entry.
    return byte <= 3 ? byte : 0;
}

int32_t TeamEntry_IsSingleHuman(const EntryRecord* block) {
    std::int32_t humans = 0;
    for (const std::uint8_t byte : block->slotMap) {
        humans += byte <= 3 ? 1 : 0;
    }
    // No human at all also counts as single.
    return humans <= 1 ? 1 : 0;
}

int32_t TeamEntry_CountRegisteredTeams(const TeamEntryState* state) {
    const std::int8_t mode = SaveMode(state->block);
    if (mode < 0) {
        return 0;
    }
    Save_SelectTeamMode(mode);
    // The first free slot equals the number of teams as long as the saved teams are packed from
    // slot 0: teams in slots 0 to 2 give 3. The call leaves the block's mode selected in the save.
    return Save_FindFreeTeamSlot();
}

void TeamEntry_ReleaseAllCartridges(void) {
    for (std::int32_t port = 0; port < 4; ++port) {
        Cartlink_ReleasePort(port);
    }
}

int32_t TeamEntry_IsPresent(const EntryRecord* block, int32_t slot) {
    const std::uint8_t byte = block->slotMap[slot];
    // Present means a controller port from 0 to 3 or the computer's 0xFF; other bytes mark an
    // empty place. The slot is not checked here.
    return byte <= 3 || byte == kComputer ? 1 : 0;
}

int32_t TeamEntry_StepForSource(TeamEntryState* state, int32_t slot) {
    const std::uint8_t source = state->block->sources[slot];
    if (source <= TEAM_SOURCE_PORT_LAST || source == TEAM_SOURCE_RENTAL) {
        return TEAM_STEP_PICK;
    }
    if (source == TEAM_SOURCE_REGISTERED) {
        // A registered team is loaded afresh from the list, so the old party is dropped. Cartridge
        // and rental parties stay, because the pick panel is filled from them again.
        ClearParty(state, slot);
        return TEAM_STEP_CHOOSE_TEAM;
    }
    return TEAM_STEP_SOURCE;
}

// ---- 2. Requests ----------------------------------------------------------------------------------------

void TeamEntry_RequestStep(TeamEntryState* state, int32_t step) {
    // A later request before the next update replaces an earlier one. Until then state->step keeps
    // its value, so drawing goes on with the old step.
    state->nextStep = static_cast<std::uint8_t>(step);
    state->stepPending = 1;
}

void TeamEntry_UpdateStep(TeamEntryState* state, UiDirtyRectList* list) {
    if (state->stepPending != 0) {
        // Cleared before Enter runs, so a request made while entering would stay pending for the
        // next update.
        state->stepPending = 0;
        state->step = state->nextStep;
        // The rectangle last stored by TeamEntry_DrawStep becomes the starting place of the new
        // step's window, so it has to be taken before Enter hands it on.
        state->windowFrom = state->window;
        Enter(state);
    }
    switch (state->step) {
    case TEAM_STEP_SOURCE:
        UpdateSource(state, list);
        break;
    case TEAM_STEP_PICK:
        UpdatePick(state, list);
        break;
    case TEAM_STEP_REGISTER_MENU:
        UpdateRegisterMenu(state, list);
        break;
    case TEAM_STEP_REGISTER_SOURCE:
        UpdateRegisterSource(state, list);
        break;
    case TEAM_STEP_REGISTER_PICK:
        UpdateRegisterPick(state, list);
        break;
    case TEAM_STEP_CHOOSE_TEAM:
    case TEAM_STEP_VIEW_TEAMS:
    case TEAM_STEP_DELETE_TEAMS:
        UpdateTeamList(state, list);
        break;
    default:
        break;
    }
    // Called after the step's handler, once the panels have had their chance to move in this
    // update.
    UiLib_PlayWindowMotionSounds();
}

// ---- 5. Drawing ---------------------------------------------------------------------------------------

void TeamEntry_DrawStep(TeamEntryState* state, UiDirtyRectList* list) {
    switch (state->step) {
    case TEAM_STEP_SOURCE:
    case TEAM_STEP_REGISTER_SOURCE:
        EntrySource_Draw(&state->sourceMenu, list);
        // Stored at each draw, so the step that follows can start its window where the source menu
        // was last seen.
        EntrySource_GetWindowRect(&state->sourceMenu, &state->window);
        break;
    case TEAM_STEP_PICK:
    case TEAM_STEP_REGISTER_PICK:
        EntryPickGrid_Draw(&state->grid, list);
        EntryParty_Draw(&state->party, list);
        Summary_Draw(&state->summary, list);
        ItemChooser_Draw(&state->itemChooser, list);
        Popup_Draw(&state->popup, list);
        break;
    case TEAM_STEP_REGISTER_MENU:
        RegisterMenu_Draw(&state->registerMenu, list);
        Popup_Draw(&state->popup, list);
        break;
    case TEAM_STEP_CHOOSE_TEAM:
    case TEAM_STEP_VIEW_TEAMS:
    case TEAM_STEP_DELETE_TEAMS:
        TeamList_Draw(&state->teamList, list);
        Popup_Draw(&state->popup, list);
        Summary_Draw(&state->summary, list);
        break;
    default:
        break;
    }
}

} // extern "C"
