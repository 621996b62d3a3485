/*
 * Runs the diagnostic connection with the airbag unit. Each Pass reads the page that the window
 * last posted in requests_.Page and asks only that page's records. It then takes the command the
 * window posted for that page, if there is one. The answers go to a PBAnswerCheck made for each
 * run, and that decoder shares this thread's view, error list and decimal separator.
 */
#include "PBThread.h"

#include "AirbagCommands.h"
#include "AirbagLayout.h"
#include "AirbagView.h"
#include "PBAnswerCheck.h"

#include "core/FaultRows.h"
#include "core/UnitTable.h"
#include "link/TCOMPortFunc.h"

namespace velmotra {

PBThread::PBThread(TCOMPortFunc& link, AirbagView& view, AirbagRequests& requests, TErrorECU& errors,
                   std::filesystem::path programDir, std::string separator)
    : UnitPolling(link, view, std::move(programDir),
                  {.Addresses = AddressesOf(UnitKind::Airbag),
                   .LogName = std::string(KindEntry(UnitKind::Airbag).LogName),
                   .InitDoneText = "\nИнициализация завершилась удачно\n\n",
                   .Decoder = Decoding::DecoderThread}),
      view_(view), requests_(requests), errors_(errors), separator_(std::move(separator)) {}

// The run is stopped and joined here, while Pass and MakeDecoder still dispatch to this class.
// Once this destructor's body ends, they no longer would.
PBThread::~PBThread() {
    StopAndJoin();
}

std::unique_ptr<AnswerCheckThread> PBThread::MakeDecoder(TraceLog& log) {
    return std::make_unique<PBAnswerCheck>(Link(), view_, errors_, log, separator_);
}

// Any page number other than the three known ones makes the pass Idle, so nothing is sent.
UnitPolling::PassOutcome PBThread::Pass() {
    switch (requests_.Page.load()) {
    case PageParameters:
        ParametersPage();
        return PassOutcome::Polled;
    case PageFaultList:
        FaultsPage();
        return PassOutcome::Polled;
    case PageUnitPassport:
        PassportPage();
        return PassOutcome::Polled;
    default:
        return PassOutcome::Idle;
    }
}

// Each record is asked as {0x21, record}, in the order ParameterRecords gives. A posted command
// goes out after all of them.
void PBThread::ParametersPage() {
    for (const std::uint8_t record : ParameterRecords())
        Send({0x21, record});
    // Taken and cleared in one step, so that a command posted meanwhile is neither lost nor sent twice.
    if (const auto* command = FindCommand(AirbagCommands(), requests_.AirbagCommand.exchange(0)))
        Send(command->Bytes());
}

// The fault list is always read first. A posted command follows it.
void PBThread::FaultsPage() {
    Send(AirbagFaultRead);
    const auto* command = FindCommand(AirbagFaultCommands(), requests_.AirbagFaultCommand.exchange(0));
    if (!command) return;
    // The grid is blanked before the command is sent. It stays blank until the next fault list is
    // decoded.
    if (command->EmptiesGrid) view_.ShowFaults(EmptyFaultGrid());
    Send(command->Bytes());
}

void PBThread::PassportPage() {
    for (const std::uint8_t record : PassportRecords())
        Send({0x21, record});
}

} // namespace velmotra
