#include "kit/utils/MessageBox.h"

#include <SDL3/SDL_messagebox.h>

#include <atomic>

namespace Kit {
namespace {

void ShowSdlMessageBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

int ShowSdlChoiceBox(const char* title, const char* text, const char* escapeButton, const char* returnButton) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, escapeButton},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, returnButton},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  nullptr,
                                  title,
                                  text,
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
