// The order selection's card drawing, its rectangles and its images are not built yet: nothing is
// loaded, the cards and prompts draw nothing and add no rectangles (the columns skip images that
// are not loaded). Their code replaces this file.

#include "game/fragments/order_select/OrderSelect.h"

extern "C" {

void OrderSel_LoadAssets(void) {}

void OrderCard_Draw(OrderCard* /*card*/, UiDirtyRectList* /*list*/) {}

void OrderPrompt_Draw(OrderPrompt* /*prompt*/, UiDirtyRectList* /*list*/) {}

void OrderCard_AddPlayerWindowRects(OrderCard* /*card*/, UiDirtyRectList* /*list*/, int32_t /*redraw*/) {}

} // extern "C"
