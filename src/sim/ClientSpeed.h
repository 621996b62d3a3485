#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmotra {

// The speed a pseudo-terminal's client wrote its bytes at. The kernel tells the server that the client
// changed its settings, but not where among the bytes, and a speed the client sets and leaves again within
// microseconds (a wake-up byte, then its drain, which returns at once on a pseudo-terminal, then the data
// speed) is never there to be read. So the bytes that were waiting when a change became known may have been
// written before it: their first byte is in doubt, and the adapter settles it by what follows.
class ClientSpeed {
public:
    // Far below the data speed a byte is a pulse pattern on the line, not data.
    static constexpr int SlowestDataBaud = 1200;

    enum class Kind {
        Data,  // written at Baud
        Slow,  // a pulse pattern written at Baud
        Doubt, // one byte, a pulse at Baud or the first byte of a frame at the data speed
    };
    struct Piece {
        Kind What;
        std::span<const std::uint8_t> Bytes;
        int Baud;
    };

    explicit ClientSpeed(int baud) : baud_(baud) {}

    // Forgets what came before: a new client, at the speed in force now.
    void Reset(int baud);
    // The client changed its settings; baud is the speed in force now.
    void Changed(int baud);
    // The server found nothing more to read: what comes later was written after every change it knows of.
    void Idle() {
        changed_ = false;
        idle_ = true;
    }
    // Bytes read, with the speed in force now (a change that went unreported is taken from it). Unreported
    // says that the client's changes go unreported (it cleared EXTPROC): then the first byte after a pause
    // is in doubt as well, for a speed may have come and gone unseen before it.
    std::vector<Piece> Split(std::span<const std::uint8_t> bytes, int baud, bool unreported = false);

    // The speed at which byte holds the line low for the 25 ms of a fast initialisation.
    static int FastInitBaud(std::uint8_t byte);

private:
    int baud_;
    bool changed_ = false;
    bool idle_ = false;
    int slowest_ = 0; // the slowest speed seen since the change became known
};

} // namespace velmotra
