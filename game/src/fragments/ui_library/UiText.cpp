// Where the library's text goes: the game's text state, or a test's stand-in.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiLibraryHooks.h"

#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <cstdint>

namespace {

// Sends the library's text through one table of function pointers, sText, which starts as the
// game's own text functions and can be replaced by a test. The wrappers below call through it, and
// printing and measuring first drop null or empty text. Print passes its text as the argument of a
// "%s" format, so a percent sign in a name or message is not read as a format.
void Print(int32_t x, int32_t y, int32_t align, const char* text) {
    Text_PrintAligned(x, y, align, "%s", text);
}

constexpr UiLibTextCalls kGameText{Text_Begin,         Text_End, Text_SetFont, Text_SetColor,
                                   Text_SetLineHeight, Print,    Text_Measure};

const UiLibTextCalls* sText = &kGameText;

} // namespace

namespace Game::UiLib {

void TextBegin() {
    sText->begin();
}

void TextEnd() {
    sText->end();
}

void TextFont(std::int32_t font, std::int32_t spacing) {
    sText->setFont(font, spacing);
}

void TextColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    sText->setColor(r, g, b, a);
}

void TextLineHeight(std::int32_t pixels) {
    sText->setLineHeight(pixels);
}

void TextPrint(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr && text[0] != '\0') {
        sText->print(x, y, align, text);
    }
}

std::int32_t TextMeasure(std::int32_t font, std::int32_t spacing, const char* text) {
    return text != nullptr && text[0] != '\0' ? sText->measure(font, spacing, text) : 0;
}

// Null becomes an empty text, so callers can hand the result straight to a "%s".
const char* MessageText(std::int32_t group, std::int32_t index) {
    const char* text = Message_Get(group, index);
    return text != nullptr ? text : "";
}

void ResetTextForTests() {
    sText = &kGameText;
}

} // namespace Game::UiLib

// Null brings back the game's functions. The table is not copied, so it has to stay alive while it
// is set.
extern "C" void UiLib_SetTextCallsForTests(const UiLibTextCalls* calls) {
    sText = calls != nullptr ? calls : &kGameText;
}
