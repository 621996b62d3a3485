#pragma once

#include "Answer.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

namespace velmotra {

class AcceptStep;
class TCOMPortFunc;

// What a client takes of an answer: the accept step's verdict, or the bytes as they came (a hex view that
// shows whatever the line brought).
enum class Take { Accepted, AsItCame };

// One exchange as its client sees it, valid while its handler runs.
struct Reply {
    // The worker brought an answer (a handler that takes the bytes as they came hears of silence too).
    bool Answered = false;
    // The accept step's verdict on the answer (Take::Accepted).
    Acceptance Taken;
    // The request frame as it went out, and the answer's bytes as they came (Take::AsItCame).
    std::span<const std::uint8_t> Sent;
    std::span<const std::uint8_t> Came;

    // Byte pos of what came; zero where nothing came.
    std::uint8_t CameAt(std::size_t pos) const { return pos < Came.size() ? Came[pos] : 0; }
};

// What a client does with an answer, while the exchange is still its own (before the worker's pause).
using ReplyHandler = std::function<void(const Reply&)>;

// The exchange of a client that decodes its own answers (detection, the pulse tuning, research): the
// request goes out, the worker's result is waited for, an answer goes through the accept step (or is
// handed over as it came) to the handler, and the exchange is ended. Nobody above reads the link's
// buffers.
class Session {
public:
    explicit Session(TCOMPortFunc& link, AcceptStep* step = nullptr) : link_(link), step_(step) {}

    // False when the port is closed or lost and nothing was sent. A handler of accepted answers runs only
    // for an answer; one that takes the bytes as they came runs for every exchange sent.
    bool Exchange(std::uint8_t target, std::span<const std::uint8_t> request, const ReplyHandler& handle,
                  Take take = Take::Accepted, int pulseWidth = 0);
    bool Exchange(std::uint8_t target, std::initializer_list<std::uint8_t> request,
                  const ReplyHandler& handle, Take take = Take::Accepted, int pulseWidth = 0) {
        return Exchange(target, std::span(request.begin(), request.size()), handle, take, pulseWidth);
    }
    // The same without a look at the answer: the unit is only told something.
    bool Send(std::uint8_t target, std::initializer_list<std::uint8_t> request, int pulseWidth = 0) {
        return Exchange(target, request, {}, Take::Accepted, pulseWidth);
    }

private:
    TCOMPortFunc& link_;
    AcceptStep* const step_;
};

} // namespace velmotra
