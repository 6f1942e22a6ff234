#pragma once

#include "prism/Node.h"

namespace prism {

class Processor;

// Runs a list of template nodes, writing into the processor's output.
void Execute(Processor& processor, const NodeList& nodes);

} // namespace prism
