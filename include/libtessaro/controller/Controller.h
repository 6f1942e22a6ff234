#pragma once

#include "kit/controller/controldevice/controller/Controller.h"
#include "libtessaro/ControllerPad.h"

#include <deque>

namespace KVT {

// The port's controller: assembles the console pad record and keeps the last reads, so the game can
// be handed one a few reads old ("gSimulatedInputLag").
class Controller : public Kit::Controller {
  public:
    using Kit::Controller::Controller;

    // Merges this read (or a delayed one) into the caller's record: buttons are ORed in, stick bytes
    // taken only where the record holds 0, gyro values only where it holds 0.0. A null record still
    // adds to the history.
    void ReadToPad(ControllerPad* pad) override;

    static constexpr std::size_t kHistory = 6;

  private:
    std::deque<ControllerPad> mPadBuffer;
};

} // namespace KVT
