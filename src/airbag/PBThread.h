#pragma once

#include "AirbagRequests.h"

#include "core/UnitPolling.h"

#include <filesystem>
#include <string>

namespace velmotra {

class AirbagView;
class TErrorECU;

// The airbag polling thread: one diagnostic connection with the airbag unit. Each pass asks the records of
// the window's current page and carries out the command the window posted for that page, once.
class PBThread : public UnitPolling {
public:
    PBThread(TCOMPortFunc& link, AirbagView& view, AirbagRequests& requests, TErrorECU& errors,
             std::filesystem::path programDir, std::string separator = ".");
    ~PBThread() override;

protected:
    std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) override;
    PassOutcome Pass() override;

private:
    void ParametersPage();
    void FaultsPage();
    void PassportPage();

    AirbagView& view_;
    AirbagRequests& requests_;
    TErrorECU& errors_;
    const std::string separator_;
};

} // namespace velmotra
