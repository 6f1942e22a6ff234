#pragma once

/* Image groups of the images archive: a big-endian count and offsets, each offset pointing at the
 * pixels of one image behind its 8-byte ImageRecord, which is turned into host order once when the
 * group loads. Images are drawn in strips that fit the texture memory, aligned, cropped, mirrored
 * or flipped. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The 8 bytes in front of an image's pixels, host order once loaded. */
typedef struct ImageRecord {
    uint16_t width;
    uint16_t height;
    /* The texture format code. */
    uint8_t format;
    /* The bit-size code. */
    uint8_t bitSize;
    uint16_t unused;
} ImageRecord;

/* Image flags. */
enum {
    IMAGE_MIRROR = 0x1,
    IMAGE_FLIP = 0x2,
    /* A mirrored copy to the right as well. */
    IMAGE_WITH_MIRRORED_COPY = 0x100,
};

/* 1 when group n is loaded and in host order (a group loaded before is not converted again). */
int32_t Image_LoadGroup(int32_t n);
int32_t Image_FreeGroup(int32_t n);
/* Image index of a loaded group; null when the group is not loaded or has no such image. */
ImageRecord* Image_Get(int32_t group, int32_t index);
/* 0 for null. */
int32_t Image_GetWidth(const ImageRecord* image);
int32_t Image_GetHeight(const ImageRecord* image);
/* -1 for null. */
int32_t Image_GetFormat(const ImageRecord* image);
int32_t Image_GetBitSize(const ImageRecord* image);
void* Image_GetPixels(const ImageRecord* image);
/* 0 for null or a bit-size code above 3. */
uint32_t Image_GetPixelBytes(const ImageRecord* image);
/* Only colour-indexed images have one. */
void* Image_GetPalette(const ImageRecord* image);
/* The whole image as texture (no palette): 1, or 0 for null. */
int32_t Image_LoadTexture(const ImageRecord* image);
int32_t Image_LoadTextureTile(const ImageRecord* image, int32_t tmem, int32_t tile);

/* Draws the image with its left edge (align 0), centre (1) or right edge (2) at x, cropRight and
 * cropBottom pixels cut off (a negative crop draws all), in strips of at most 4,096 bytes of
 * texels. 1 when drawn; 0 for null, an empty image or one too wide for two rows a strip. */
int32_t Image_DrawCroppedEx(int32_t x, int32_t y, int32_t cropRight, int32_t cropBottom, const ImageRecord* image,
                            int32_t align, uint32_t flags, uint32_t texFlags);
int32_t Image_DrawEx(int32_t x, int32_t y, const ImageRecord* image, int32_t align, uint32_t flags, uint32_t texFlags);
int32_t Image_Draw(int32_t x, int32_t y, const ImageRecord* image, int32_t align, uint32_t texFlags);
int32_t Image_DrawCropped(int32_t x, int32_t y, int32_t cropRight, int32_t cropBottom, const ImageRecord* image,
                          int32_t align, uint32_t texFlags);

#ifdef __cplusplus
}

static_assert(sizeof(ImageRecord) == 8, "the image record");
#endif
