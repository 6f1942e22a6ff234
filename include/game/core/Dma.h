#pragma once

/* The cartridge transfers: one service thread (id 20, priority 90) serves requests for ROM reads
 * and writes, the SRAM chip and the flash chip in queue order, urgent ones first, and answers each
 * with the message 0 on the request's reply queue. Requests come from the system pool and go back
 * to it once served. The helpers below split long ranges into pieces of at most 4,096 bytes and
 * wait for each piece on the loader's one reply queue, so only one thread at a time may use them
 * (the game's threads run one at a time). */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DMA_ROM_READ = 240,
    DMA_SRAM_READ = 242,
    DMA_SRAM_WRITE = 243,
    DMA_ROM_WRITE = 244,
    DMA_FLASH_READ = 245,
    DMA_FLASH_WRITE_BUFFER = 246,
};

#define DMA_THREAD_ID 20
#define DMA_THREAD_PRIORITY 90
#define DMA_PIECE_SIZE 4096
/* What a request takes of the system pool. */
#define DMA_REQUEST_SIZE 56

typedef struct DmaRequest {
    uint8_t type;
    /* ROM offset, SRAM offset or flash page (16 bits). */
    uint32_t deviceOffset;
    void* memory;
    /* Bytes; 1 for flash requests. */
    uint32_t size;
    /* Null: nobody waits. */
    MessageQueue* replyQueue;
} DmaRequest;

/* The loader's one-slot reply queue, which the helpers wait on; the boot creates it with its
 * memory. */
void Dma_InitLoaderQueue(void);
MessageQueue* Dma_LoaderQueue(void);

/* Creates the request queue (16) and the thread's completion queue, then starts the thread. */
void Dma_StartThread(void);

/* 0 when queued, 1 when the system pool has no room (nothing is queued). Urgent requests go to the
 * front of the queue. All block while the queue is full. */
int32_t Dma_QueueRomRead(uint32_t ignored, void* destination, uint32_t romOffset, uint32_t size,
                         MessageQueue* replyQueue, int32_t urgent);
int32_t Dma_QueueRomWrite(const void* source, uint32_t romOffset, uint32_t size, MessageQueue* replyQueue,
                          int32_t urgent);
int32_t Dma_QueueSram(int32_t write, void* buffer, uint32_t sramOffset, uint32_t size,
                      MessageQueue* replyQueue, int32_t urgent);
/* One 128-byte page: read into the buffer, or the buffer into the chip's page buffer. */
int32_t Dma_QueueFlash(int32_t write, void* buffer, uint32_t page, MessageQueue* replyQueue, int32_t urgent);
/* Posts a request filled by the caller. */
void Dma_PostRequest(DmaRequest* request, int32_t urgent);

/* The helpers return 0 once the data is in place, or -1 when a request could not be queued ("[dma]
 * system pool full"; the pieces before it are done) or the service is not running. */
int32_t Dma_ReadRom(void* destination, uint32_t romStart, uint32_t romEnd, uint32_t ignored);
int32_t Dma_WriteRom(const void* source, uint32_t romStart, uint32_t romEnd);
int32_t Sram_Transfer(void* buffer, uint32_t sramOffset, uint32_t size, int32_t write);
/* Pages of 128 bytes; a written page is programmed at once, and the first page that fails to
 * program ends the transfer with -1 (the pages before it stay written). */
int32_t Flash_TransferPages(void* buffer, uint32_t firstPage, uint32_t count, int32_t write);
/* Erases the 16 KiB sector that starts at page sector * 128: 0, or -1 when the chip failed. */
int32_t Flash_EraseSectorOf(uint32_t sector);

/* Tests only: a null request ends the thread once the requests before it are served; the reset
 * forgets the queues and the SRAM handle. */
void Dma_StopThreadForTests(void);
void Dma_ResetForTests(void);

#ifdef __cplusplus
}
#endif
