#include "ClientSpeed.h"

#include <algorithm>
#include <utility>

namespace velmotra {

void ClientSpeed::Reset(int baud) {
    baud_ = baud;
    changed_ = false;
}

void ClientSpeed::Changed(int baud) {
    slowest_ = changed_ ? std::min(slowest_, baud) : std::min(baud_, baud);
    changed_ = true;
    baud_ = baud;
}

int ClientSpeed::FastInitBaud(std::uint8_t byte) {
    // The start bit and the zero bits after it, low-order first, hold the line low.
    int lowBits = 1;
    for (int bit = 0; bit < 8 && !(byte >> bit & 1); ++bit)
        ++lowBits;
    return lowBits * 40; // lowBits in 25 ms
}

std::vector<ClientSpeed::Piece> ClientSpeed::Split(std::span<const std::uint8_t> bytes, int baud,
                                                   bool unreported) {
    // A speed that changed unreported (a client that cleared the flag the reports hang on) is the speed of
    // what is read now, as near as can be known.
    if (baud != baud_) baud_ = baud;
    if (bytes.empty()) return {};
    const bool afterPause = std::exchange(idle_, false);
    if (baud_ < SlowestDataBaud) return {{Kind::Slow, bytes, baud_}};
    if (!changed_ && !(unreported && afterPause)) return {{Kind::Data, bytes, baud_}};
    if (!changed_) slowest_ = baud_;
    changed_ = false;
    // Bytes that were waiting when the change became known: the first may be a pulse written before it.
    const int pulseBaud = slowest_ < SlowestDataBaud ? slowest_ : FastInitBaud(bytes.front());
    std::vector<Piece> pieces{{Kind::Doubt, bytes.first(1), pulseBaud}};
    if (bytes.size() > 1) pieces.push_back({Kind::Data, bytes.subspan(1), baud_});
    return pieces;
}

} // namespace velmotra
