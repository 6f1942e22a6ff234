#pragma once

// Groups of the current asset set that a test makes itself: an archive of 512 entries is put in the
// slot on first use, and the group's file is copied to the game heap behind a handle, as loading
// leaves it (image records in host order). Also a font of known glyph widths.

#include "support/GameGraphicsData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// False when there is no asset set, no room on the heap or no such entry.
bool InstallAssetGroup(std::uint32_t slot, std::uint32_t n, const Bytes& file);
bool InstallImageGroup(std::uint32_t n, const std::vector<SyntheticImage>& images);
bool InstallMessageGroup(std::uint32_t n, const std::vector<std::string>& texts);

// The buffers of a test font, which must outlive its use.
struct TestFont {
    Bytes charset;
    Bytes glyphs;
};
// Text set up without a font archive, with a single-byte character set and this font as fontId:
// 'W' 10 pixels wide, 'i' 3, every other glyph 5, with spacing 0.
// False when the text state cannot be made.
bool InstallTestFont(TestFont& font, std::int32_t fontId);

} // namespace KorvaneTest
