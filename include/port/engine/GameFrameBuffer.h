#pragma once

// Off-screen pictures the game draws into between its G_SETFB and G_RESETFB commands.

#include <cstdint>

// A frame buffer of the game window's interpreter; its positive id, or -1 without a game window or
// interpreter.
std::int32_t Port_CreateGameFrameBuffer(std::uint32_t width, std::uint32_t height, std::uint32_t nativeWidth,
                                        std::uint32_t nativeHeight, bool resizeWithWindow, bool keepProportions);
