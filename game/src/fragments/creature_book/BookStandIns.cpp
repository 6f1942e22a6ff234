// What stands in for the book's modes, panels and drawing until they are built: the book takes no
// input and goes straight back to the Lab's front screen, and a frame only begins and ends.

#include "game/fragments/creature_book/CreatureBook.h"

#include "game/core/Screens.h"
#include "game/fragments/lab_library/LabData.h"

extern "C" {

void Book_Update(void) {
    gLabNextScreen = BOOK_TO_LAB_FRONT;
}

void Book_Draw(int32_t /*phase*/) {
    Screen_BeginFrame();
    Screen_EndFrame();
}

void Book_SetMode(int32_t mode) {
    gBook.mode = mode;
}

void Book_InitPanels(void) {}

} // extern "C"
