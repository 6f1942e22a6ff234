// The editor's fields without a window: names typed, refused and completed from the Symbols
// palette, numbers stepped and typed, the text box's focus by the controller, and the "<" ">"
// switch. Keys and typed text go straight to the GUI library.

#include "port/save_codec/LumoText.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorHeadlessHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using KorvaneTest::EditorHeadlessHost;
using json = velodra_save::Document;
using Port::SaveEditor;

struct HeadlessEditor {
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    EditorHeadlessHost host{editor};
};

std::string RejectedMessage(const std::string& entry, int characters) {
    return "\"" + entry + "\" cannot be written in the Lumetta alphabet or is too long (" +
           std::to_string(characters) +
           " characters at most). Letters, digits and the Symbols button's characters work; <ZN>, <TR>, <M>, "
           "<F> and "
           "<xx> (a byte in hex) can be typed.";
}

// A name field over `value`, which takes what the field returns, as a page stores it.
struct NameFieldPage {
    HeadlessEditor e;
    json value;
    unsigned size;
    int commits = 0;
    ImGuiID boxId = 0;

    NameFieldPage(json initial, unsigned fieldSize) : value(std::move(initial)), size(fieldSize) {
        e.state.mPageHookForTests = [this] {
            boxId = ImGui::GetID("##name");
            if (const std::optional<std::string> text = e.state.NameField("##name", value, size, 150.0f)) {
                value = *text;
                ++commits;
            }
        };
        e.host.Watched = {"##name", "Symbols"};
        e.host.Frame();
    }
    // The controller's confirm on the box, then the text and Enter.
    void Enter(const char* text) {
        e.host.PadConfirm("##name");
        e.host.Frame();
        e.host.Enter(text);
        e.host.Frame();
    }
    std::string Shown() { return e.state.mEditBuffers[boxId]; }
};

TEST(NameField, StoresTheCanonicalFormAndShowsTheEditableOne) {
    NameFieldPage page("ABC", 11);
    EXPECT_EQ(page.Shown(), "ABC");
    page.Enter("velo<f>");
    ASSERT_EQ(page.commits, 1);
    // "<F>" is stored as the sign and lower-case letters as the alphabet has them.
    EXPECT_EQ(page.value, "velo\u2640");
    EXPECT_EQ(page.Shown(), "velo<F>");
    // An object value is read through its text; a token is spelled as the decoder spells it.
    page.value = {{"text", "A<zn>"}, {"raw", "00"}};
    page.e.host.Frame();
    EXPECT_EQ(page.Shown(), "A<zn>");
    page.Enter("A<zn>B");
    EXPECT_EQ(page.value, "A<ZN>B");
    EXPECT_EQ(page.e.state.mError, "");
}

TEST(NameField, ARefusedEntryChangesNothingAndSaysWhy) {
    const struct {
        const char* entry;
        unsigned size;
    } cases[] = {
        {"ABCDEFGHIJK", 11}, // eleven characters in ten
        {"ABCD<ZN><ZN>EFGHI", 11},
        {"AB~C", 11},
        {"ABCDEFGH", 8},
    };
    for (const auto& c : cases) {
        NameFieldPage page("OLD", c.size);
        page.Enter(c.entry);
        EXPECT_EQ(page.commits, 0) << c.entry;
        EXPECT_EQ(page.value, "OLD") << c.entry;
        EXPECT_EQ(page.e.state.mError, RejectedMessage(c.entry, static_cast<int>(c.size) - 1)) << c.entry;
        // The box shows the document's text again once it is left.
        EXPECT_EQ(page.Shown(), "OLD") << c.entry;
    }
    // Ten characters fit, a token counting as one; an accepted entry clears another field's error.
    NameFieldPage page("OLD", 11);
    page.e.state.mError = "a message of another field";
    page.Enter("ABCDEFGH<ZN>\u00D7");
    EXPECT_EQ(page.value, "ABCDEFGH<ZN>\u00D7");
    EXPECT_EQ(page.e.state.mError, "");
}

TEST(NameField, ASymbolIsAppendedToTheStoredText) {
    NameFieldPage page("VELO", 11);
    page.e.host.Click("Symbols");
    ASSERT_TRUE(page.e.state.mPicker);
    EXPECT_EQ(page.e.state.mPicker->title, "Symbol");
    ASSERT_EQ(page.e.state.mPicker->choices.size(), 39u);
    EXPECT_EQ(page.e.state.mPicker->current, -1);
    page.e.host.Watched.push_back("<F>  female sign");
    page.e.host.Click("<F>  female sign");
    EXPECT_FALSE(page.e.state.mPicker);
    page.e.host.Frame();
    EXPECT_EQ(page.commits, 1);
    EXPECT_EQ(page.value, "VELO\u2640");
    EXPECT_TRUE(page.e.state.mPendingSymbols.empty());

    // Too long with the symbol: the message, and the text as it was.
    page.value = "ABCDEFGHIJ";
    page.e.host.Frame();
    page.e.host.PadConfirm("Symbols");
    page.e.host.Watched.push_back("\u00E9  e acute");
    page.e.host.Click("\u00E9  e acute");
    page.e.host.Frame();
    EXPECT_EQ(page.value, "ABCDEFGHIJ");
    EXPECT_EQ(page.e.state.mError, RejectedMessage("ABCDEFGHIJ\u00E9", 10));
}

// A number field over `value`; `changes` counts the frames that reported a change.
struct NumberFieldPage {
    HeadlessEditor e;
    std::int64_t value;
    int changes = 0;
    std::int64_t min, max, step;

    NumberFieldPage(std::int64_t initial, std::int64_t lo, std::int64_t hi, std::int64_t by)
        : value(initial), min(lo), max(hi), step(by) {
        e.state.mPageHookForTests = [this] {
            const auto [next, changed] = e.state.NumberField("num", value, min, max, step, 60.0f);
            if (changed) {
                value = next;
                ++changes;
            }
        };
        e.host.Watched = {"-", "+", "##n"};
        e.host.Frame();
    }
};

TEST(NumberField, StepsAndTypedNumbersAreHeldToTheRange) {
    enum Action { kPlus, kMinus, kTyped };
    const struct {
        std::int64_t start;
        Action action;
        const char* typed;
        std::int64_t value;
        int changes;
    } cases[] = {
        {5, kPlus, nullptr, 10, 1},  {5, kMinus, nullptr, 1, 1},
        {10, kPlus, nullptr, 10, 0}, // already at the top
        {5, kTyped, "", 1, 1},       // empty counts as 0
        {5, kTyped, "7*", 7, 1},     // digits up to the first other character
        {5, kTyped, "-", 5, 0},      // no digits: ignored
        {5, kTyped, "99", 10, 1},    {5, kTyped, "+3", 3, 1},
    };
    for (const auto& c : cases) {
        NumberFieldPage page(c.start, 1, 10, 10);
        if (c.action == kPlus) {
            page.e.host.Click("+");
        } else if (c.action == kMinus) {
            page.e.host.PadConfirm("-");
        } else {
            page.e.host.PadConfirm("##n");
            page.e.host.Frame();
            // The box selects its text when it takes the focus: Backspace empties it.
            page.e.host.PressKey(ImGuiKey_Backspace);
            page.e.host.Enter(c.typed);
        }
        page.e.host.Frame();
        EXPECT_EQ(page.value, c.value) << c.start << " " << c.action << " " << (c.typed ? c.typed : "");
        EXPECT_EQ(page.changes, c.changes) << c.start << " " << c.action << " " << (c.typed ? c.typed : "");
    }
}

TEST(NumberField, TheBoxTakesSevenCharactersAndAPlusWinsInItsFrame) {
    NumberFieldPage page(0, 0, 99999999, 256);
    page.e.host.PadConfirm("##n");
    page.e.host.Frame();
    page.e.host.PressKey(ImGuiKey_Backspace);
    page.e.host.Enter("123456789");
    EXPECT_EQ(page.value, 1234567);

    // A commit and a "+" in one frame: the "+" counts, from the value before.
    page.e.host.PadConfirm("##n");
    page.e.host.Frame();
    page.e.host.Type("5");
    page.e.host.Frame();
    ImGuiIO& io = ImGui::GetIO();
    io.AddKeyEvent(ImGuiKey_Enter, true);
    page.e.host.PadConfirm("+");
    io.AddKeyEvent(ImGuiKey_Enter, false);
    page.e.host.Frames(2);
    EXPECT_EQ(page.value, 1234567 + 256);
}

TEST(Cycler, WrapsBothWays) {
    HeadlessEditor e;
    int index = 0;
    e.state.mPageHookForTests = [&] {
        e.state.Cycler("box", 12, index, [](int i) { return "Box " + std::to_string(i + 1); });
    };
    e.host.Watched = {"<", ">"};
    e.host.CaptureText = true;
    e.host.Frame();
    EXPECT_TRUE(e.host.Shows("Box 1"));
    e.host.Click("<");
    EXPECT_EQ(index, 11);
    EXPECT_TRUE(e.host.Shows("Box 12"));
    e.host.PadConfirm(">");
    EXPECT_EQ(index, 0);
    e.host.Click(">");
    EXPECT_EQ(index, 1);
}

} // namespace
