// What stands in for the book's drawing until it is built: a frame only begins and ends.

#include "game/fragments/creature_book/CreatureBook.h"

#include "game/core/Screens.h"

extern "C" void Book_Draw(int32_t /*phase*/) {
    Screen_BeginFrame();
    Screen_EndFrame();
}
