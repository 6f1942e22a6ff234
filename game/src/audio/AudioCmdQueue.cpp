// The command ring's start-up.

#include "game/audio/AudioCmdQueue.h"

#include "game/audio/SoundDriver.h"

#include "port/runtime/MessageQueues.h"

extern "C" {

void Audio_InitCmdQueue(void) {
    SoundDriverState& s = gSoundDriver;
    AudioCmdQueue& q = s.cmdQueue;
    q.writeIndex = 0;
    q.sentIndex = 0;
    q.resumePending = 0;
    port_osCreateMesgQueue(&s.frameQueue, &s.frameMessage, 1);
    port_osCreateMesgQueue(&q.messages, q.messageCells, 4);
    port_osCreateMesgQueue(&s.resetReplyQueue, &s.resetReplyMessage, 1);
}

} // extern "C"
