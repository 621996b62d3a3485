#pragma once

#include "LinkTransport.h"

#include <memory>

namespace velmotra {

// The transport that carries a connection's exchanges through an adapter of this kind on port.
std::shared_ptr<LinkTransport> MakeTransport(AdapterKind kind, std::shared_ptr<SerialPort> port);

} // namespace velmotra
