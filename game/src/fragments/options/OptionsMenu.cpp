// The options screen's menu: the intro, the list's input and its rows' choices, the two reset
// questions, the leave dialog and the way to the rules editor.

#include "game/fragments/options/Options.h"
#include "game/fragments/options/OptionsPortRows.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

extern "C" {

// Drives the options screen as a state machine over one OptionsScreen. Options_BuildList fills it,
// Options_StartIntro sets it going and Options_UpdateMenu then runs one state per call. Opening
// and closing steps shut input, start widget animations and wait for them before the next state
// takes buttons. Sound and announcer choices sit in their row widgets until they are committed to
// the caller's unlock-flag block, while language and subtitles go to the application at once. The
// outcome is left in exitCode for the caller to act on.
int16_t gOptionsChoiceCounts[OPTIONS_ROWS];
// Eight text indices per row; a row's widget points at its own line of this table.
int16_t gOptionsValueTexts[OPTIONS_ROWS][8];

} // extern "C"

namespace {

namespace Rows = Game::Options;

constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueCancel = 3;
constexpr std::int32_t kCueOpen = 16;
constexpr std::int32_t kCueSave = 17;
constexpr std::int32_t kCueSetting = 18;
constexpr std::int32_t kCueDiscard = 20;
constexpr std::int32_t kCueSound = 21;
constexpr std::int32_t kCueSureReset = 67;
// Where the rules row slides to when the editor is opened, and about where it starts from when the
// screen comes back in mode 1.
constexpr std::int16_t kRulesRowY = 51;

OptionWidget* Widget(OptionsScreen* s, std::uint16_t kind, std::int16_t index) {
    return Options_FindWidget(s, kind, index);
}

// Commit, ActOnRow and Options_BuildList use the result without a null check, so
// Options_CreateWidgets has to have made the row widgets first.
OptionWidget* Row(OptionsScreen* s, std::int16_t row) {
    return Widget(s, OPTION_WIDGET_ROW, row);
}

// A missing widget counts as not shown, so the states that wait for it do not move on.
bool Shown(const OptionWidget* w) {
    return w != nullptr && w->animState == OPTION_ANIM_SHOWN;
}

void Show(OptionWidget* w) {
    if (w != nullptr) {
        Options_ShowWidget(w);
    }
}

void Hide(OptionWidget* w) {
    if (w != nullptr) {
        Options_HideWidget(w);
    }
}

bool SeveralAnnouncers() {
    return Rows::AnnouncerCount() >= 2;
}

// The announcer row's off choice.
std::int16_t AnnouncerOff() {
    // With several announcers the off choice follows the last of them: three announcers take
    // choices 0 to 2 and off is 3. With one, choice 0 is on and 1 is off.
    return static_cast<std::int16_t>(SeveralAnnouncers() ? Rows::AnnouncerCount() : 1);
}

std::int16_t SoundChoiceOf(std::uint8_t stored) {
    return Options_SoundChoiceOf(stored);
}

// The index is a pointer, in practice into the screen itself, so the focus follows later changes
// of that field. For the same reason a built screen must not be moved or copied elsewhere.
void Focus(OptionsScreen* s, std::int16_t kind, std::int16_t* index, bool input) {
    s->focusKind = kind;
    s->focusIndex = index;
    s->flags = static_cast<std::uint8_t>(input ? s->flags | OPTIONS_INPUT : s->flags & ~OPTIONS_INPUT);
}

// The committed choices into the working block; an untouched unreadable byte 0 stays as stored.
void Commit(OptionsScreen* s) {
    std::uint8_t* block = s->unlockFlags;
    const std::int16_t sound = Row(s, OPTIONS_ROW_SOUND)->choice;
    // Compares the choice as read, not the raw byte. With three choices, a stored 9 reads as 0:
    // leaving the row on 0 keeps the 9, and stepping to 1 writes 1.
    if (sound != SoundChoiceOf(block[0])) {
        block[0] = static_cast<std::uint8_t>(sound);
    }
    const bool on = Row(s, OPTIONS_ROW_ANNOUNCER)->choice != AnnouncerOff();
    // Changes bit 0 alone; the other bits of this byte are kept.
    block[1] = static_cast<std::uint8_t>(on ? block[1] | 1u : block[1] & ~1u);
}

// Leaves at once if nothing needs saving, otherwise opens the dialog. Commit has to come before
// the comparison, which reads the block and not the rows.
void Leave(OptionsScreen* s) {
    s->cursorRow = OPTIONS_ROW_LEAVE;
    Commit(s);
    const OptionsEntryValues& entry = *s->entryValues;
    // Language and subtitles play no part here, since they were handed to the application when
    // chosen and are not in the block.
    if (entry.rulesEdited == 0 && SoundChoiceOf(s->unlockFlags[0]) == entry.soundChoice &&
        (s->unlockFlags[1] & 1) == entry.announcerBit) {
        s->exitCode = OPTIONS_EXIT_LEAVE;
        Sound_PlayCue(kCueCancel);
        return;
    }
    s->menuState = 9;
    s->stepCounter = 0;
    // Input stays shut until state 9 has brought in the dialog's three widgets.
    Focus(s, OPTION_WIDGET_DIALOG, &s->dialogChoice, false);
    Hide(Row(s, OPTIONS_ROW_RESET));
    Hide(Row(s, OPTIONS_ROW_LEAVE));
    Sound_PlayCue(kCueOpen);
}

// Steps forward and wraps to 0; a row with a single choice stays on 0.
void StepChoice(OptionWidget* w) {
    w->choice = static_cast<std::int16_t>(w->choice + 1 >= w->choiceCount ? 0 : w->choice + 1);
}

// Carries out A on the current row. Sound and announcer are heard at once here but reach the block
// later, through Commit.
void ActOnRow(OptionsScreen* s) {
    OptionWidget* w = Row(s, s->cursorRow);
    switch (s->cursorRow) {
    case OPTIONS_ROW_SOUND:
        StepChoice(w);
        Sound_SetOutputMode(Sound_GetOutputModeForOption(w->choice));
        Sound_PlayCue(kCueSound);
        break;
    case OPTIONS_ROW_ANNOUNCER:
        StepChoice(w);
        // Off is not an announcer index, so it is kept away from the application, which keeps the
        // announcer picked last.
        if (SeveralAnnouncers() && w->choice != AnnouncerOff()) {
            Rows::SetAnnouncer(w->choice);
        }
        Sound_SetAnnouncerEnabled(w->choice != AnnouncerOff() ? 1 : 0);
        Sound_PlayCue(kCueSetting);
        break;
    case OPTIONS_ROW_TEXT_LANGUAGE:
        StepChoice(w);
        Rows::SetTextLanguage(w->choice);
        Sound_PlayCue(kCueSetting);
        break;
    case OPTIONS_ROW_SUBTITLES:
        StepChoice(w);
        // Choice 0 means subtitles on, so the value is turned round for the application;
        // Options_BuildList uses the same order.
        Rows::SetSubtitles(w->choice == 0 ? 1 : 0);
        Sound_PlayCue(kCueSetting);
        break;
    case OPTIONS_ROW_RULES:
        s->menuState = 8;
        s->stepCounter = 0;
        // Keeps the present focus and just shuts input while the rows go away.
        Focus(s, s->focusKind, s->focusIndex, false);
        Hide(Widget(s, OPTION_WIDGET_HEADING, 0));
        for (std::int16_t row = 0; row < OPTIONS_ROWS; ++row) {
            if (row != OPTIONS_ROW_RULES) {
                Hide(Row(s, row));
            }
        }
        Options_MoveWidget(w, w->x, kRulesRowY);
        Sound_PlayCue(kCueOpen);
        // Puts the sound and announcer choices into the block before the screen is left for the
        // editor.
        Commit(s);
        break;
    case OPTIONS_ROW_RESET:
        s->menuState = 3;
        s->stepCounter = 0;
        s->questionNumber = 0;
        Focus(s, OPTION_WIDGET_ANSWER, &s->answer, false);
        Hide(Row(s, OPTIONS_ROW_LEAVE));
        Sound_PlayCue(kCueOpen);
        break;
    default:
        Leave(s);
        break;
    }
}

// Turns a row number into its position on the screen, the reverse of kOptionsScreenOrder; a row
// not in the table gives the first place.
std::int16_t ScreenPlace(std::int16_t row) {
    for (std::int16_t i = 0; i < OPTIONS_ROWS; ++i) {
        if (kOptionsScreenOrder[i] == row) {
            return i;
        }
    }
    return 0;
}

// Moves through screen places rather than row numbers, as the two orders may differ. It stops at
// both ends, and a move uses up the frame, so A or B pressed with it is ignored.
void ListInput(OptionsScreen* s, std::uint16_t pressed, std::uint16_t repeated) {
    const std::int16_t place = ScreenPlace(s->cursorRow);
    std::int16_t next = place;
    if ((repeated & PAD_BUTTON_D_UP) != 0 && place > 0) {
        next = static_cast<std::int16_t>(place - 1);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && place < OPTIONS_ROWS - 1) {
        next = static_cast<std::int16_t>(place + 1);
    }
    if (next != place) {
        s->cursorRow = kOptionsScreenOrder[next];
        Sound_PlayCue(kCueMove);
        return;
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        ActOnRow(s);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Leave(s);
    }
}

// Moves the index within 0..last by D-up and D-down without wrapping; cue 1 on a change.
void MoveWithin(std::int16_t* index, std::int16_t last, std::uint16_t repeated, bool toEnds) {
    std::int16_t next = *index;
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        next = toEnds ? 0 : static_cast<std::int16_t>(next > 0 ? next - 1 : 0);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        next = toEnds ? last : static_cast<std::int16_t>(next < last ? next + 1 : last);
    }
    if (next != *index) {
        *index = next;
        Sound_PlayCue(kCueMove);
    }
}

// Serves both reset questions, told apart by questionNumber. Answer 1 backs out, and B counts as
// that answer.
void QuestionInput(OptionsScreen* s, std::uint16_t pressed, std::uint16_t repeated) {
    MoveWithin(&s->answer, 1, repeated, true);
    if ((pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(s->answer == 1 ? kCueCancel : s->questionNumber == 0 ? kCueOpen : kCueSureReset);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        s->answer = 1;
        Sound_PlayCue(kCueCancel);
    } else {
        return;
    }
    if (s->answer == 1) {
        s->menuState = 7;
        s->stepCounter = 0;
        Focus(s, s->focusKind, s->focusIndex, false);
        Hide(Widget(s, OPTION_WIDGET_ANSWER, 0));
        Hide(Widget(s, OPTION_WIDGET_ANSWER, 1));
        Show(Row(s, OPTIONS_ROW_LEAVE));
    } else if (s->questionNumber == 0) {
        // The first question leads to the second, with the answer back on 1, so pressing A twice
        // without moving cancels instead of resetting.
        s->menuState = 5;
        s->stepCounter = 0;
        s->questionNumber = 1;
        s->answer = 1;
    } else {
        s->menuState = 6;
        s->stepCounter = 0;
    }
}

// Choice 0 saves and leaves, 1 leaves without saving, and 2 or B returns to the list. The first
// two go to state 12, which has no work in Options_UpdateMenu, so the menu rests until the caller
// acts on exitCode.
void DialogInput(OptionsScreen* s, std::uint16_t pressed, std::uint16_t repeated) {
    MoveWithin(&s->dialogChoice, 2, repeated, false);
    if ((pressed & PAD_BUTTON_A) != 0 && s->dialogChoice == 0) {
        s->menuState = 12;
        s->exitCode = OPTIONS_EXIT_SAVE;
        // The working block goes into the save data before the record is sealed, so the seal
        // covers the new flags.
        Save_SetUnlockFlags(s->unlockFlags);
        Save_SealRecord(20, 0);
        Sound_PlayCue(kCueSave);
    } else if ((pressed & PAD_BUTTON_A) != 0 && s->dialogChoice == 1) {
        s->menuState = 12;
        s->exitCode = OPTIONS_EXIT_LEAVE;
        Sound_PlayCue(kCueDiscard);
        // Rows were heard as they changed, so the output mode and the announcer switch are set
        // again from the copy taken when the screen was built.
        Options_ReadSavedRows(s, s->backup, 1);
    } else if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0) {
        s->dialogChoice = 2;
        s->menuState = 11;
        s->stepCounter = 0;
        Focus(s, s->focusKind, s->focusIndex, false);
        for (std::int16_t i = 0; i < 3; ++i) {
            Hide(Widget(s, OPTION_WIDGET_DIALOG, i));
        }
        Show(Row(s, OPTIONS_ROW_RESET));
        Show(Row(s, OPTIONS_ROW_LEAVE));
        Sound_PlayCue(kCueCancel);
    }
}

// The counter of a coming-in step: shows item k at frame 4k, stops above the last.
void ShowInTurn(OptionsScreen* s, std::uint16_t kind, std::int16_t count) {
    if (s->stepCounter < 0) {
        return;
    }
    if (s->stepCounter % 4 == 0 && s->stepCounter / 4 < count) {
        Show(Widget(s, kind, static_cast<std::int16_t>(s->stepCounter / 4)));
    }
    ++s->stepCounter;
    // Three items come in at 0, 4 and 8, and the counter turns to -1 after its twelfth step; -1
    // marks the sequence as finished.
    if (s->stepCounter > 4 * count - 1) {
        s->stepCounter = -1;
    }
}

bool AllShown(OptionsScreen* s, std::uint16_t kind, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) {
        if (!Shown(Widget(s, kind, i))) {
            return false;
        }
    }
    return true;
}

std::int16_t AlphaWhileVisible(const OptionWidget* w) {
    return w != nullptr && w->animState != OPTION_ANIM_HIDDEN ? w->alpha : 0;
}

// Mirrors a widget that is fading out, so a hint can fade in as it goes: alpha 55 gives 200, and a
// hidden or missing widget gives 255.
std::int16_t HiddenComplement(const OptionWidget* w) {
    return w == nullptr || w->animState == OPTION_ANIM_HIDDEN ? 255 : static_cast<std::int16_t>(255 - w->alpha);
}

// Waits for both the returning leave row and the vanished hint before the list takes input again.
void BackToRows(OptionsScreen* s, std::int16_t alpha) {
    if (Shown(Row(s, OPTIONS_ROW_LEAVE)) && alpha == 0) {
        s->menuState = 2;
        Focus(s, OPTION_WIDGET_ROW, &s->cursorRow, true);
    }
}

void Intro(OptionsScreen* s) {
    if (s->stepCounter >= 0) {
        // Step 0 brings in the heading and steps 4 to 28 the rows at places 0 to 6. The 28 and the
        // 31 below depend on the number of rows.
        if (s->stepCounter % 4 == 0 && s->stepCounter <= 28) {
            const std::int16_t k = static_cast<std::int16_t>(s->stepCounter / 4);
            Show(k == 0 ? Widget(s, OPTION_WIDGET_HEADING, 0) : Row(s, kOptionsScreenOrder[k - 1]));
        }
        ++s->stepCounter;
        if (s->stepCounter > 31) {
            s->stepCounter = -1;
        }
    }
    if (Shown(Widget(s, OPTION_WIDGET_HEADING, 0)) && AllShown(s, OPTION_WIDGET_ROW, OPTIONS_ROWS)) {
        // Focus was already set on the rows by Options_BuildList, so opening input is enough.
        s->menuState = 2;
        s->flags |= OPTIONS_INPUT;
    }
}

} // namespace

extern "C" {

int16_t Options_SoundChoiceOf(uint8_t stored) {
    // Byte 0 comes from the flash file: past row 0's choices it would index past the row's texts.
    return stored < Options_ChoiceCount(OPTIONS_ROW_SOUND) ? static_cast<std::int16_t>(stored) : 0;
}

// Gives at least 1 for any row, even an unknown one or one with an empty table entry. Several
// announcers get one extra choice for off.
int16_t Options_ChoiceCount(int16_t row) {
    std::int32_t count = 1;
    switch (row) {
    case OPTIONS_ROW_ANNOUNCER:
        count = SeveralAnnouncers() ? Rows::AnnouncerCount() + 1 : 2;
        break;
    case OPTIONS_ROW_TEXT_LANGUAGE:
        count = Rows::TextLanguageCount();
        break;
    case OPTIONS_ROW_SUBTITLES:
        count = Rows::SubtitlesChoiceCount();
        break;
    default:
        count = row >= 0 && row < OPTIONS_ROWS ? gOptionsChoiceCounts[row] : 1;
        break;
    }
    return static_cast<int16_t>(count > 0 ? count : 1);
}

// Byte 0 holds the sound choice and bit 0 of byte 1 the announcer switch; which announcer is
// chosen comes from the application. With apply at 0 the rows change but the sound does not.
void Options_ReadSavedRows(OptionsScreen* screen, const uint8_t* block, int32_t apply) {
    OptionWidget* sound = Row(screen, OPTIONS_ROW_SOUND);
    OptionWidget* announcer = Row(screen, OPTIONS_ROW_ANNOUNCER);
    const bool on = (block[1] & 1u) != 0;
    sound->choice = SoundChoiceOf(block[0]);
    if (SeveralAnnouncers()) {
        announcer->choice = static_cast<std::int16_t>(on ? Rows::AnnouncerIndex() : AnnouncerOff());
    } else {
        announcer->choice = static_cast<std::int16_t>(on ? 0 : 1);
    }
    if (apply != 0) {
        Sound_SetOutputMode(Sound_GetOutputModeForOption(sound->choice));
        Sound_SetAnnouncerEnabled(on ? 1 : 0);
    }
}

void Options_BuildList(OptionsScreen* screen, OptionsEntryValues* entryValues, uint8_t* unlockFlags) {
    *screen = OptionsScreen{};
    screen->exitCode = OPTIONS_RUNNING;
    screen->stepCounter = -1;
    screen->flags = OPTIONS_BUILT;
    screen->entryValues = entryValues;
    screen->unlockFlags = unlockFlags;
    // Copied before anything is committed, so leaving without saving has the original values to go
    // back to.
    std::memcpy(screen->backup, unlockFlags, sizeof screen->backup);
    Focus(screen, OPTION_WIDGET_ROW, &screen->cursorRow, false);
    Options_CreateWidgets(screen);
    for (std::int16_t row = 0; row < OPTIONS_ROWS; ++row) {
        OptionWidget* w = Row(screen, row);
        w->choiceCount = Options_ChoiceCount(row);
        w->valueTexts = gOptionsValueTexts[row];
    }
    Options_ReadSavedRows(screen, unlockFlags, 0);
    OptionWidget* text = Row(screen, OPTIONS_ROW_TEXT_LANGUAGE);
    const std::int32_t language = Rows::TextLanguageIndex();
    // An index outside the row's choices, such as 5 of 3, falls back to 0. This needs the
    // choiceCount set in the loop above.
    text->choice = static_cast<std::int16_t>(language >= 0 && language < text->choiceCount ? language : 0);
    OptionWidget* subtitles = Row(screen, OPTIONS_ROW_SUBTITLES);
    subtitles->choice = static_cast<std::int16_t>(Rows::SubtitlesEnabled() != 0 || subtitles->choiceCount < 2 ? 0 : 1);
}

// Does nothing unless the screen has been built and is still in state 0, so a second call cannot
// restart the intro.
void Options_StartIntro(OptionsScreen* screen, int16_t mode) {
    if ((screen->flags & OPTIONS_BUILT) == 0 || screen->menuState != 0) {
        return;
    }
    screen->menuState = 1;
    screen->stepCounter = 0;
    screen->buildMode = mode;
    if (mode == 1) {
        screen->cursorRow = OPTIONS_ROW_RULES;
        OptionWidget* w = Row(screen, OPTIONS_ROW_RULES);
        w->animState = OPTION_ANIM_SHOWN;
        w->x = w->homeX;
        w->y = kRulesRowY + 1;
        // Mode 1 runs the rules row's opening move backwards, from the raised place to its home,
        // with the cursor on it.
        Options_MoveWidget(w, w->homeX, w->homeY);
    }
}

void Options_UpdateMenu(OptionsScreen* screen, uint16_t pressed, uint16_t repeated) {
    OptionsScreen* s = screen;
    const bool input = (s->flags & OPTIONS_INPUT) != 0;
    // 1 is the intro, 2 the list, 3 to 5 the reset questions, 6 the reset, 7 the way back from
    // them, 8 the way to the rules editor, 9 and 10 the leave dialog, and 11 the way back from it.
    switch (s->menuState) {
    case 1:
        Intro(s);
        break;
    case 2:
        if (input) {
            ListInput(s, pressed, repeated);
        }
        break;
    case 3:
        s->hint1Alpha = HiddenComplement(Row(s, OPTIONS_ROW_LEAVE));
        ShowInTurn(s, OPTION_WIDGET_ANSWER, 2);
        if (AllShown(s, OPTION_WIDGET_ANSWER, 2)) {
            s->menuState = 4;
            // Starts on the cancelling answer, so a stray A does not lead towards the reset.
            s->answer = 1;
            Focus(s, OPTION_WIDGET_ANSWER, &s->answer, true);
        }
        break;
    case 4:
    case 5:
        if (input) {
            QuestionInput(s, pressed, repeated);
        }
        break;
    case 6:
        if (s->stepCounter < 10) {
            ++s->stepCounter;
        }
        // The reset waits for the second update in this state. The counter stops at 10 and passes
        // 2 once, so the banks are not written again while the caller reacts.
        if (s->stepCounter == 2) {
            Save_ResetAllBanks();
            Save_WriteAllBanks();
            // The reset has replaced the saved flags, so the working block and the rows are read
            // afresh from them.
            Save_GetUnlockFlags(s->unlockFlags);
            Options_ReadSavedRows(s, s->unlockFlags, 1);
            s->exitCode = OPTIONS_EXIT_RESET;
        }
        break;
    case 7:
        s->hint1Alpha = AlphaWhileVisible(Widget(s, OPTION_WIDGET_ANSWER, 0));
        BackToRows(s, s->hint1Alpha);
        break;
    case 8:
        // The counter runs just while the rules row is at rest in its shown state; the exit is
        // reported on the second such update.
        if (Shown(Row(s, OPTIONS_ROW_RULES)) && ++s->stepCounter == 2) {
            s->exitCode = OPTIONS_EXIT_RULES;
        }
        break;
    case 9:
        s->hint2Alpha = HiddenComplement(Row(s, OPTIONS_ROW_LEAVE));
        ShowInTurn(s, OPTION_WIDGET_DIALOG, 3);
        if (AllShown(s, OPTION_WIDGET_DIALOG, 3)) {
            s->menuState = 10;
            s->dialogChoice = 0;
            Focus(s, OPTION_WIDGET_DIALOG, &s->dialogChoice, true);
        }
        break;
    case 10:
        if (input) {
            DialogInput(s, pressed, repeated);
        }
        break;
    case 11:
        s->hint2Alpha = AlphaWhileVisible(Widget(s, OPTION_WIDGET_DIALOG, 0));
        BackToRows(s, s->hint2Alpha);
        break;
    default:
        break;
    }
}

} // extern "C"
