// The Lab's monster boxes in the flash save, and moving monsters between them and an open Lumetta
// save as the Lab PC does through a Cartlink. Sections:
//   helpers
//   labels
//   moves
//   the page
// A move converts the monster between the Lab's entry and the save's record (LabTransfer.h); a
// monster the other side cannot hold keeps its arrow disabled, and the pane says why.
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/LabTransfer.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "port/save_editor/EditorJson.h"
#include "EditorPageWidgets.h"
#include "EditorStyle.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Port {

using json = velodra_save::Document;

namespace {

// Signed, as box numbers on this page are ints: they are clamped and handed to Cycler as such.
constexpr int kLabBoxCount = static_cast<int>(velodra_save::kFlashBoxCount);
// Holds for a Lab box and a Lumetta PC box alike. LabBoxLabel and LumoBoxLabel spell the same
// limit as "/20" in their text, so a change here has to be made there too.
constexpr int kBoxCapacity = 20;
// The "/6" of the party button in PageBoxes is this number written out.
constexpr int kPartyCapacity = 6;

// ---- helpers ----

const json& LabBoxes(const json& document) {
    return MemberOf(document, "boxes");
}

// A Lab box as the page shows it: an unreadable one is empty.
const json& ShownLabEntries(const json& document, int box) {
    // EditRecord makes the same footer test and replaces a record that fails it with a blank list.
    // So the first edit of a box shown empty here starts from an empty list, just as the page
    // showed it.
    const json& record = ElementOf(LabBoxes(document), static_cast<std::size_t>(box));
    return velodra_save::FooterValid(record) ? MemberOf(record, "entries") : ElementOf(json(), 0);
}

std::string NicknameText(const json& record) {
    return DisplayText(velodra_save::TextOf(MemberOf(record, "nickname")));
}

float ArrowHeight(bool large) {
    return large ? 52.0f : 44.0f;
}

} // namespace

// ---- labels ----

std::string SaveEditor::Impl::LabBoxLabel(int box) const {
    // `box` counts from 0 and the label from 1: box 0 with three entries reads "Box 1  (3/20)".
    return "Box " + std::to_string(box + 1) + "  (" + std::to_string(SizeOf(ShownLabEntries(mDoc, box))) + "/20)";
}

std::string SaveEditor::Impl::LumoBoxLabel(int box) const {
    int count = 0;
    if (!mLumo.empty()) {
        // The index is clamped into a temporary, as this method is const and cannot correct
        // mBoxesLumo; PageBoxes does that itself. The test for an empty list must come first, or
        // the upper bound would be -1.
        const LumoSave& save = mLumo[static_cast<std::size_t>(std::clamp<int>(mBoxesLumo, 0, static_cast<int>(mLumo.size()) - 1))];
        count = SizeOf(ElementOf(MemberOf(save.working, "boxes"), static_cast<std::size_t>(box)));
    }
    return "Box " + std::to_string(box + 1) + " (" + std::to_string(count) + "/20)";
}

// ---- moves ----

namespace {

// The shown Lumetta list of the page: the party, or one PC box.
struct ShownList {
    // The defaults describe the party, which is what ShownOf returns for a negative box.
    bool party = true;
    int box = -1;
    int capacity = kPartyCapacity;
    std::string label = "party";
};

// Turns the page's selection into a list: -1 is the party with room for 6, while 4 is the PC box
// at index 4 with room for 20, labelled "box 5".
ShownList ShownOf(int box) {
    if (box < 0) {
        return {};
    }
    return {false, box, kBoxCapacity, "box " + std::to_string(box + 1)};
}

// The pointer leads into save.working itself, so adding or erasing through it edits the save. It
// is null for a box past the end of the save's boxes, and both moves then disable their arrow.
json* ShownLumoList(SaveEditor::Impl::LumoSave& save, const ShownList& shown) {
    if (shown.party) {
        return &save.working.at("party");
    }
    json& boxes = save.working.at("boxes");
    return static_cast<std::size_t>(shown.box) < boxes.size() ? &boxes[static_cast<std::size_t>(shown.box)]
                                                              : nullptr;
}

} // namespace

// Draws the arrow beside one Lab entry and carries out the move when it is pressed. It returns
// true only once the monster has left the Lab box and joined the shown Lumetta list; a refused or
// failed move returns false with both documents unchanged.
bool SaveEditor::Impl::MoveToLumo(int index, const json& record, std::vector<std::string>* notes) {
    LumoSave& save = mLumo.at(static_cast<std::size_t>(mBoxesLumo));
    const ShownList shown = ShownOf(mBoxesLumoBox);
    const json* list = ShownLumoList(save, shown);
    const std::string problem = LabMonProblem(record, save.generation);
    // The Lab pane is drawn before PageBoxes corrects the box selection, so right after a change
    // of save the selected box may not exist in it. A missing list counts as full.
    const bool full = list == nullptr || SizeOf(*list) >= shown.capacity;
    // The reason is collected on each drawing of the entry, pressed or not, and the page prints it
    // below the list.
    if (!problem.empty() && notes != nullptr) {
        notes->push_back(NicknameText(record) + " cannot go to " + save.ownerLabel + "'s save: " + problem + ".");
    }
    ImGui::BeginDisabled(full || !problem.empty());
    const bool pressed = Button("->", kColourButton, 30.0f, ArrowHeight(mCtx->largeControls));
    if (!problem.empty()) {
        ImGui::SetItemTooltip("%s", problem.c_str());
    }
    ImGui::EndDisabled();
    // The same conditions that disabled the button are tested again, so the move does not rest on
    // the widget alone.
    if (!pressed || full || !problem.empty()) {
        return false;
    }
    // Converted into a local before either document is touched: a conversion that throws only sets
    // mError, and the monster stays in its Lab box.
    json converted;
    try {
        converted = LabMonToLumo(record, save.generation, shown.party);
    } catch (const std::exception& failure) {
        mError = failure.what();
        return false;
    }
    const int labBox = mLabBox;
    // The box is looked up in mDoc, not in the page's copy, because EditRecord must change the
    // document that is saved.
    EditRecord(mDoc.at("boxes").at(static_cast<std::size_t>(labBox)), [index](json& box) {
        json& entries = box["entries"];
        if (entries.is_array() && static_cast<std::size_t>(index) < entries.size()) {
            entries.erase(static_cast<std::size_t>(index));
        }
    });
    ShownLumoList(save, shown)->push_back(std::move(converted));
    // EditRecord has already compared the documents, but before the Lumetta list grew, so the
    // comparison is made once more.
    UpdateDirty();
    ShowToast(NicknameText(record) + " moved to " + save.ownerLabel + "'s " + shown.label);
    return true;
}

// The way back, built like MoveToLumo: check, draw the arrow, convert into a local, and only then
// change the two documents. `index` is the monster's place in the shown Lumetta list.
bool SaveEditor::Impl::MoveToLab(int index, const json& record, std::vector<std::string>* notes) {
    LumoSave& save = mLumo.at(static_cast<std::size_t>(mBoxesLumo));
    const ShownList shown = ShownOf(mBoxesLumoBox);
    const json* list = ShownLumoList(save, shown);
    const int labCount = SizeOf(ShownLabEntries(mDoc, mLabBox));
    const std::string problem = LumoMonProblem(record, save.generation);
    if (!problem.empty() && notes != nullptr) {
        notes->push_back(NicknameText(record) + " cannot go to the Lab: " + problem + ".");
    }
    // The party may not be emptied: with two monsters one can leave, with one the arrow stays
    // disabled. A PC box has no such limit and can give up its last one.
    const bool blocked = labCount >= kBoxCapacity || list == nullptr || (shown.party && SizeOf(*list) < 2) ||
                         !problem.empty();
    ImGui::BeginDisabled(blocked);
    const bool pressed = Button("<-", kColourButton, 30.0f, ArrowHeight(mCtx->largeControls));
    if (!problem.empty()) {
        ImGui::SetItemTooltip("%s", problem.c_str());
    }
    ImGui::EndDisabled();
    if (!pressed || blocked) {
        return false;
    }
    const json& trainer = MemberOf(save.working, "trainer");
    // The owner is the trainer of the open save, read from its working document, so a name or id
    // edited but not yet saved is the one used. An id that cannot be read becomes 0.
    const LumoOwner owner{save.kind, IntOrZero(MemberOf(trainer, "id")),
                          velodra_save::TextOf(MemberOf(trainer, "name"))};
    json converted;
    try {
        converted = LumoMonToLab(record, save.generation, owner);
    } catch (const std::exception& failure) {
        mError = failure.what();
        return false;
    }
    json* target = ShownLumoList(save, shown);
    if (static_cast<std::size_t>(index) < target->size()) {
        target->erase(static_cast<std::size_t>(index));
    }
    UpdateDirty();
    // Capturing the local by reference is sound here, as EditRecord runs the edit before it
    // returns.
    EditRecord(mDoc.at("boxes").at(static_cast<std::size_t>(mLabBox)), [&converted](json& box) {
        json& entries = box["entries"];
        // A record without a list gets a new one, so the monster is not appended to something that
        // is not an array.
        if (!entries.is_array()) {
            entries = json::array();
        }
        entries.push_back(converted);
    });
    ShowToast(NicknameText(record) + " moved to Lab box " + std::to_string(mLabBox + 1));
    return true;
}

// ---- the page ----

void SaveEditor::Impl::PageBoxes() {
    const float scale = Scale();
    Heading(*this, "Zantrel Lab boxes");
    // Done before anything below uses the number, since the edits look the box up with `at`, which
    // throws when it is out of range.
    mLabBox = std::clamp(mLabBox, 0, kLabBoxCount - 1);

    // The trainer's name and id come from the first monster in the box; an empty box falls back to
    // "MORVIC" and 0.
    const auto labMonCtx = [this](const json& entries) {
        MonCtx ctx;
        ctx.caption = "Box " + std::to_string(mLabBox + 1);
        const json& first = ElementOf(entries, 0);
        ctx.otName = first.is_null() ? std::string("MORVIC") : velodra_save::TextOf(MemberOf(first, "ot_name"));
        ctx.otId = first.is_null() ? 0 : static_cast<std::int32_t>(IntOrZero(MemberOf(first, "ot_id")));
        ctx.level = 50;
        ctx.form = MonForm::Flash;
        return ctx;
    };
    // List changes go through EditRecord, which first replaces an unreadable box with a blank one
    // and afterwards updates the unsaved mark.
    const auto labEdit = [this](const ListEdit& edit) {
        EditRecord(mDoc.at("boxes").at(static_cast<std::size_t>(mLabBox)), [&edit](json& box) { edit(box["entries"]); });
    };
    // The box switch and the box's own name.
    const auto labSwitch = [this] {
        Cycler("box", kLabBoxCount, mLabBox, [this](int i) { return LabBoxLabel(i); });
    };
    const auto boxName = [this] {
        const json& record = ElementOf(LabBoxes(mDoc), static_cast<std::size_t>(mLabBox));
        // An unreadable box shows an empty name. Typing one makes EditRecord replace the whole
        // record first, and the name is then set on the blank box.
        const json name = velodra_save::FooterValid(record) ? MemberOf(record, "box_name") : json("");
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("Box name");
        ImGui::SameLine();
        if (const auto text = NameField("##boxname", name, 16, 150.0f)) {
            EditRecord(mDoc.at("boxes").at(static_cast<std::size_t>(mLabBox)),
                       [&text](json& box) { box["box_name"] = *text; });
        }
    };

    // With no Lumetta save open there is nowhere to move a monster, so the Lab list has the page
    // to itself and BoxCells gets no move callback.
    if (mLumo.empty()) {
        ColouredText("The Zantrel stored in the Zantrel Lab's PC: 14 boxes with room for 20 each.");
        ImGui::Spacing();
        labSwitch();
        const json entries = ShownLabEntries(mDoc, mLabBox);
        if (SizeOf(entries) > 0) {
            ImGui::SameLine();
            if (DestructiveButton(*this, "Empty this box")) {
                // The number is copied because the accept action runs later, from the prompt: the
                // box emptied is then the one the question named, whatever mLabBox has become.
                const int box = mLabBox;
                Confirm("Empty box " + std::to_string(box + 1) + "?", "Empty", [this, box] {
                    EditRecord(mDoc.at("boxes").at(static_cast<std::size_t>(box)),
                               [](json& record) { record["entries"] = json::array(); });
                });
            }
        }
        boxName();
        ImGui::Spacing();
        BoxCells("lab", entries, kBoxCapacity, labMonCtx(entries), true, labEdit, nullptr, 190.0f);
        return;
    }

    ColouredText("Use the arrow next to a Zantrel to move it between the Lab and a Lumetta game in a Cartlink, "
                 "as the Lab PC does.");
    // Past the early return mLumo has at least one save, so the upper bound is 0 or more. Both
    // moves index mLumo with this value.
    mBoxesLumo = std::clamp(mBoxesLumo, 0, static_cast<int>(mLumo.size()) - 1);
    const float fontSize = ImGui::GetFontSize();
    const ImVec2 available = ImGui::GetContentRegionAvail();
    // Two equal panes with the gap taken off first: 1000 pixels at scale 1 give (1000 - 12) / 2 =
    // 494 each. The SameLine between the panes must use the same 12. The height does not fall
    // below 200 scaled pixels.
    const ImVec2 pane((available.x - 12.0f * scale) / 2.0f, std::max(available.y, 200.0f * scale));

    // The Lab.
    ImGui::BeginChild("lab-pane", pane, kSharedNavigation);
    ImGui::PushFont(nullptr, fontSize);
    Heading(*this, "Zantrel Lab");
    labSwitch();
    boxName();
    ImGui::Spacing();
    {
        // A copy, because a move or an edit changes the box in mDoc while BoxCells is still
        // working on the list it was given.
        const json entries = ShownLabEntries(mDoc, mLabBox);
        // Filled by the callback while the cells are drawn, so the notes come out together under
        // the list.
        std::vector<std::string> notes;
        BoxCells("lab", entries, kBoxCapacity, labMonCtx(entries), true, labEdit,
                 [this, &notes](int i, const json& entry) { return MoveToLumo(i, entry, &notes); }, 150.0f);
        for (const std::string& note : notes) {
            ColouredText(note);
        }
    }
    ImGui::PopFont();
    ImGui::EndChild();

    // The Lumetta save.
    ImGui::SameLine(0.0f, 12.0f * scale);
    ImGui::BeginChild("lumo-pane", pane, kSharedNavigation);
    ImGui::PushFont(nullptr, fontSize);
    Heading(*this, "Lumetta");
    if (mLumo.size() == 1) {
        const LumoSave& only = mLumo.front();
        ColouredText(only.ownerLabel + " \xC2\xB7 " +
                     DisplayText(velodra_save::TextOf(MemberOf(MemberOf(only.working, "trainer"), "name"))));
    } else {
        std::vector<std::string> owners;
        for (const LumoSave& save : mLumo) {
            owners.push_back(save.ownerLabel);
        }
        const int picked = ChoiceRow("lumosel", owners, mBoxesLumo, 0.0f);
        if (picked >= 0 && picked != mBoxesLumo) {
            mBoxesLumo = picked;
            // The box number belonged to the save shown before, so the newly picked one starts at
            // its party.
            mBoxesLumoBox = -1;
        }
    }
    // Taken after the choice above, so the rest of the pane already shows the save just picked.
    LumoSave& save = mLumo[static_cast<std::size_t>(mBoxesLumo)];
    const int boxCount = SizeOf(MemberOf(save.working, "boxes"));
    const std::string partyLabel = "Party (" + std::to_string(SizeOf(MemberOf(save.working, "party"))) + "/6)";
    if (Button(partyLabel.c_str(), mBoxesLumoBox < 0 ? kColourAccent : kColourButton, 0.0f, 0.0f)) {
        mBoxesLumoBox = -1;
    }
    ImGui::SameLine();
    const bool pcPressed = Button("PC boxes", mBoxesLumoBox >= 0 ? kColourAccent : kColourButton, 0.0f, 0.0f);
    if (pcPressed) {
        // Goes back to the PC box shown last, or to the first if none was.
        mBoxesLumoBox = std::max(mLumoBox, 0);
    }
    // A box the other generation's save has but this one has not: its last box.
    if (mBoxesLumoBox >= boxCount) {
        // A save without boxes gives -1 here, which is the party again.
        mBoxesLumoBox = boxCount - 1;
    }
    if (!pcPressed && mBoxesLumoBox < 0) {
        ColouredText("The party always keeps at least one Zantrel.");
    } else if (boxCount > 0) {
        Cycler("lumobox", boxCount, mBoxesLumoBox, [this](int i) { return LumoBoxLabel(i); });
        // Remembered after the Cycler, which may have changed it, so that "PC boxes" returns to
        // this box after a look at the party.
        mLumoBox = mBoxesLumoBox;
    }
    const ShownList shown = ShownOf(mBoxesLumoBox);
    const json* listRef = ShownLumoList(save, shown);
    // Copied for the same reason as the Lab's entries. As it is read after the Lab pane was drawn,
    // a monster moved from there is already in it.
    const json list = listRef != nullptr ? *listRef : json::array();
    MonCtx ctx;
    ctx.caption = save.ownerLabel + " \xC2\xB7 " + shown.label;
    const json& trainer = MemberOf(save.working, "trainer");
    ctx.otName = velodra_save::TextOf(MemberOf(trainer, "name"));
    ctx.otId = static_cast<std::int32_t>(IntOrZero(MemberOf(trainer, "id")));
    ctx.level = 5;
    ctx.form = save.generation == 2 ? MonForm::Gen2 : MonForm::Gen1;
    const int saveIndex = mBoxesLumo;
    const ListEditor lumoEdit = shown.party ? LumoEdit(saveIndex, "party") : LumoBoxEdit(saveIndex, shown.box);
    {
        std::vector<std::string> notes;
        BoxCells("lumo", list, shown.capacity, ctx, !shown.party, lumoEdit,
                 [this, &notes](int i, const json& entry) { return MoveToLab(i, entry, &notes); }, 150.0f);
        for (const std::string& note : notes) {
            ColouredText(note);
        }
    }
    ImGui::PopFont();
    ImGui::EndChild();
}

} // namespace Port
