#pragma once

/* The Mobile Velodra mode's widget definitions are data of its overlay in the game image: big-endian
 * records linked by console addresses. These converters hand the widget library native copies of
 * them, made on first use and kept for the life of the process in one table keyed by address and
 * record kind, so that every later call is one hash probe. Game's main thread only.
 *
 * A record the image cannot supply ends the process ("mobile velodra: no image data at ..."): the
 * mode's data is part of the verified image. A code address without a host function gives a null
 * callback with a line on standard error; a data address (colour records, box pictures) gives a
 * pointer only when it resolves inside a loaded data image. Address 0 converts to null. */

#include "game/fragments/mobile_velodra/MobileWidgetRecords.h"
#include "game/fragments/widget_library/WidgetLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum MobileRecordKind {
    MOBILE_RECORD_WIDGET = 0,
    MOBILE_RECORD_STATE = 1,
    MOBILE_RECORD_BOX = 2,
    MOBILE_RECORD_MENU = 3,
    MOBILE_RECORD_LABELS = 4,
    MOBILE_RECORD_SPRITES = 5,
    MOBILE_RECORD_WIDGET_LIST = 6,
    MOBILE_RECORD_RECT = 7,
    MOBILE_RECORD_IMAGE_REF = 8,
    MOBILE_RECORD_LABEL_STYLE = 9,
};

/* Console sizes of the records. */
#define MOBILE_WIDGET_BYTES 52
#define MOBILE_STATE_BYTES 44
#define MOBILE_BOX_BYTES 80
#define MOBILE_MENU_BYTES 24
#define MOBILE_MENU_ITEM_BYTES 24
#define MOBILE_LABEL_BYTES 32
#define MOBILE_SPRITE_BYTES 32
#define MOBILE_STATE_ENTRY_BYTES 8

#define MOBILE_RECORD_CACHE_SLOTS 1024

/* Address 0: a free slot. */
typedef struct MobileCacheSlot {
    uint32_t address;
    uint32_t kind;
    void* host;
} MobileCacheSlot;

typedef struct MobileRecordCache {
    MobileCacheSlot slots[MOBILE_RECORD_CACHE_SLOTS];
} MobileRecordCache;

/* (address x 433 + kind x 567) mod 1024. */
uint32_t MobileVelodra_CacheSlotIndex(uint32_t address, uint32_t kind);
const MobileRecordCache* MobileVelodra_GetRecordCache(void);

Widget* MobileVelodra_ConvertWidget(uint32_t address);
/* 44 console bytes into a native state (a widget's embedded default state, or a listed one). */
void MobileVelodra_ConvertWidgetState(WidgetState* native, const uint8_t* console);
WidgetMenu* MobileVelodra_ConvertMenu(uint32_t address);
/* The list up to and including the label whose first byte has bit 7 set. */
const WidgetLabel* MobileVelodra_ConvertLabels(uint32_t address);
const WidgetImage* MobileVelodra_ConvertSprites(uint32_t address);
/* n widget pointers and a null. */
Widget** MobileVelodra_ConvertWidgetList(uint32_t address, int32_t count);
const UiRect* MobileVelodra_ConvertRect(uint32_t address);
const ImageRef* MobileVelodra_ConvertImageRef(uint32_t address);
const LabelStyle* MobileVelodra_ConvertLabelStyle(uint32_t address);
/* The index of a converted widget among 52-byte definitions from base on; -1 when the widget was
 * not converted. */
int32_t MobileVelodra_WidgetIndex(const Widget* widget, uint32_t base);

#ifdef __cplusplus
}

namespace Port::Mobile {
/* Where the converters read the image (the host runtime's by default; tests install their own). */
struct ImageSource {
    const uint8_t* (*segmentData)(uint32_t address, uint32_t length);
    void* (*liftPointer)(uint32_t address);
    bool (*isImageData)(const void* host);
    void* (*functionToHost)(uint32_t address);
};
/* Null: the runtime's again. */
void SetImageSourceForTests(const ImageSource* source);
/* Frees every copy and empties the table. */
void ResetRecordCacheForTests();
} // namespace Port::Mobile
#endif
