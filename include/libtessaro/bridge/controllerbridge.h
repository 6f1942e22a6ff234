#pragma once

/* The control deck for code that holds no component, the game's C code among it. Before the
 * start-up has handed over the deck the functions do nothing. */

#include <stdint.h>

#ifdef __cplusplus
#include <memory>

namespace Kit {
class ControlDeck;
} // namespace Kit

/* Replaces the control deck the functions below forward to. */
void ControllerBridgeSetControlDeck(std::shared_ptr<Kit::ControlDeck> controlDeck);
std::shared_ptr<Kit::ControlDeck> ControllerBridgeGetControlDeck();

extern "C" {
#endif

/* While any blocker id is registered the game keeps seeing the last pad state it was given. Blocking
 * an id twice needs one unblock; unblocking an id that is not blocked changes nothing. */
void ControllerBlockGameInput(uint16_t blockId);
void ControllerUnblockGameInput(uint16_t blockId);

#ifdef __cplusplus
}
#endif
