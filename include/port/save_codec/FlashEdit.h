#pragma once

// Writing back a flash save the editor changed: the edited document is encoded against the document
// it was loaded as, so that only the records the user changed are rewritten and resealed, and every
// other byte of the save stays as it was.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

namespace velodra_save {

// True when the value is a record value whose stored copy was sound: an object whose "_footer" is
// "valid". Never fails.
bool FooterValid(const velodra_save::Document& value);

// The image of `edited`, a changed copy of `base` (the decoding of an image): base's image, with
// every record whose value differs from base's encoded and sealed into both copies. A box left with
// fewer entries than base's keeps the bytes of its freed slots when its base copy was sound. Fails
// as the document encoding does, and refuses documents nested deeper than 64 levels; neither
// document changes.
Bytes EncodeEdit(const velodra_save::Document& base, const velodra_save::Document& edited);

} // namespace velodra_save
