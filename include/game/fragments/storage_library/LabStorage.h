#pragma once

/* The storage library of the Lab: the creatures and items of the Lab's handheld cartridge and of
 * the game save as in-memory models that the storage screens edit, read from and written back
 * through record streams. Creatures: three sources (the cartridge party, the cartridge boxes, the
 * game-save boxes) of boxes of pointers to slots. Items: four lists of (id, count) pairs (the
 * cartridge bag with its pockets, the cartridge PC items, the game save's two item boxes). The
 * library writes only the records in memory; writing the banks to flash and the cartridge data to
 * the cartridge is the commit's. The models live in the caller's pool. Game thread only. */

#include "game/core/Pools.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Creatures -------------------------------------------------------------------------------- */

#define LAB_MON_SOURCES 3
enum {
    LAB_SOURCE_PARTY = 0,
    LAB_SOURCE_CARTRIDGE_BOXES = 1,
    LAB_SOURCE_SAVE_BOXES = 2,
};
#define LAB_SLOT_FREE 255
/* Entries of the game save's held-mail list. */
#define LAB_HELD_MAIL_ENTRIES 30

typedef struct LabMonBox LabMonBox;
typedef struct LabMonSlot LabMonSlot;

typedef struct LabMonSource {
    /* The record stream kind. */
    uint32_t kind;
    /* The Lab's port for the cartridge sources, 0 for the game save. */
    uint32_t port;
    uint8_t index;
    uint8_t boxCount;
    uint8_t boxCount2;
    /* Entries per box. */
    uint8_t capacity;
    LabMonBox** boxes;
} LabMonSource;

struct LabMonBox {
    /* The box's index within its source. */
    uint8_t number;
    /* The creature list lists its creatures: 1 for the party after loading. */
    uint32_t listed;
    /* Set by every edit of its creatures, cleared when written back. */
    int32_t changed;
    uint8_t capacity;
    uint8_t count;
    uint8_t spare;
    LabMonSource* source;
    /* capacity pointers; the first count are the box's creatures in order. */
    LabMonSlot** entries;
};

struct LabMonSlot {
    /* Index in its box's entries; LAB_SLOT_FREE for a free slot. */
    uint8_t position;
    MonRecord mon;
    /* Null for a free slot. */
    LabMonBox* box;
};

extern LabMonSource* gLabMonSources;
/* Every box of the three sources in source order: box 0 is the cartridge party. */
extern LabMonBox* gLabMonBoxes;
extern LabMonSlot* gLabMonSlots;
/* One flag per held-mail entry of the game save, rebuilt by every creature load. */
extern uint8_t gLabMailUsed[LAB_HELD_MAIL_ENTRIES];

/* Builds the three arrays from the pool and reads every box; the number of creatures read. When
 * the pool cannot hold them, the outputs are null, nothing is read, 0 is answered and a line says
 * so. */
/* The bytes of a pool that LabStorage_LoadMons fills for these sources, on this host. */
uint32_t LabStorage_MonPoolBytes(uint8_t sourceCount, int8_t port);
int32_t LabStorage_LoadMons(MemPool* pool, LabMonSource** outSources, LabMonBox** outBoxes,
                            LabMonSlot** outSlots, uint8_t sourceCount, int8_t port);
/* The reading half: every box of every source in order into the slots; repairs mail numbers and
 * move ids. The number of creatures read. */
int32_t LabStorage_ReadMonBoxes(LabMonSource* sources, LabMonBox* boxes, LabMonSlot* slots, uint8_t sourceCount);
/* Writes back every changed box of gLabMonSources and clears its flag; a box whose stream did not
 * open keeps its flag. Creatures written to the cartridge are marked seen and owned there. The
 * number of sources visited. */
int32_t LabStorage_SaveMons(void);
/* Whether some box of gLabMonSources is still marked changed. */
int32_t LabStorage_HasUnsavedMons(void);

/* ---- Items ------------------------------------------------------------------------------------ */

#define LAB_ITEM_LISTS 4
#define LAB_BAG_SIZE 152
#define LAB_MACHINE_SLOTS 57
/* Pairs of list 0, every pocket full, with room for its end mark. */
#define LAB_BAG_PAIRS 115
#define LAB_ITEM_END 0xFF
#define LAB_ITEM_MAX_COUNT 99

/* Pockets of list 0, in their order there. */
enum {
    LAB_POCKET_ITEMS = 0,
    LAB_POCKET_BALLS = 1,
    LAB_POCKET_MACHINES = 2,
    LAB_POCKET_KEY_ITEMS = 3,
};

/* The bag as the cartridge stream hands it (a first-generation bag fills only the item pocket). */
typedef struct LabBagImage {
    uint8_t machines[LAB_MACHINE_SLOTS];
    uint8_t itemCount;
    uint8_t items[20][2];
    uint8_t itemEnd;
    uint8_t keyCount;
    uint8_t keys[25];
    uint8_t keyEnd;
    uint8_t ballCount;
    uint8_t balls[12][2];
    uint8_t ballEnd;
} LabBagImage;

/* What the load read, for the change detection. */
typedef struct LabItemRaw {
    LabBagImage bag;
    /* Lists 1, 2, 3. */
    uint8_t rawCount[3];
    uint8_t* raw[3];
} LabItemRaw;

/* The working model of the four lists. */
typedef struct LabItemStore {
    uint8_t bagTotal;
    uint8_t pocketCount[4];
    uint8_t pocketStart[4];
    uint8_t bagPairs[LAB_BAG_PAIRS][2];
    uint8_t count1;
    uint8_t count2;
    uint8_t count3;
    int32_t changed[LAB_ITEM_LISTS];
    uint8_t* pairs1;
    uint8_t* pairs2;
    uint8_t* pairs3;
} LabItemStore;

/* Null until loaded, and after a load the pool could not hold. */
extern LabItemRaw* gLabItemRaw;
extern LabItemStore* gLabItemStore;
/* The item id standing for each machine slot, in slot and id order: a placeholder of the library's
 * data image, filled from the cartridge image when the data images are lifted and zeros until then
 * (the ids are the game's data, not invented here). */
extern uint8_t gLabMachineItems[LAB_MACHINE_SLOTS];

/* Reads the four lists into records of the pool; both records null (and a line says so) when the
 * pool cannot hold them. */
void LabStorage_Load(MemPool* pool);
/* Writes back each changed list and clears its flag; a list whose stream did not open keeps it. */
void LabStorage_SaveChanged(void);
/* Whether some list is still marked changed. */
int32_t LabStorage_HasUnsavedItems(void);
/* Pair index of the list; null for a list above 3 or nothing loaded. */
uint8_t* LabStorage_GetItemPair(uint32_t list, uint32_t index);
uint8_t LabStorage_GetItemCount(uint32_t list);
/* The list 1..3 whose used pairs hold the pointer; 0 for list 0 and outside every list. */
uint32_t LabStorage_FindItemList(const uint8_t* pair);
/* Whether the pair's id is in the first-generation numbering. */
int32_t LabStorage_IsGen1Item(const uint8_t* pair);
/* The name in the numbering of the Lab's cartridge. */
const char* LabStorage_GetItemName(const uint8_t* pair);
/* The raw bag image into list 0 of the store, and list 0 into a bag image. */
void LabStorage_BagToList(const LabItemRaw* raw, LabItemStore* store);
void LabStorage_ListToBag(const LabItemStore* store, LabBagImage* image);
/* Removes every pair of count 0. */
void LabStorage_CompactList(uint32_t list);
/* The pocket of an item's pocket code: 2 key items, 3 balls, 4 machines, others the items. */
uint8_t LabStorage_PocketOfKind(uint8_t code);
/* Where a new machine keeps the machine pocket in id order. */
uint8_t LabStorage_MachineInsertPos(uint8_t id);
/* How many of want (at least 1) more units of the item the list can take. */
uint16_t LabStorage_GetRoom(uint8_t id, uint16_t want, uint32_t list);
void LabStorage_AdjustPocket(uint32_t pocket, int32_t delta);
void LabStorage_AdjustCount(uint32_t list, uint8_t id, int32_t delta);
void LabStorage_InsertPair(uint32_t list, const uint8_t pair[2], uint32_t position);
/* One more unit of the item in the list (the caller asked GetRoom). */
void LabStorage_AddItem(uint8_t id, uint32_t list);

/* ---- What the storage reaches of the Cartlink -------------------------------------------------- */

/* Tests only: the Cartlink operations of the storage and its commit (null: the real ones). */
typedef struct LabStorageCartlink {
    int32_t (*updateDexFlags)(int32_t port, int32_t species, uint16_t dvWord, int32_t mode);
    void (*getBoxName)(int32_t port, int32_t box, char* out);
    int32_t (*setBoxName)(int32_t port, int32_t box, const char* text);
    int32_t (*storeAll)(int32_t port);
    int32_t (*powerOff)(int32_t port);
    int32_t (*storeIdentity)(int32_t port);
    /* Null in a test's table: the real ones. */
    int32_t (*stepCheckSame)(int32_t port);
    int32_t (*countDexOwned)(int32_t port);
} LabStorageCartlink;
void LabStorage_SetCartlinkForTests(const LabStorageCartlink* cartlink);
/* The operations in force. */
const LabStorageCartlink* LabStorage_Cartlink(void);

/* Tests only: every global of the library cleared. */
void LabStorage_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(LabBagImage) == LAB_BAG_SIZE, "the bag image");
#endif
