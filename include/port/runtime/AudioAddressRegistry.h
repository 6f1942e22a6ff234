#pragma once

/* Host pointers for audio command words. A command list carries 32-bit words, as the console's did,
 * but its buffers live in 64-bit host memory: the writer stores the low 32 bits of a pointer in the
 * command and registers the full pointer, with its byte order, under the command's own address; the
 * audio task interpreter looks the command up by that address. Thread-safe: the audio thread writes
 * entries for the next list while the main thread reads those of the one it runs (a key is not
 * written while another thread writes or reads it). Entries are never removed; rewriting a command
 * overwrites its entry. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

typedef struct AudioAddressEntry {
    /* Host memory the command reads or writes. */
    void* pointer;
    /* 1: the memory holds 16-bit values big-endian (console order); 0: native order. */
    int32_t bigEndian;
} AudioAddressEntry;

/* Inserts or overwrites the entry for key; returns the low 32 bits of pointer, the value the writer
 * stores in the command's second word. */
uint32_t Port_RegisterAudioAddress(const void* key, void* pointer, int32_t bigEndian);

/* When key is present, copies its entry to out (even when its pointer is null) and returns whether
 * the pointer is not null; when it is absent, leaves out unchanged and returns false. */
bool Port_LookupAudioAddress(const void* key, AudioAddressEntry* out);

/* Looks up count keys, as count calls of Port_LookupAudioAddress would: entries[i] receives the
 * entry of keys[i] when that key is present (even with a null pointer) and is left as it is
 * otherwise. The audio task interpreter resolves its commands this way, a batch at a time. */
void Port_LookupAudioAddresses(const void* const* keys, uint32_t count, AudioAddressEntry* entries);

/* Forgets every entry (tests only: a list built at an address another test used must not find
 * that test's pointers). */
void Port_ResetAudioAddressesForTests(void);

#ifdef __cplusplus
}
#endif
