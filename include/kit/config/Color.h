#pragma once

/* The colours of the console variables, as plain byte records so that C code passes them by value. */

#include <stdint.h>

typedef struct KitRgbaColor {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
} KitRgbaColor;

typedef struct KitRgbColor {
    uint8_t r;
    uint8_t g;
    uint8_t b;
} KitRgbColor;

#ifdef __cplusplus
namespace Kit {
using RgbaColor = ::KitRgbaColor;
using RgbColor = ::KitRgbColor;
} // namespace Kit
#endif
