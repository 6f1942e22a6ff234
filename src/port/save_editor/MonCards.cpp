// The monster cards every list page shares: the type dot, one card, a free slot, the flowing grid of
// a list's cards, and opening the monster dialog for a card. A card draws straight into the
// window's draw list behind one invisible button, so a grid of a box costs one item a card.
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/MonBuild.h"
#include "port/save_codec/Values.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <imgui_internal.h>

#include <exception>
#include <utility>

namespace Port {

using json = velodra_save::Document;

namespace {

// Fills both halves of a type dot when the species number is 0, so an unreadable or absent species
// still gets a dot.
constexpr std::uint32_t kColourUnknownType = 0x555555;
constexpr std::uint32_t kColourDotOutline = 0x0B0E13;
constexpr std::uint32_t kColourTitle = 0xE6E9EE;

// Height before scaling; the callers multiply by Scale(). Cards and free slots both take it from
// here, which keeps the rows of a grid level.
float CardHeight(bool large) {
    return large ? 52.0f : 44.0f;
}

// The move number of a record's move value in the current tables, 0 when it names none.
int MoveNumberOf(const json& move) {
    if (CurrentGeneration() == 2) {
        return velodra_save::zantrel::Gen2MoveOf(move);
    }
    try {
        // The result is range checked as well as caught: a number outside 1 to MoveCount() and a
        // value that makes the conversion throw both end as 0, so one bad move cannot stop the
        // dialog from opening.
        const std::int32_t n = velodra_save::zantrel::MoveFromJson(move);
        return n >= 1 && n <= MoveCount() ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The fallback applies only when the record is no object or lacks the key. A member that is
// present goes through IntOrZero whatever it holds, so with a fallback of 70 a stored 0 stays 0.
std::int32_t IntMember(const json& record, const char* key, std::int32_t missing) {
    if (!record.is_object() || !record.contains(key)) {
        return missing;
    }
    return static_cast<std::int32_t>(SaveEditor::Impl::IntOrZero(record.at(key)));
}

} // namespace

// The centre is in screen pixels, already scaled by the caller, while the radius is unscaled and
// is multiplied here.
void SaveEditor::Impl::TypeDot(ImDrawList* drawList, ImVec2 centre, const json& mon, float radius) {
    const float r = radius * Scale();
    std::uint32_t upper = kColourUnknownType;
    std::uint32_t lower = kColourUnknownType;
    if (const int species = SpeciesNumber(mon); species != 0) {
        const auto [first, second] = SpeciesTypeNames(species);
        upper = TypeColor(first);
        lower = TypeColor(second);
    }
    // Screen y grows downwards: angles from pi to 2 pi are the upper half.
    drawList->PathArcTo(centre, r, IM_PI, 2.0f * IM_PI);
    // Filling closes the arc with a straight chord, giving a half disc, and empties the path so
    // that the lower half starts afresh.
    drawList->PathFillConvex(EditorColourU32(upper));
    drawList->PathArcTo(centre, r, 0.0f, IM_PI);
    drawList->PathFillConvex(EditorColourU32(lower));
    // Zero segments lets ImGui pick the count from the radius. Drawn last, the outline covers the
    // rims of both halves.
    drawList->AddCircle(centre, r, EditorColourU32(kColourDotOutline), 0, 1.5f * Scale());
}

// True in the frame the card is clicked. The width is unscaled, and the id keeps the repeated
// inner name "card" distinct between cards.
bool SaveEditor::Impl::MonCell(const char* id, const json& mon, float width) {
    const float scale = Scale();
    ImGui::PushID(id);
    const ImVec2 size(width * scale, CardHeight(mCtx->largeControls) * scale);
    const bool clicked = CardButton("card", size);
    // The rectangle is that of the last submitted item, so nothing may be submitted between the
    // button and these two reads.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const float middle = (min.y + max.y) / 2.0f;
    TypeDot(drawList, ImVec2(min.x + 20.0f * scale, middle), mon, 11.0f);

    const MonCardText text = CardText(mon);
    const float fontSize = ImGui::GetFontSize();
    const float left = min.x + 38.0f * scale;
    // Long names are cut at the card's edge. Passing true intersects with the clip already in
    // force, so a card half scrolled out of view does not paint beyond its window.
    drawList->PushClipRect(min, max, true);
    // The two lines sit around the middle with a pixel of gap on either side: at a font size of 16
    // the title starts 17 pixels above the middle and the subtitle 1 below.
    drawList->AddText(ImGui::GetFont(), fontSize, ImVec2(left, middle - fontSize - 1.0f),
                      EditorColourU32(kColourTitle), text.title.c_str());
    drawList->AddText(ImGui::GetFont(), fontSize, ImVec2(left, middle + 1.0f), EditorColourU32(kColourHint),
                      text.subtitle.c_str());
    drawList->PopClipRect();
    ImGui::PopID();
    return clicked;
}

// A slot that is not clickable just holds its place in the grid and returns false.
bool SaveEditor::Impl::SlotButton(const char* id, const char* label, bool clickable, float width) {
    const float scale = Scale();
    const float height = CardHeight(mCtx->largeControls) * scale;
    ImGui::PushID(id);
    bool clicked = false;
    if (clickable) {
        ImGui::PushStyleColor(ImGuiCol_Button, EditorColour(kColourPanel));
        ImGui::PushStyleColor(ImGuiCol_Border, EditorColour(kColourButton));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
        // A width of 0 lets ImGui size the button to its label; a positive width is scaled here.
        const bool pressed = ImGui::Button(label, ImVec2(width > 0.0f ? width * scale : 0.0f, height));
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(2);
        // FocusHook comes first so that it runs every frame; after the || it would be skipped
        // whenever the button was pressed.
        clicked = FocusHook() || pressed;
    } else {
        // Takes up the same space as a card without being a button, then gets its outline drawn
        // over it.
        ImGui::Dummy(ImVec2(width * scale, height));
        // The alpha byte is cleared before the new one is set: 0x7F of 0xFF leaves the outline at
        // about half strength.
        ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                            (EditorColourU32(kColourButton) & ~IM_COL32_A_MASK) |
                                                (0x7Fu << IM_COL32_A_SHIFT),
                                            6.0f * scale, 0, 1.0f);
    }
    ImGui::PopID();
    return clicked;
}

// Draws exactly this many cells unless extra ends the loop early. With 20 slots and 3 entries,
// cells 0 to 2 are cards, cell 3 is the add button and 4 to 19 are outlines. A list as long as
// slots has no add button, and entries beyond slots are not drawn.
void SaveEditor::Impl::BoxCells(const char* id, const json& list, int slots, const MonCtx& ctx,
                                bool allowEmpty, const ListEditor& edit, const CellExtra& extra,
                                float width) {
    // The cards read the tables of the list's own form, not those another page left current.
    if (ctx.form != MonForm::Current) {
        SetCurrentGeneration(GenerationOf(ctx.form));
    }
    const float scale = Scale();
    // Anything but an array counts as empty, so its first cell is the add button.
    const int count = list.is_array() ? static_cast<int>(list.size()) : 0;
    // The 34 is the 4 wide gap plus the 30 wide column that extra gets beside each cell; the wrap
    // test has to include it.
    const float cellWidth = (extra ? width + 34.0f : width) * scale;
    ImGui::PushID(id);
    for (int i = 0; i < slots; ++i) {
        ImGui::PushID(i);
        if (i > 0 && FitsOnLine(cellWidth)) {
            ImGui::SameLine();
        }
        // The group makes the card and its extra one item, so the next cell's SameLine follows the
        // pair.
        ImGui::BeginGroup();
        if (i < count) {
            const json& entry = list[static_cast<std::size_t>(i)];
            if (MonCell("m", entry, width)) {
                MonCtx opened = ctx;
                opened.mon = entry;
                // The callback runs in a later frame, when this call has returned, so edit and the
                // index are captured by value.
                opened.onSave = [edit, i](const json& record) {
                    edit([i, record](json& target) {
                        // The index is checked again at saving time, since the list may be shorter
                        // by then; the record is then dropped.
                        if (target.is_array() && static_cast<std::size_t>(i) < target.size()) {
                            target[static_cast<std::size_t>(i)] = record;
                        }
                    });
                };
                // The last entry of a list that must not become empty gets no onDelete, and
                // without one the dialog draws no Remove button.
                if (allowEmpty || count >= 2) {
                    opened.onDelete = [edit, i] {
                        edit([i](json& target) {
                            if (target.is_array() && static_cast<std::size_t>(i) < target.size()) {
                                target.erase(static_cast<std::size_t>(i));
                            }
                        });
                    };
                }
                OpenMonDialog(std::move(opened));
            }
            if (extra) {
                ImGui::SameLine(0.0f, 4.0f * scale);
                if (extra(i, entry)) {
                    // The list may have changed under us: nothing more of it this frame.
                    ImGui::EndGroup();
                    // The break skips the closing calls at the end of the loop body, so the group
                    // and the cell's ID are closed here; the list's ID is still popped after the
                    // loop.
                    ImGui::PopID();
                    break;
                }
            }
        } else {
            if (i == count) {
                if (SlotButton("add", "+ Add", true, width)) {
                    MonCtx opened = ctx;
                    opened.onSave = [edit](const json& record) {
                        edit([record](json& target) {
                            if (!target.is_array()) {
                                // The first monster added to a missing or malformed list creates
                                // the array.
                                target = json::array();
                            }
                            // Appends to the list as it is when saved, whatever cell the button
                            // stood in.
                            target.push_back(record);
                        });
                    };
                    OpenMonDialog(std::move(opened));
                }
            } else {
                ImGui::PushID("x");
                SlotButton("outline", "", false, width);
                ImGui::PopID();
            }
            if (extra) {
                // Keeps the columns of free slots in line with the occupied ones.
                ImGui::SameLine(0.0f, 4.0f * scale);
                ImGui::Dummy(ImVec2(30.0f * scale, 1.0f));
            }
        }
        ImGui::EndGroup();
        ImGui::PopID();
    }
    ImGui::PopID();
}

// A null mon starts a new monster from the level and trainer in ctx; any other is unpacked into
// the working state. An already open dialog is replaced.
void SaveEditor::Impl::OpenMonDialog(MonCtx ctx) {
    MonDialogState s;
    s.generation = GenerationOf(ctx.form);
    s.flash = ctx.form == MonForm::Flash;
    // The lookups below read the dialog's tables.
    SetCurrentGeneration(s.generation);
    if (!ctx.mon.is_null()) {
        const json& record = ctx.mon;
        // The state keeps names, not numbers, for species and moves, as BuildMonSpec hands them to
        // the builder by name.
        s.species = SpeciesNameOf(SpeciesNumber(record));
        if (s.generation == 2) {
            s.item = IntMember(record, "item", 0);
            s.happiness = IntMember(record, "happiness", 70);
            s.zantrus = IntMember(record, "zantrus", 0);
            s.caught = IntMember(record, "caught", 0);
            s.egg = velodra_save::Truthy(velodra_save::GetOr(record, "egg", false));
            s.ownTrainer = velodra_save::Truthy(velodra_save::GetOr(record, "own_trainer", false));
        }
        s.nickname = velodra_save::GetOr(record, "nickname", "");
        s.level = static_cast<std::int32_t>(IntOrZero(velodra_save::GetOr(record, "level", nullptr)));
        const json moves = velodra_save::GetOr(record, "moves", nullptr);
        for (std::size_t k = 0; k < 4; ++k) {
            if (!moves.is_array() || k >= moves.size() || moves[k].is_null()) {
                // An unused slot stays empty in its own position: with a null second move, the
                // third still lands in slot 3.
                continue;
            }
            const json& entry = moves[k];
            s.moves[k] = MoveNameOf(MoveNumberOf(velodra_save::GetOr(entry, "move", nullptr)));
            s.ppUps[k] = static_cast<std::int32_t>(IntOrZero(velodra_save::GetOr(entry, "pp_up", nullptr)));
        }
        // Null, not empty text, marks a missing name, and BuildMonSpec relies on the difference.
        s.otName = velodra_save::GetOr(record, "ot_name", nullptr);
        s.otId = static_cast<std::int32_t>(IntOrZero(velodra_save::GetOr(record, "ot_id", nullptr)));
        const json dvs = velodra_save::GetOr(record, "dvs", nullptr);
        const json statExp = velodra_save::GetOr(record, "stat_exp", nullptr);
        static constexpr const char* kDvKeys[] = {"atk", "def", "spd", "spc"};
        static constexpr const char* kStatExpKeys[] = {"hp", "atk", "def", "spd", "spc"};
        for (std::size_t k = 0; k < 4; ++k) {
            s.dvs[k] = static_cast<std::int32_t>(IntOrZero(velodra_save::GetOr(dvs, kDvKeys[k], nullptr)));
        }
        for (std::size_t k = 0; k < 5; ++k) {
            s.statExp[k] =
                static_cast<std::int32_t>(IntOrZero(velodra_save::GetOr(statExp, kStatExpKeys[k], nullptr)));
        }
        // Gives the stats tab something to show even if the first build below fails.
        s.preview = record;
    } else {
        s.level = ctx.level;
        s.otName = ctx.otName;
        s.otId = ctx.otId;
    }
    // Moved only after the last read, because record refers into ctx.
    s.ctx = std::move(ctx);
    mMonDialog = std::move(s);
    FocusReset();
    // A new monster has no species yet, so its first build waits for PickSpecies.
    if (!mMonDialog->species.empty()) {
        RefreshMonPreview();
    }
}

} // namespace Port
