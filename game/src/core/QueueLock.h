#pragma once

// The game's locks are one-message queues: receiving the message enters, posting it back leaves.
// A game thread that waits gives the run token to the others meanwhile.

#include "port/runtime/MessageQueues.h"

namespace Game {

// Creates the queue with its one cell and posts the message: the lock starts free.
inline void CreateQueueLock(MessageQueue* queue, uint64_t* cell) {
    port_osCreateMesgQueue(queue, cell, 1);
    Port_SendMesgNoBlock(queue, 0);
}

class QueueLock {
  public:
    explicit QueueLock(MessageQueue* queue) : mQueue(queue) { port_osRecvMesg(mQueue, nullptr, 1, 0); }
    ~QueueLock() { Port_SendMesgNoBlock(mQueue, 0); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

  private:
    MessageQueue* mQueue;
};

} // namespace Game
