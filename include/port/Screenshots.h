#pragma once

// Screenshots as binary PPM files and the picture hash of the freeze check. Pictures are read
// back from frame buffer 0 as 5-5-5-1 pixels (R bits 11-15, G 6-10, B 1-5); the backend's 8-bit
// copy of the last presented picture is used instead where its size matches.

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
// Writes the picture (or the 8-bit copy when it has this size); nothing when the file cannot be
// written.
void Port_WritePpm(const char* path, int width, int height, const std::uint16_t* pixels);
// Reads the current picture back and writes it, keeping every PORT_SHOT_SCALE-th pixel.
void Port_SaveScreenshotPpm(const char* path);
}

namespace Port {

// The whole file: "P6\n%d %d\n255\n" and R, G, B bytes, keeping the top-left pixel of each
// scale x scale block. bgra, when not null, holds width x height pixels of B, G, R, A bytes and is
// used in place of the 16-bit ones.
void BuildPpm(std::vector<std::uint8_t>& out, int width, int height, const std::uint16_t* pixels,
              const std::uint8_t* bgra, int scale);
// Every 7th pixel with only the top three bits of each colour: what the freeze check compares.
std::uint64_t PictureHash(const std::uint16_t* pixels, std::size_t count);
// Every 7th pixel whole, and how many of those are not 0: the change test of the folder shots.
std::uint64_t ChangeHash(const std::uint16_t* pixels, std::size_t count, std::size_t* nonzero);

// The stop or shot picture of this game frame is pending (0: none).
void SetStopShotFrame(std::uint64_t frame);
std::uint64_t StopShotFrame();

// After each drawn game frame: picture hash, stop shot and the folder shots.
void RunScreenshotStep();

// Counters, budget and stop shot back to the start; switches are read again.
void ResetScreenshotsForTests();

} // namespace Port
