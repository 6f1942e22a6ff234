#pragma once

/* The video thread (id 5, priority 40): it takes one frame request per game frame, queues the
 * frame's display list as a graphics task, shows the previous frame's framebuffer at the right
 * retrace and paces the game to the request's frame option (retraces per frame). A mode never runs
 * more than one request ahead: both queues hold one message. */

#include "game/core/RenderTargets.h"

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VIDEO_THREAD_ID 5
#define VIDEO_THREAD_PRIORITY 40
/* "DONE": the video thread's answer to every request. */
#define VIDEO_DONE 0x444F4E45u
#define VIDEO_BLANK_WIDTH 640
/* Where the graphics task's boot code lies in the cartridge image. */
#define VIDEO_BOOT_CODE_ROM_START 0xB70u
#define VIDEO_BOOT_CODE_ROM_END 0xC70u

typedef struct FrameRequest {
    uint8_t frameOption;
    uint8_t resolutionMode;
    uint8_t displayOption;
    uint8_t framebufferIndex;
    DisplayCommand* displayList;
    /* Bytes. */
    uint32_t displayListLength;
    FrameImage* framebuffer;
} FrameRequest;

/* Resident game data, filled from the cartridge image when the data images are lifted: the video
 * mode numbers by option + 2 x resolution + 4 x (TV type 2), the console's 80-byte mode records,
 * and the horizontal scale the crash screen uses. */
#define VIDEO_MODE_RECORD_SIZE 80
#define VIDEO_MODE_RECORD_COUNT 56
extern uint8_t gVideoModeIndex[8];
extern uint8_t gVideoModeRecords[VIDEO_MODE_RECORD_COUNT][VIDEO_MODE_RECORD_SIZE];
extern float gVideoScaleSetting;

/* Creates the queues and the blank image, starts the thread and reads the graphics task's boot code
 * from the cartridge image. */
void Video_Start(void);
/* Posts without blocking; null is an empty request that only synchronises. */
void Video_SubmitFrame(FrameRequest* request);
/* Blocks until the video thread answers. */
void Video_WaitFrameDone(void);
/* n empty requests, each waited for. */
void Video_WaitFrames(int32_t n);
/* 1 when the current request has no display list or its graphics task has finished. */
int32_t Video_IsReady(void);
/* Until Video_IsReady: gives way to the other game threads, and lets retraces come. */
void Video_WaitUntilReady(void);
/* Retraces the last request took. */
uint8_t Video_GetLastRetraces(void);
/* 60 (50 for TV type 0). */
int32_t Video_GetFramesPerSecond(void);

/* The blank image: shown while no framebuffer is; a colour of 2 or more fills the screen, 0 and 1
 * black it out. */
void Video_FillBlankImage(uint16_t colour);
uint16_t Video_GetBlankColour(void);
int32_t Video_IsBlankImageUniform(void);
/* 1 while the host shows the blank image. */
int32_t Video_IsBlankImageShown(void);
FrameImage* Video_GetBlankImage(void);

void Video_ForceBlack(void);
void Video_AllowPicture(void);
/* Hands the host the mode record of the resolution and option. */
void Video_SetMode(uint32_t resolution, uint32_t option);
/* The same for the current request. */
void Video_ReapplyMode(void);
/* The framebuffer on screen, null while the blank image is. */
FrameImage* Video_GetShownFramebuffer(void);
float Video_GetScaleSetting(void);

/* One request's work on the video thread: the retraces it took. */
uint8_t Video_ProcessFrame(void);
/* Fills a request record. */
void FrameRequest_Init(FrameRequest* request, uint8_t frameOption, uint8_t resolutionMode,
                       uint8_t displayOption, uint8_t framebufferIndex, DisplayCommand* displayList,
                       uint32_t displayListLength, FrameImage* framebuffer);

/* Tests only: the rate Video_GetFramesPerSecond answers from now on (50 or 60); 0 gives the TV
 * type's again. */
void Video_SetFramesPerSecondForTests(int32_t fps);
/* Tests only: what Video_GetLastRetraces answers until the video thread takes its next request. */
void Video_SetLastRetracesForTests(uint8_t retraces);
/* Tests only: the stop (which first restarts a thread a reset stopped) ends the thread once it has
 * answered the requests before it and gives the blank image back to the heap while it is the newest
 * top block; the reset forgets everything (the thread must have ended). */
void Video_StopThreadForTests(void);
void Video_ResetForTests(void);

#ifdef __cplusplus
}
#endif
