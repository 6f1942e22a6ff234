#pragma once

// Little-endian integer codecs, for the game's own flash records (its numbers are stored in the
// console's host order there). They read and check values exactly as the big-endian ones of
// Codec.h do; only the byte order differs. Each is made on first use and kept to the end.

#include "port/save_codec/Codec.h"

namespace velodra_save {

CodecPtr LeU8Ptr();
CodecPtr LeU16Ptr();
CodecPtr LeI16Ptr();
CodecPtr LeU32Ptr();

} // namespace velodra_save
