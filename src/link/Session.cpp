/*
 * Sends one request through the link, waits for the worker, hands the handler a Reply built over
 * the link's buffers, and then ends the exchange.
 */
#include "Session.h"

#include "AcceptStep.h"
#include "TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

bool Session::Exchange(std::uint8_t target, std::span<const std::uint8_t> request, const ReplyHandler& handle,
                       Take take, int pulseWidth) {
    if (!link_.Request(target, request, pulseWidth)) return false;
    const bool answered = link_.AwaitAnswer();
    if (handle && (answered || take == Take::AsItCame)) {
        Reply reply;
        reply.Answered = answered;
        // Both lengths are clamped to the buffer size, so a span never runs past its buffer, and a
        // negative frame length gives an empty span.
        const auto sent = static_cast<std::size_t>(std::clamp(link_.FrameLength, 0, int(LinkBufferSize)));
        reply.Sent = std::span(link_.FrameBuffer).first(sent);
        if (take == Take::AsItCame)
            reply.Came =
                std::span(link_.ResponseBuffer).first(std::min(link_.ResponseLength, LinkBufferSize));
        else if (step_)
            reply.Taken = step_->Accept();
        handle(reply);
    }
    // The exchange ends only after the handler has run, because Reply's spans point into the
    // link's buffers.
    link_.EndExchange();
    return true;
}

} // namespace velmotra
