// The editor's input fields: the text box under every field, names in the Lumetta alphabet, numbers
// with "-" and "+", and the "<" ">" switch. A box shows the document's value whenever it is not
// being typed in, so an entry that was refused or abandoned never lingers.
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <limits>

namespace Port {

namespace {

// Draws text, name, number and cycling controls with ImGui. NameField and NumberField both build
// on TextEdit, which keeps one buffer per widget id and gives back text once, when an edit ends;
// the first then checks it by encoding and decoding, the second by parsing and clamping. Neither
// writes the document: the caller has to store the result, or the box falls back to the old value.
// Focus requests and picked symbols wait in members until the field is next drawn.
constexpr std::size_t kTextCapacity = 64;
// Counts the terminator, so seven characters fit, such as 9999999 or -999999. Must not exceed
// kTextCapacity, which sizes the array in TextEdit.
constexpr std::size_t kNumberCapacity = 8;

// At most `capacity - 1` bytes of the text, never ending inside a UTF-8 sequence.
void CopyToBox(const std::string& text, char* box, std::size_t capacity) {
    std::size_t length = std::min(text.size(), capacity - 1);
    if (length < text.size()) {
        // text[length] is the first byte left out; if it continues a sequence, the cut falls
        // inside a character. With capacity 8 and six digits followed by a two-byte character,
        // length goes from 7 to 6 and the whole character is dropped.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    text.copy(box, length);
    box[length] = '\0';
}

// The number as the C library reads one: blanks skipped, digits up to the first other character.
// Empty text counts as "0"; no digits or a number out of range give nothing.
std::optional<std::int64_t> ParseNumber(const std::string& text) {
    const char* start = text.empty() ? "0" : text.c_str();
    char* end = nullptr;
    // strtoll leaves errno alone on success, so an old ERANGE would otherwise reject a good
    // number.
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

// value + delta, held at the ends of the 64-bit range.
std::int64_t SaturatingAdd(std::int64_t value, std::int64_t delta) {
    std::int64_t sum = 0;
    // A sum can only overflow in the direction of delta, so its sign picks the end.
    if (__builtin_add_overflow(value, delta, &sum)) {
        return delta < 0 ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    }
    return sum;
}

} // namespace

std::optional<std::string> SaveEditor::Impl::TextEdit(const char* label, const std::string& text,
                                                      bool numeric, float width) {
    // InputText derives the same id from this label, so both must run under the same ID stack.
    const ImGuiID id = ImGui::GetID(label);
    std::string& buffer = mEditBuffers[id];
    if (ImGui::GetActiveID() != id) {
        buffer = text;
    }
    // The request was made after the box was drawn in an earlier frame. SetKeyboardFocusHere acts
    // on the next widget, so it has to precede InputText.
    if (mFocusRequest == id) {
        ImGui::SetKeyboardFocusHere();
        mFocusRequest = 0;
    }
    std::array<char, kTextCapacity> box{};
    const std::size_t capacity = numeric ? kNumberCapacity : kTextCapacity;
    CopyToBox(buffer, box.data(), capacity);
    ImGui::SetNextItemWidth(width * Scale());
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_AutoSelectAll;
    if (numeric) {
        flags |= ImGuiInputTextFlags_CharsDecimal;
    }
    ImGui::InputText(label, box.data(), capacity, flags);
    buffer = box.data();
    // Refers to the last widget submitted, so it is read straight after InputText.
    const bool committed = ImGui::IsItemDeactivatedAfterEdit();
    if (FocusHook()) {
        mFocusRequest = id;
    }
    if (committed) {
        return buffer;
    }
    return std::nullopt;
}

// `size` is the encoded length with its terminator: the owner name's 12 allows 11 characters.
std::optional<std::string> SaveEditor::Impl::NameField(const char* label, const velodra_save::Document& value,
                                                       unsigned size, float width, bool gameText) {
    const std::string stored = velodra_save::TextOf(value);
    // Taken before PushID below, so it equals the id TextEdit uses and stays the key for a pending
    // symbol.
    const ImGuiID id = ImGui::GetID(label);
    std::optional<std::string> commit = TextEdit(label, EditableText(stored), false, width);

    ImGui::SameLine();
    ImGui::PushID(label);
    const bool clicked = ImGui::Button("Symbols", ImVec2(64.0f * Scale(), RowHeight() * Scale()));
    if (FocusHook() || clicked) {
        std::vector<Choice> choices;
        const std::vector<Symbol>& palette = SymbolPalette();
        for (std::size_t row = 0; row < palette.size(); ++row) {
            choices.push_back({static_cast<int>(row), palette[row].label});
        }
        // The picker is drawn in place of the page, so the callback only leaves the token for this
        // field to find when it is drawn again. No row has the value -1, so none is marked as
        // current.
        OpenPicker("Symbol", std::move(choices), -1, [this, id](int row) {
            const std::vector<Symbol>& symbols = SymbolPalette();
            if (row >= 0 && static_cast<std::size_t>(row) < symbols.size()) {
                mPendingSymbols[id] = symbols[static_cast<std::size_t>(row)].token;
            }
        });
    }
    ImGui::PopID();

    // A pick always goes at the end of the stored text, whatever the box held.
    if (const auto pending = mPendingSymbols.find(id); pending != mPendingSymbols.end()) {
        commit = stored + pending->second;
        // Erased before encoding, so a symbol that does not fit is refused once, not on every
        // frame.
        mPendingSymbols.erase(pending);
    }
    if (!commit) {
        return std::nullopt;
    }
    // The round trip returns the text as the encoded bytes read back, not as typed; an encoder
    // that throws leaves the document's value in place.
    try {
        std::string canonical;
        if (gameText) {
            const velodra_save::Bytes bytes = velodra_save::EncodeLatin1Text(StoredText(*commit), size);
            canonical = velodra_save::DecodeLatin1Text(bytes.data(), size);
        } else {
            const velodra_save::Bytes bytes = velodra_save::EncodeLumoText(*commit, size, 0);
            canonical = velodra_save::DecodeLumoText(bytes.data(), size);
        }
        mError.clear();
        return canonical;
    } catch (const std::exception&) {
        mError =
            "\"" + EditableText(*commit) + "\" cannot be written in the " +
            (gameText ? "game's own alphabet" : "Lumetta alphabet") + " or is too long (" +
            std::to_string(size - 1) +
            " characters at most). Letters, digits and the Symbols button's characters work; <ZN>, <TR>, "
            "<M>, <F> and <xx> (a byte in hex) can be typed.";
        return std::nullopt;
    }
}

std::pair<std::int64_t, bool> SaveEditor::Impl::NumberField(const char* label, std::int64_t value,
                                                            std::int64_t min, std::int64_t max,
                                                            std::int64_t step, float width) {
    const bool large = mCtx->largeControls;
    const ImVec2 buttonSize((large ? 38.0f : 22.0f) * Scale(), (large ? 38.0f : 24.0f) * Scale());
    ImGui::PushID(label);
    const bool minusClicked = ImGui::Button("-", buttonSize);
    const bool minus = FocusHook() || minusClicked;
    ImGui::SameLine(0.0f, 2.0f * Scale());
    const std::optional<std::string> typed = TextEdit("##n", std::to_string(value), true, width);
    // The inner max keeps the negation from overflowing when step is the lowest 64-bit value. This
    // candidate counts only if "-" was pressed; a typed number replaces it, and "+" replaces both.
    std::int64_t candidate =
        SaturatingAdd(value, -std::max<std::int64_t>(step, -std::numeric_limits<std::int64_t>::max()));
    bool changed = minus;
    if (typed) {
        if (const std::optional<std::int64_t> number = ParseNumber(*typed)) {
            candidate = *number;
            changed = true;
        }
    }
    ImGui::SameLine(0.0f, 2.0f * Scale());
    const bool plusClicked = ImGui::Button("+", buttonSize);
    const bool plus = FocusHook() || plusClicked;
    ImGui::PopID();
    if (plus) {
        candidate = SaturatingAdd(value, step);
        changed = true;
    }
    if (!changed) {
        return {value, false};
    }
    // The flag compares the clamped result: "+" at 99 with a maximum of 99 gives 100, then 99, and
    // reports no change. A value already out of range stays so until the user acts.
    const std::int64_t result = std::clamp(candidate, min, max);
    return {result, result != value};
}

void SaveEditor::Impl::Cycler(const char* id, int count, int& index,
                              const std::function<std::string(int)>& labelOf) {
    const bool large = mCtx->largeControls;
    const ImVec2 buttonSize((large ? 44.0f : 28.0f) * Scale(), (large ? 38.0f : 24.0f) * Scale());
    ImGui::PushID(id);
    const bool backClicked = ImGui::Button("<", buttonSize);
    if ((FocusHook() || backClicked) && count > 0) {
        // Adding count first keeps the remainder from going negative: with 5 entries, index 0
        // steps back to (5 + 0 - 1) % 5 = 4.
        index = (count + index - 1) % count;
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    // Drawn between the buttons, so "<" shows its new label at once and ">" on the next frame.
    ImGui::TextUnformatted(labelOf ? labelOf(index).c_str() : "");
    ImGui::SameLine();
    const bool nextClicked = ImGui::Button(">", buttonSize);
    if ((FocusHook() || nextClicked) && count > 0) {
        index = (index + 1) % count;
    }
    ImGui::PopID();
}

} // namespace Port
