#pragma once

#include "ClientSpeed.h"
#include "LineQueue.h"
#include "VirtualAdapter.h"
#include "VirtualElm.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace velmotra {

// Serves a virtual car on a pseudo-terminal, so that a real serial-port layer can talk to it through the
// kernel's tty, and so that programs written elsewhere can. Bytes read from the terminal are the tester's, at
// the speed the tester set on its end; the adapter's echo and the units' answers are written back at the
// line's pace, to the client that is there: what was meant for a client that has gone is lost, as bytes that
// reach a closed port are.
class PtyServer {
public:
    // With elm, the car stands behind a virtual ELM327 that the client talks text to.
    explicit PtyServer(std::shared_ptr<VirtualCar> car, bool elm = false);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the terminal; false when the system has none to give.
    bool Open();
    // The device a client opens.
    const std::string& DevicePath() const { return path_; }
    // Serves until Stop(); returns at once when Open() failed.
    void Run();
    // Safe from a signal handler; Run() returns within a second, whatever the client does.
    void Stop();

private:
    int DefaultBaud() const;
    int ClientBaud() const;
    // Whether the kernel reports the client's changes of settings (it keeps EXTPROC).
    bool Reported() const;
    // Until a client has the device open; false when the stop came first.
    bool WaitForClient();
    // Counts the opens and closes of the device; true when every client had closed it at some point.
    bool CountOpens();
    bool OpensPending() const;
    void Arrived();
    void Departed();
    // Reads what the client wrote until nothing is left; false when it has gone.
    bool ReadClient();
    void WriteBack();
    void WriteOut(std::span<const std::uint8_t> bytes, std::uint64_t generation);

    LineQueue line_;
    VirtualAdapter adapter_;
    std::unique_ptr<VirtualElm> elm_;
    ClientSpeed speed_;
    int master_ = -1;
    int slave_ = -1;
    int stop_ = -1;
    int opens_ = -1; // notifications of the device's opens and closes
    int clients_ = 0;
    std::string path_;

    // Output goes to the client of one generation; a client's leaving starts the next.
    std::mutex output_;
    std::uint64_t generation_ = 0;
    bool connected_ = false;
};

} // namespace velmotra
