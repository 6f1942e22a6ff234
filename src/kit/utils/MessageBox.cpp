#include "kit/utils/MessageBox.h"

#include <SDL3/SDL_messagebox.h>

#include <atomic>

namespace Kit {
namespace {

void ShowSdlMessageBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

std::atomic<MessageBoxFunction> sMessageBox{ShowSdlMessageBox};

} // namespace

void SetMessageBoxFunction(MessageBoxFunction function) {
    sMessageBox.store(function != nullptr ? function : ShowSdlMessageBox);
}

void ShowErrorMessageBox(const char* title, const char* text) {
    sMessageBox.load()(title, text);
}

} // namespace Kit
