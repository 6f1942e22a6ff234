#pragma once

/* The model loader: creature models, their part lists, animation curves and archive entries loaded
 * on demand by the model-loader thread (id 7) into a loader's buffers while the game keeps drawing.
 * A game thread sends a request, the thread loads and builds, and posts the request back on one of
 * the loader's four answer queues; only when the requesting thread takes the answer does the
 * loader record change. One request of each kind may be outstanding per loader. */

#include "game/core/AssetArchive.h"
#include "game/core/Pools.h"

#include "port/runtime/OsRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SceneNode SceneNode;
typedef struct ModelHeader ModelHeader;

#define MODEL_LOADER_THREAD_ID 7
#define MODEL_LOADER_THREAD_PRIORITY 10
#define MODEL_WORK_BLOCK_SIZE 0xF000
#define MODEL_BUFFER_SIZE 0x4C000
#define MODEL_LIST_BUFFER_SIZE 0x18000
#define MODEL_ENTRY_BUFFER_SIZE 0x25C00
#define MODEL_SPECIAL_SPECIES_A 252
#define MODEL_SPECIAL_SPECIES_B 280

/* Loader flags. */
enum {
    MODEL_LOADER_MODELS = 0x01,
    MODEL_LOADER_LIST = 0x02,
    MODEL_LOADER_DOUBLE = 0x04,
    MODEL_LOADER_ENTRIES = 0x10,
};

/* Request kinds; the pending bit of a kind is its number's bit in 1, 2, 4, 8 order. */
enum {
    MODEL_REQUEST_MODEL = 1,
    MODEL_REQUEST_LIST = 2,
    MODEL_REQUEST_CURVE = 4,
    MODEL_REQUEST_ENTRY = 8,
};

/* The answer queues of a loader. */
enum {
    MODEL_ANSWER_MODEL = 0,
    MODEL_ANSWER_LIST = 1,
    MODEL_ANSWER_CURVE = 2,
    MODEL_ANSWER_ENTRY = 3,
};

typedef struct ModelAnswerQueue {
    MessageQueue queue;
    uint64_t messages[2];
} ModelAnswerQueue;

/* 352 bytes. */
typedef struct ModelLoader {
    uint8_t flags;
    uint8_t pending;
    /* The model buffer of the current model. */
    uint8_t bufferIndex;
    /* 1: serves only species 252 and 280. */
    uint8_t special;
    uint8_t* modelBuffers[2];
    uint8_t* listBuffer;
    /* Inside their model buffers, right after the model; null when none. */
    uint8_t* curveAreas[2];
    uint8_t* entryBuffers[2];
    int32_t capacity;
    int32_t curveCapacity[2];
    int32_t modelSize;
    int32_t listSize;
    int32_t curveSize;
    ModelHeader* currentModel;
    void** currentList;
    void* currentCurve;
    void* currentEntry;
    int32_t colour;
    uint8_t variant;
    ModelAnswerQueue answers[4];
} ModelLoader;

/* 48 bytes, from the system pool. */
typedef struct ModelRequest {
    uint16_t type;
    /* The species, the model number of a curve, or the entry number. */
    uint16_t id;
    /* The model buffer, the curve number, or the entry buffer. */
    uint16_t value;
    /* 0 plain, 1 alternate-palette flag without an alternate palette, 2 with one. */
    uint8_t variant;
    MessageQueue* answerQueue;
    /* The model header, the curve record or the entry; for lists the caller's out array. */
    void* result;
    /* Lists: the entry numbers, ended by -1. */
    const int32_t* input;
    void* buffer;
    /* In: bytes available; back: bytes used. */
    int32_t capacity;
    int32_t colour;
} ModelRequest;

/* Requests for a part list that a screen advances once a frame. State bits: 7 to be sent, 6 sent,
 * 5 wait at once, 4 answer ready. */
typedef struct AnimRequest {
    ModelLoader* loader;
    uint8_t state;
    const int32_t* entries;
    void** out;
} AnimRequest;

/* ---- Set-up ----------------------------------------------------------------------------------- */

/* Opens the model, part-list, curve and colour archives, takes the work block from the heap top
 * and maps the shared model display-list overlay. */
void Model_InitSystem(void);
/* Opens the entry archive and takes a second work block. */
void Model_InitSystem2(void);
void ModelLoader_StartThread(void);
/* Non-zero once the loader thread was started (and not stopped by a test). */
int32_t ModelLoader_IsThreadRunning(void);
ModelLoader* ModelLoader_Create(int32_t flags);
void ModelLoader_InitInPlace(ModelLoader* loader, int32_t flags, int32_t capacity);
/* Only for species 252 and 280. */
ModelLoader* ModelLoader_CreateSpecial(int32_t species);

/* What the animation code reads of a loader's curve state. */
#define MODEL_LOADER_PENDING_CURVE MODEL_REQUEST_CURVE
typedef struct ModelLoaderCurveState {
    uint8_t flags;
    uint8_t pending;
    int32_t modelSize;
    int32_t capacity;
    /* Of the buffer asked about; 0 for a buffer above 1. */
    int32_t curveCapacity;
    /* The animation record of the last curve answer, null before. */
    void* currentCurve;
} ModelLoaderCurveState;
void ModelLoader_GetCurveState(const ModelLoader* loader, int32_t buffer, ModelLoaderCurveState* out);

/* ---- Requests: 1 when sent or answered, 0 when refused (nothing changes then) ----------------- */

int32_t ModelLoader_Request(ModelLoader* loader, int32_t species, int32_t colour, int32_t alternate);
int32_t ModelLoader_RequestModel(ModelLoader* loader, int32_t species, int32_t colour);
int32_t ModelLoader_RequestList(ModelLoader* loader, const int32_t* entries, void** out);
int32_t ModelLoader_RequestCurve(ModelLoader* loader, int32_t buffer, int32_t model, int32_t curve);
int32_t ModelLoader_RequestEntry(ModelLoader* loader, int32_t entry);

/* ---- Answers: the poll forms return 0 while none is there, the wait forms block --------------- */

int32_t ModelLoader_Poll(ModelLoader* loader);
int32_t ModelLoader_Wait(ModelLoader* loader);
int32_t ModelLoader_PollList(ModelLoader* loader);
int32_t ModelLoader_WaitList(ModelLoader* loader);
int32_t ModelLoader_PollCurve(ModelLoader* loader);
int32_t ModelLoader_WaitCurve(ModelLoader* loader);
int32_t ModelLoader_PollEntry(ModelLoader* loader);
int32_t ModelLoader_WaitEntry(ModelLoader* loader);
/* Takes the answer into the loader and returns the request to the pool: 1 for the four kinds. */
int32_t ModelLoader_Finish(ModelLoader* loader, ModelRequest* request);
/* Loads the model and, when it has animations, its curve 0, waiting for both. */
ModelHeader* ModelLoader_LoadNow(ModelLoader* loader, int32_t species);
SceneNode* ModelLoader_GetModelRoot(const ModelLoader* loader);
/* The low nibble of the header's buffer byte, -1 for null. */
int32_t Model_GetBufferIndex(const ModelHeader* header);
void ModelLoader_LoadEntryNow(ModelRequest* request);

/* ---- The thread's work (also callable directly) ----------------------------------------------- */

void ModelLoader_LoadModel(ModelRequest* request);
void ModelLoader_LoadList(ModelRequest* request);
void ModelLoader_LoadCurve(ModelRequest* request);
ModelHeader* ModelHeader_Build(Arena* arena, uint8_t* blob, uint32_t colour, int32_t buffer, int32_t variant);
/* Null when none. */
void* Model_FindColourData(SceneNode* part);
/* On the game's always-reload list. */
int32_t Species_IsAlwaysReloaded(int32_t species);

/* ---- Part lists ------------------------------------------------------------------------------- */

/* Host form of a part-list record (16 bytes). Kind 3 records get their geometry built. */
typedef struct ModelListRecord {
    uint8_t kind;
    uint8_t pad;
    uint16_t value;
    uint32_t pad2;
    uint64_t address;
} ModelListRecord;

ModelListRecord* ModelList_CopyRecords(Arena* arena, const uint8_t* consoleRecords);
void ModelList_BuildRecords(Arena* arena, ModelListRecord* records);
ModelListRecord* ModelList_LoadEntryNow(int32_t entry);

void AnimRequest_Init(AnimRequest* request, ModelLoader* loader);
void AnimRequest_Set(AnimRequest* request, const int32_t* entries, void** out);
void AnimRequest_Advance(AnimRequest* request);
void AnimRequest_Poll(AnimRequest* request);
void AnimRequest_ClearReady(AnimRequest* request);

/* ---- Archive loads through a work block --------------------------------------------------------- */

/* Entry n of the archive: inside an embedded archive, the remembered copy, or read through the work
 * block and decoded, expanded or copied into the destination (of destinationSize bytes) or, without
 * one, a new block of the arena. Null for n out of range or when it cannot be loaded. */
void* Archive_LoadEntryInto(Arena* arena, void* destination, uint32_t destinationSize, AssetArchive* archive,
                            int32_t n, void* work, uint32_t workSize);
/* [start, end) of the ROM through the work block; fails when the range rounded up to 16 bytes
 * exceeds the work size. */
void* Archive_LoadRangeInto(Arena* arena, void* destination, uint32_t destinationSize, uint32_t start,
                            uint32_t end, void* work, uint32_t workSize);

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

#define MODEL_ALWAYS_RELOAD_CAPACITY 64
/* Species numbers ended by -1. */
extern int16_t gModelAlwaysReloadList[MODEL_ALWAYS_RELOAD_CAPACITY];

/* Tests only: ends the thread once the requests before it are served; the reset forgets the
 * system's archives, work blocks and the thread. */
void ModelLoader_StopThreadForTests(void);
void Model_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(ModelLoader) == 352, "the loader record");
static_assert(sizeof(ModelRequest) == 48, "a request");
static_assert(sizeof(ModelListRecord) == 16, "a host part-list record");
#endif
