#include "ImmoThread.h"

#include "link/TCOMPortFunc.h"

namespace velmotra {

ImmoThread::ImmoThread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, const ImmoProfile& profile)
    : UnitPolling(link, view, std::move(programDir),
                  {.Addresses = {ImmoAddress},
                   .LogName = std::string(KindEntry(profile.Kind).LogName),
                   .LogHeader = false,
                   .SettleMs = 200,
                   .Decoder = Decoding::Inline,
                   .Requests = ShownRequest,
                   .LinkCheck = std::nullopt,
                   .SendsStop = false}),
      view_(view), requests_(requests), profile_(profile), decoder_(link, view, errors, Log(), profile) {}

ImmoThread::~ImmoThread() {
    StopAndJoin();
}

void ImmoThread::Prepare() {
    // Commands given while no diagnosis ran are dropped.
    requests_.ImmoCommand = 0;
    requests_.ImmoOffCommand = 0;
}

bool ImmoThread::Step(std::uint8_t target, std::initializer_list<std::uint8_t> data,
                      std::initializer_list<Decoder> decoders, const Timing& timing, Decode decode) {
    decoders_ = std::span(decoders.begin(), decoders.size());
    decode_ = decode;
    const bool answered = SendTo(target, data, timing);
    decoders_ = {};
    return answered;
}

void ImmoThread::DecodeInline(bool answered) {
    if (answered || decode_ == Decode::Always)
        for (const Decoder decoder : decoders_)
            (decoder_.*decoder)();
    else
        decoder_.Trace();
}

} // namespace velmotra
