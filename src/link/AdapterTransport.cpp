/*
 * Picks the transport for an adapter kind: an ElmTransport for ELM327, and a KLineTransport for
 * any other kind.
 */
#include "AdapterTransport.h"

#include "ElmTransport.h"
#include "KLineTransport.h"

namespace velmotra {

std::shared_ptr<LinkTransport> MakeTransport(AdapterKind kind, std::shared_ptr<SerialPort> port) {
    if (kind == AdapterKind::Elm327) return std::make_shared<ElmTransport>(std::move(port));
    return std::make_shared<KLineTransport>(std::move(port));
}

} // namespace velmotra
