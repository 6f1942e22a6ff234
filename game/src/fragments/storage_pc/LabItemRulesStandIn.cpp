// Stand-in for the item rules of the storage PC, which come with their own module: until then a
// given item is not used up. Weak, so that the real rules (and the tests' fakes) take its place.

#include "game/fragments/storage_pc/LabPcMoves.h"

extern "C" __attribute__((weak)) void LabItem_ConsumeOne(uint8_t* /*pair*/) {}
