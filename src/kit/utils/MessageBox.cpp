/*
 * Shows error and two-button choice boxes through replaceable functions, with SDL as the default.
 * The Show functions load the current function from an atomic and call it; the Set functions swap
 * it, and null brings the SDL one back. Only the SDL defaults wrap the text, through
 * BreakMessageBoxLines, so a replacement gets it as the caller passed it.
 */
#include "kit/utils/MessageBox.h"

#include <SDL3/SDL_messagebox.h>

#include <atomic>

namespace Kit {
namespace {

// On the stack, so that the crash handler's box takes no memory; a longer text is cut there.
using BoxText = char[4096];

void ShowSdlMessageBox(const char* title, const char* text) {
    BoxText lines;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, BreakMessageBoxLines(text, lines, sizeof lines),
                             nullptr);
}

// Returns 0 for the escape button and 1 for the return button, the ids given below. A box that
// fails or reports another id gives -1.
int ShowSdlChoiceBox(const char* title, const char* text, const char* escapeButton,
                     const char* returnButton) {
    BoxText lines;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, escapeButton},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, returnButton},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  nullptr,
                                  title,
                                  BreakMessageBoxLines(text, lines, sizeof lines),
                                  2,
                                  buttons,
                                  nullptr};
    int chosen = -1;
    if (!SDL_ShowMessageBox(&data, &chosen)) {
        return -1;
    }
    return chosen == 0 || chosen == 1 ? chosen : -1;
}

std::atomic<MessageBoxFunction> sMessageBox{ShowSdlMessageBox};
std::atomic<ChoiceBoxFunction> sChoiceBox{ShowSdlChoiceBox};

} // namespace

// Copies at most outSize - 1 characters and then wraps inside out, so outSize must be at least 1.
// A null text gives an empty string.
char* BreakMessageBoxLines(const char* text, char* out, std::size_t outSize, std::size_t width) {
    std::size_t length = 0;
    for (; text != nullptr && text[length] != '\0' && length + 1 < outSize; ++length) {
        out[length] = text[length];
    }
    out[length] = '\0';
    // Each line from its start: the last space within width ends it; with none there, the first
    // space after it, so that a long word stays whole.
    std::size_t lineStart = 0;
    while (lineStart < length) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < length && out[lineEnd] != '\n') {
            ++lineEnd;
        }
        if (lineEnd - lineStart <= width) {
            lineStart = lineEnd + 1;
            continue;
        }
        // The space may sit right at width, since it is not part of the line: with width 5, "ab cd
        // ef" breaks after "ab cd".
        std::size_t cut = lineStart + width;
        while (cut > lineStart && out[cut] != ' ') {
            --cut;
        }
        // A space at the very start of the line does not count, as breaking there would leave an
        // empty line.
        if (cut == lineStart) {
            cut = lineStart + width;
            while (cut < lineEnd && out[cut] != ' ') {
                ++cut;
            }
            if (cut == lineEnd) {
                lineStart = lineEnd + 1;
                continue;
            }
        }
        // The break overwrites the space, so the length stays the same and the buffer cannot
        // overflow.
        out[cut] = '\n';
        lineStart = cut + 1;
    }
    return out;
}

void SetMessageBoxFunction(MessageBoxFunction function) {
    sMessageBox.store(function != nullptr ? function : ShowSdlMessageBox);
}

void ShowErrorMessageBox(const char* title, const char* text) {
    sMessageBox.load()(title, text);
}

void SetChoiceBoxFunction(ChoiceBoxFunction function) {
    sChoiceBox.store(function != nullptr ? function : ShowSdlChoiceBox);
}

int ShowChoiceMessageBox(const char* title, const char* text, const char* escapeButton,
                         const char* returnButton) {
    return sChoiceBox.load()(title, text, escapeButton, returnButton);
}

} // namespace Kit
