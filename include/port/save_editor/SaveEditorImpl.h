#pragma once

// The save editor's whole state and the operations its frame and pages share. Sections:
//   dialogs and records       the prompt, the picker, a monster list's context, the monster dialog
//   the state                 documents, page selections, dialogs, status lines, host context
//   documents                 load, dirty tracking, record edits, save, discard, close (EditorDocuments.cpp)
//   opening                   DecodeLumo and the take-over after Open (EditorOpen.cpp)
//   frame                     Draw, prompt, picker, keys (EditorFrame.cpp)
//   sections                  the section list, badges and counts (EditorSections.cpp)
//   widgets                   Button, ChoiceRow, PickerButton, OpenPicker and the host hooks
//                             (EditorWidgets.cpp)
//   fields                    TextEdit, NameField, NumberField, Cycler (EditorFields.cpp)
//   monster cards             TypeDot, MonCell, SlotButton, BoxCells, OpenMonDialog (MonCards.cpp)
//   monster dialog            DrawMonDialog and its tabs, builds and picks (MonDialog.cpp)
//   pages                     the page of a section key (EditorPages.cpp)
// Everything runs on the launcher's GUI thread; the pages rebuild what they show from the working
// documents every frame and keep only their selections here.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"
#include "port/save_editor/SaveEditor.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Port {

// ---- dialogs and records ----

// The last component of a path; empty for an empty path.
std::string FileNameOf(const std::string& path);

// What stands in for a missing or unreadable team slot, Lab box or item list: the game's empty
// list, with an empty box name for a Lab box.
velodra_save::Document BlankEntryList(bool labBox = false);

struct SaveEditor::Impl {
    // One open Lumetta save.
    struct LumoSave {
        std::string ownerLabel;
        std::string title;
        std::string kind; // "aurix", "argolin", "quartzel", a first-generation edition, or empty
        std::string savePath;
        std::string romPath;
        std::string fileName;
        velodra_save::Document loaded; // as last read from disk
        velodra_save::Document working;
        int generation = 1;
    };

    struct PromptState {
        std::string message;
        std::string acceptLabel;
        std::function<void()> accept;
        std::string cancelLabel = "Cancel";
        // The third button shows only while its action is set.
        std::function<void()> alternative;
        std::string alternativeLabel;
    };

    struct Choice {
        int value = 0;
        std::string label;
    };

    struct PickerState {
        std::string title;
        std::vector<Choice> choices;
        int current = -1;
        std::function<void(int)> onPick;
        std::array<char, 32> filter{}; // at most 31 characters
        bool focusFilter = true;
        // The list has had its first frame, in which it scrolls the current choice into view. Kept
        // here rather than asked of the list window, which does not appear anew when one picker
        // replaces another.
        bool listShown = false;
    };

    // The kind of record a monster list stores, which the cards read and the dialog builds.
    enum class MonForm {
        Current, // whatever generation CurrentGeneration() holds
        Gen1,    // a first-generation Lumetta save's party or box
        Gen2,    // a second-generation Lumetta save's party or box
        Flash,   // the game's own 60-byte entries: Lab boxes, teams, the saved run
    };

    // What a page hands to the monster widgets for one list.
    struct MonCtx {
        std::string caption;
        velodra_save::Document mon;               // null for a new monster
        velodra_save::Document otName = "MORVIC"; // for a new monster
        std::int32_t otId = 0;
        std::int32_t level = 50;
        std::function<void(const velodra_save::Document&)> onSave;
        std::function<void()> onDelete; // empty: the dialog offers no removal
        // Every page names the form of its list, so that a dialog never hands a list a record of
        // another form just because another page made that generation current.
        MonForm form = MonForm::Current;
    };

    // A change of a JSON list in place, which a page applies to the list inside its document.
    using ListEdit = std::function<void(velodra_save::Document& list)>;
    // The page's side of BoxCells: applies the operation to its list and updates the dirty flag.
    using ListEditor = std::function<void(const ListEdit&)>;
    // A widget beside an occupied cell (about 30 wide); true when it changed the list, which stops
    // the grid for this frame.
    using CellExtra = std::function<bool(int index, const velodra_save::Document& entry)>;

    // The working state of the monster dialog.
    struct MonDialogState {
        MonCtx ctx;
        std::int32_t tab = 0;
        std::string species;
        velodra_save::Document nickname = "";
        std::int32_t level = 50;
        std::array<std::string, 4> moves;
        std::array<std::int32_t, 4> ppUps{};
        velodra_save::Document otName = "MORVIC";
        std::int32_t otId = 0;
        std::array<std::int32_t, 4> dvs{15, 15, 15, 15};
        std::array<std::int32_t, 5> statExp{};
        std::int32_t generation = 1;
        // A flash-save entry: second-generation tables, level 2..100, built as the game stores it.
        bool flash = false;
        std::int32_t item = 0;
        std::int32_t happiness = 70;
        std::int32_t zantrus = 0;
        std::int32_t caught = 0;
        bool egg = false;
        bool ownTrainer = false; // flash entries only; kept as opened
        velodra_save::Document preview;
        std::vector<std::string> warnings;
        std::string error;
    };

    using Clock = std::function<std::uint64_t()>;

    Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // ---- the state ----

    bool mOpen = false;
    std::string mFlashPath; // empty when only Lumetta saves are open
    std::string mFileLabel; // shown after "SAVE EDITOR"
    velodra_save::Document mLoaded; // the flash document as last read from disk; null without a flash save
    velodra_save::Document mDoc;    // the working flash document
    std::vector<LumoSave> mLumo;
    bool mDirty = false;
    std::string mPage = "overview";
    int mTeamMode = 2; // index into the six team modes of the flash save: the Zant Cup's
    int mTeamSlot = 0;
    int mLabBox = 0;
    int mItemBox = 0;
    int mLumoTab = 1;
    int mLumoBox = 0;
    int mBoxesLumo = 0;
    int mBoxesLumoBox = -1; // -1 shows the party
    std::optional<MonDialogState> mMonDialog;
    std::optional<PickerState> mPicker;
    std::map<ImGuiID, std::string> mPendingSymbols;
    std::optional<PromptState> mPrompt;
    std::string mToast;
    std::string mError;
    std::uint64_t mToastUntil = 0; // on mClock
    ImGuiID mFocusRequest = 0;
    std::map<ImGuiID, std::string> mEditBuffers;
    HostContext mHost;
    HostContext* mCtx = &mHost;
    std::string mScrollReset;
    // The desktop's keyboard focus (the handheld layout has the host's navigation instead): what the
    // page area showed at its last draw, so that new content gives its first control the focus (an
    // empty text after Open); whether a control of the page area had the focus at the end of the
    // last frame (an Escape clears the focus before the editor sees the key); a request that the
    // current section's entry take the focus.
    std::string mShownContent;
    bool mFocusInPage = false;
    bool mFocusSection = false;
    // The card pressed last, and whether it takes the focus back in this frame: a dialog it opened
    // has just closed, and the keyboard goes on from where it left.
    ImGuiID mCardPressed = 0;
    bool mRefocusCard = false;
    // Milliseconds since the program started; replaceable so that tests can move time.
    Clock mClock;
    // When set, runs in place of the page: lets tests put a failing page into the frame.
    std::function<void()> mPageHookForTests;

    // ---- documents ----

    void Load();
    void UpdateDirty();
    // Applies an edit to a team slot, Lab box or item list inside mDoc: an unreadable record is
    // first replaced by the blank list, and afterwards the stored count and leftover entry bytes go,
    // so that the encoder derives them from "entries".
    void EditRecord(velodra_save::Document& record, const std::function<void(velodra_save::Document&)>& edit);
    void Confirm(const std::string& message, const std::string& acceptLabel, std::function<void()> accept);
    void Save();
    void Discard();
    void RequestClose();
    // Closes the prompt, else the picker, else the monster dialog, and resets the focus; false when
    // none was open.
    bool CloseInnermostDialog();
    bool Back();
    bool DialogOpen() const;
    static std::int64_t IntOrZero(const velodra_save::Document& value);
    std::uint64_t Now() const;
    void ShowToast(const std::string& text);

    // ---- opening ----

    static velodra_save::Document DecodeLumo(const LumoSave& save, const velodra_save::Bytes& bytes);
    // The save's current bytes with the edits between its loaded and working documents written in.
    static velodra_save::Bytes EncodeLumoEdit(const LumoSave& save, const velodra_save::Bytes& bytes);

    // ---- frame ----

    void Draw(ImVec2 min, ImVec2 max);
    void DrawPrompt();
    void DrawPicker();
    // Ctrl+S, and Escape: closes the innermost dialog, else takes a focus inside the page area back
    // to the section list (`focusInPage`), else asks to close the editor.
    void HandleKeys(bool focusInPage);

    // ---- sections ----

    std::vector<std::pair<std::string, std::string>> Sections() const;
    std::string SectionBadge(const std::string& section) const;
    int CountTeams() const;
    int CountLabMons() const;
    int CountItemBoxItems() const;
    // A saved cup run exists while the continue record's mode code is not 0xFFFF.
    bool RunSaved() const;
    static bool TeamSlotRegistered(const velodra_save::Document& slot);

    // ---- widgets ----

    float Scale() const { return mCtx->scale; }
    // 38 in the large-controls mode, else 24; unscaled.
    float RowHeight() const { return mCtx->largeControls ? 38.0f : 24.0f; }
    // The host's answer for the item just drawn; a disabled item never acts on it.
    bool FocusHook();
    void MarkDefaultFocus();
    void FocusReset();
    bool Button(const char* label, std::uint32_t colour, float width, float height);
    // A card's face: a button the keyboard reaches, its fill and its ring drawn, the host's focus hook
    // asked; the caller draws the card's text over it. Answers whether it was pressed.
    bool CardButton(const char* id, ImVec2 size);
    int ChoiceRow(const char* id, const std::vector<std::string>& labels, int current, float width);
    void PickerButton(const char* id, const std::string& currentLabel, const std::function<void()>& action,
                      float width);
    void OpenPicker(const std::string& title, std::vector<Choice> choices, int current,
                    std::function<void(int)> onPick);
    // Pushes the title font at the title size, when the host gave one; PopTitleFont undoes it.
    bool PushTitleFont();
    void PopTitleFont(bool pushed);

    // ---- fields ----

    // A single-line text box that shows `text` whenever it is not being typed in, and returns what
    // was typed once the box is left after an edit. Numbers take at most 7 characters.
    std::optional<std::string> TextEdit(const char* label, const std::string& text, bool numeric,
                                        float width);
    // A name in the Lumetta alphabet, or with `gameText` in the game's own one, for a field of
    // `size` bytes (terminator included), with the Symbols palette beside it. Returns the canonical
    // stored form of an accepted entry; a rejected one goes to the error line.
    std::optional<std::string> NameField(const char* label, const velodra_save::Document& value,
                                         unsigned size, float width, bool gameText = false);
    // "-", the number, "+": the new value limited to [min, max] and whether it differs from value.
    std::pair<std::int64_t, bool> NumberField(const char* label, std::int64_t value, std::int64_t min,
                                              std::int64_t max, std::int64_t step, float width);
    // "<" label ">", both ways wrapping.
    void Cycler(const char* id, int count, int& index, const std::function<std::string(int)>& labelOf);

    // ---- monster cards ----

    // A circle whose upper half has the colour of the species' first type and lower half of its
    // second; an unknown species is grey. `centre` is on screen, `radius` unscaled.
    void TypeDot(ImDrawList* drawList, ImVec2 centre, const velodra_save::Document& mon, float radius);
    bool MonCell(const char* id, const velodra_save::Document& mon, float width);
    // A free slot: a button when clickable, else an outline.
    bool SlotButton(const char* id, const char* label, bool clickable, float width);
    // The cards of a list in a flowing grid of `slots` cells, "+ Add" in the first free one; a click
    // opens the monster dialog, whose result reaches the list only through `edit`.
    void BoxCells(const char* id, const velodra_save::Document& list, int slots, const MonCtx& ctx,
                  bool allowEmpty, const ListEditor& edit, const CellExtra& extra, float width);
    void OpenMonDialog(MonCtx ctx);

    // ---- monster dialog ----

    void DrawMonDialog();
    void RefreshMonPreview();
    velodra_save::Document BuildMonSpec() const;
    void UseStartingMoves(int species);

    // ---- item, Lumetta save and boxes pages ----
    // (EditorItemPages.cpp, EditorLumettaPages.cpp, EditorBoxesPage.cpp)

    // The rows of one item list, its "+ Add item" and its count; every change goes through `edit`.
    // `pocket` filters the picker (ItemOptions); `addItem`, when not 0, is what "+ Add item" adds.
    void ItemRows(const char* id, const velodra_save::Document& list, int capacity, const ListEditor& edit,
                  const char* emptyText, int pocket, int addItem = 0);
    void KeyItemRows(const velodra_save::Document& list, const ListEditor& edit);
    void PageItems();
    // Record edits of item list `box` of mDoc: bit 0 of "flags" set while it holds entries; a list
    // edit also names an unnamed list that holds entries "MORVIC". ClearItemBox empties it.
    void ItemBoxEdit(int box, const std::function<void(velodra_save::Document&)>& edit);
    void ItemListEdit(int box, const ListEdit& edit);
    void ClearItemBox(int box);

    void PageLumo(int index);
    void PageLumo2(int index);
    // Applies an edit to the member `key` of save `index`'s working document, then UpdateDirty.
    ListEditor LumoEdit(int index, const std::string& key);
    ListEditor LumoBoxEdit(int index, int box);

    void PageBoxes();
    std::string LabBoxLabel(int box) const;
    std::string LumoBoxLabel(int box) const;
    // The arrows beside a card; true when the monster moved. Why an arrow is disabled for the
    // monster's record goes to `notes`, when given.
    bool MoveToLumo(int index, const velodra_save::Document& record,
                    std::vector<std::string>* notes = nullptr);
    bool MoveToLab(int index, const velodra_save::Document& record,
                   std::vector<std::string>* notes = nullptr);

    // ---- pages ----

    // The page of mPage; draws nothing for a key without a page.
    void DrawPage();

    // ---- flash save pages ----
    // overview and repair (EditorOverviewPage.cpp), progress and options (EditorProgressPages.cpp),
    // teams (EditorTeamsPage.cpp), the saved run (EditorRunPage.cpp); their record logic is in
    // FlashPages.h.

    // One record of the flash save: its path as text and its node in mDoc (null when missing).
    struct PartRef {
        std::string path;
        const velodra_save::Document* node;
    };
    std::vector<PartRef> ListParts() const;
    void PageOverview();
    // A 210 x 70 tile; true when clicked or activated through the focus hook.
    bool OverviewCard(const char* id, const std::string& title, const std::string& value,
                      const std::string& sub, float width);
    // Repairs the working document as the game would; the loaded one stays, so it is an edit.
    void Repair();
    void PageProgress();
    void PageOptions();
    void PageTeams();
    // Runs `edit` and then the flag rule on teams[mode][slot] of mDoc through EditRecord.
    void EditTeamAt(int mode, int slot, const std::function<void(velodra_save::Document&)>& edit);
    void PageRun();
    // The run's members become `team`, the other entries zero fillers.
    void SetRunTeam(const velodra_save::Document& team);
    // The continue record's cleared state: nothing to continue.
    void DeleteRun();
    // A run at the first battle of the Zant Cup's first division in Round 1, with no continues, the
    // player "MORVIC" of trainer id 0 and no team yet.
    void CreateRun();
    // A checkbox that the focus hook toggles too; true when it was toggled.
    bool FlagBox(const char* label, bool checked);

    // The dialog's tabs and pick actions.
    void DrawMonTab(MonDialogState& s, int species, bool& changed);
    void DrawMovesTab(MonDialogState& s, int species, bool& changed);
    void DrawStatsTab(MonDialogState& s, bool& changed);
    void PickSpecies(int species);
    void PickItem(int item);
    void PickMove(int slot, int move);
};

} // namespace Port
