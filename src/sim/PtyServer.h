#pragma once

#include "LineQueue.h"
#include "VirtualAdapter.h"
#include "VirtualElm.h"

#include <memory>
#include <string>
#include <thread>

namespace velmotra {

// Serves a virtual car on a pseudo-terminal, so that a real serial-port layer can talk to it through the
// kernel's tty, and so that programs written elsewhere can. Bytes read from the terminal are the tester's, at
// the speed the tester set on its end; the adapter's echo and the units' answers are written back at the
// line's pace.
class PtyServer {
public:
    // With elm, the car stands behind a virtual ELM327 that the client talks text to.
    explicit PtyServer(std::shared_ptr<VirtualCar> car, bool elm = false);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the terminal pair; false when the system has none to give.
    bool Open();
    // The device a client opens.
    const std::string& DevicePath() const { return path_; }
    // Serves until Stop(); returns at once when Open() failed.
    void Run();
    // Safe from a signal handler.
    void Stop();

private:
    int ClientBaud() const;
    void WriteBack();

    LineQueue line_;
    VirtualAdapter adapter_;
    std::unique_ptr<VirtualElm> elm_;
    int master_ = -1;
    int slave_ = -1;
    int stop_ = -1;
    std::string path_;
};

} // namespace velmotra
