#pragma once

/* Console data the game's graphics code hands on — display lists, vertices, matrices, viewports
 * and image descriptors still in the cartridge's big-endian form, in segment or overlay images or
 * in lifted data kept in console bytes — translated into what the interpreter and the game's code
 * read. Console addresses and host pointers are both accepted; a value whose upper 32 bits are all
 * ones is a sign-extended console address. Every call takes the translation mutex. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One host display-list command: w0 as the console's first word, w1 a host pointer where the
 * command carries an address. */
typedef struct DisplayCommand {
    uint64_t w0;
    uint64_t w1;
} DisplayCommand;

/* Null when not resolved; the mutex must be held. */
void* Port_ResolveGameAddress(uint32_t address, bool* ok);
bool Port_IsRawSegmentData(const void* host);
bool Port_IsRawData(const void* host);
DisplayCommand* Port_ResolveDisplayList(uint64_t list);
DisplayCommand* Port_TranslateRawDisplayList(const uint8_t* raw);
void* Port_ResolveVertices(uint64_t vertices, uint32_t count);
void* Port_ResolveMatrix(uint64_t matrix);
void* Port_ResolveDescriptorElement(uint64_t array, uint32_t index, uint64_t hostStride);
void* Port_ConvertRawDescriptor(uint64_t descriptor);
void* Port_ResolveTripleElement(uint64_t array, uint32_t index);

#ifdef __cplusplus
}

namespace Port {
/* Forgets the switches, the message counters and the lifted-list fix-ups (tests only). */
void ResetTranslationForTests();
} // namespace Port
#endif
