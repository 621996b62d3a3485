#pragma once

#include <memory>

namespace velmotra {

class LinkThread;
class LinkTransport;
class TCOMPortFunc;
struct ExchangeFlags;

// Starts the exchange worker of a link: a thread that carries out each request through the transport and
// reports in flags. Kept apart so that the link, which starts and ends its worker, and the worker, which uses
// the whole link, do not include each other.
std::unique_ptr<LinkThread> StartWorker(TCOMPortFunc& link, std::shared_ptr<LinkTransport> transport,
                                        std::shared_ptr<ExchangeFlags> flags);

} // namespace velmotra
