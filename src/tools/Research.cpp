#include "Research.h"

#include "ResearchView.h"
#include "ToolInput.h"

#include "link/Hex.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {
constexpr std::uint8_t ArgumentsRejected = 0x12;
} // namespace

Research::Research(TCOMPortFunc& link, ResearchView& view, ResearchInput input)
    : ToolThread(link, view), input_(std::move(input)) {}

Research::~Research() {
    StopAndJoin();
}

bool Research::Exchange(std::uint8_t address, int count, bool reportSilence) {
    link_.PurgePort();
    if (!link_.SendRequest(address, 0, count)) return false;
    const bool answered = link_.AwaitAnswer();
    ++Exchanges;
    const auto& answer = link_.ResponseBuffer;
    if (answered) {
        ++Answered;
        link_.StartStopwatch();
        const std::string request =
            "Запрос : " +
            BytesToHexSpaced(std::span(link_.FrameBuffer).first(static_cast<std::size_t>(link_.FrameLength)));
        if (answer[1] == TesterAddress && answer[3] != SidNegative) {
            const std::size_t length = std::min(AnswerDataLength(answer) + 4, answer.size());
            view_.AddLine(request);
            view_.AddLine("Ответ   : " + BytesToHexSpaced(std::span(answer).first(length)));
        } else if (answer[1] == TesterAddress && answer[5] == ArgumentsRejected) {
            view_.AddLine(request);
            view_.AddLine("Неверные аргументы сообщения");
        }
        link_.ReadStopwatch();
        const auto interval = link_.Settings().Get(SettingId::RequestInterval);
        if (link_.ExchangeMs < interval) Pause(static_cast<int>(interval - link_.ExchangeMs));
    } else if (reportSilence) {
        view_.AddLine("Нет ответа (неправильная команда)");
    }
    link_.EndExchange();
    return true;
}

void Research::Execute() {
    link_.ClearRequestData();
    const auto address = Address(input_.Address);
    if (!address) return;
    const auto request = ParseResearchRequest(input_.Request, input_.StepByte, link_.Messages());
    if (!request) {
        InputRefused = true;
        return;
    }
    if (!OpenLink()) return;
    if (input_.Init) {
        link_.StartCommunication(*address);
        if (!link_.EchoOk()) {
            AdapterSilent = true;
            CloseLink();
            return;
        }
        StartFailed = !link_.CommEstablished;
    }

    std::copy(request->Data.begin(), request->Data.end(), link_.RequestData.begin());
    const int count = static_cast<int>(request->Data.size());
    const auto more = [this] {
        return !Terminated() && (input_.MaxExchanges < 0 || Exchanges < input_.MaxExchanges);
    };
    if (request->StepByte > 0) {
        auto& stepped = link_.RequestData[static_cast<std::size_t>(request->StepByte - 1)];
        while (stepped != 0xFF && more()) {
            view_.StepValue(stepped);
            if (!Exchange(*address, count, false)) break;
            ++stepped;
        }
    } else if (input_.Loop) {
        while (more() && Exchange(*address, count, true)) {
        }
    } else {
        Exchange(*address, count, true);
    }

    if (link_.CommEstablished && input_.Init) StopUnit(*address);
    view_.AddLine("Процесс закончен");
    CloseLink();
}

} // namespace velmotra
