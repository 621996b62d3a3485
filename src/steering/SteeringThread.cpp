/*
 * Carries the polling that both steering units share: connection settings taken from the unit
 * kind, the sample interval handed to the graphs, and the fault page's read followed by the posted
 * command.
 */
#include "SteeringThread.h"

#include "SteeringView.h"

namespace velmotra {

SteeringThread::SteeringThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests,
                               TErrorECU& errors, std::filesystem::path programDir, std::string separator,
                               UnitKind kind)
    : UnitPolling(link, view, std::move(programDir),
                  {.Addresses = AddressesOf(kind),
                   .LogName = std::string(KindEntry(kind).LogName),
                   .InitDoneText = "\nИнициализация ЭМУР завершилась удачно\n\n",
                   .Decoder = Decoding::DecoderThread,
                   .LinkCheck = SampleRequest}),
      view_(view), requests_(requests), errors_(errors), separator_(std::move(separator)) {}

SteeringThread::~SteeringThread() {
    StopAndJoin();
}

void SteeringThread::CyclePeriod(double seconds) {
    // SteeringForm::Display reads it with each sample it pushes.
    requests_.SampleInterval = seconds;
}

void SteeringThread::FaultsPage(std::initializer_list<std::uint8_t> read) {
    Send(read);
    // Loaded once, after the read, so a click acts on the next fault-page pass.
    switch (requests_.SteeringFaultCommand.load()) {
    case SteeringCommandClear:
        // The grid is emptied before the clear request, so it stays one blank row until a later
        // fault read fills it.
        view_.ShowFaults(EmptyFaultGrid());
        Send({0x14, 0xFF, 0x00});
        requests_.SteeringFaultCommand = SteeringCommandNone;
        break;
    case SteeringCommandReset:
        Send({0x11, 0x01});
        requests_.SteeringFaultCommand = SteeringCommandNone;
        break;
    default:
        break;
    }
}

} // namespace velmotra
