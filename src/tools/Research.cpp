/*
 * Research runs as a ToolThread whose Execute checks the input, opens the link and, if asked,
 * starts communication with the unit. It then sends the request once, in a loop, or stepping one
 * byte. Every send goes through Exchange, whose reply callback counts exchanges and answers,
 * writes request and answer lines to the view, and paces the next request.
 */
#include "Research.h"

#include "ResearchView.h"
#include "ToolInput.h"

#include "link/Frame.h"
#include "link/Hex.h"
#include "link/Session.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>
#include <vector>

namespace velmotra {

namespace {
// Byte 5 of a reply to the tester that is not a positive answer; this value makes Exchange report
// rejected arguments.
constexpr std::uint8_t ArgumentsRejected = 0x12;
} // namespace

Research::Research(TCOMPortFunc& link, ResearchView& view, ResearchInput input)
    : ToolThread(link, view), input_(std::move(input)) {}

Research::~Research() {
    // Stops the thread before input_ and the base's members it reads are destroyed.
    StopAndJoin();
}

bool Research::Exchange(std::uint8_t address, std::span<const std::uint8_t> request, bool reportSilence) {
    // The hex view shows whatever the line brought, refusals and frames of other units included.
    return Session(link_).Exchange(
        address, request,
        [&](const Reply& reply) {
            // Counts every exchange, answered or silent, so MaxExchanges limits attempts rather
            // than answers.
            ++Exchanges;
            if (!reply.Answered) {
                if (reportSilence) view_.AddLine("Нет ответа (неправильная команда)");
                return;
            }
            ++Answered;
            // Only answered exchanges are paced. If the stopwatch reading in ExchangeMs is below
            // RequestInterval, the thread pauses for the rest, e.g. interval 50 and 20 elapsed
            // pause 30.
            link_.StartStopwatch();
            const std::string sent = "Запрос : " + BytesToHexSpaced(reply.Sent);
            if (reply.CameAt(1) == TesterAddress && reply.CameAt(3) != SidNegative) {
                // The answer is trimmed to its data length plus 4 bytes but never past what
                // arrived: data length 6 with 12 bytes received shows 10.
                const std::size_t length = std::min(AnswerDataLength(reply.Came) + 4, reply.Came.size());
                view_.AddLine(sent);
                view_.AddLine("Ответ   : " + BytesToHexSpaced(reply.Came.first(length)));
            } else if (reply.CameAt(1) == TesterAddress && reply.CameAt(5) == ArgumentsRejected) {
                view_.AddLine(sent);
                view_.AddLine("Неверные аргументы сообщения");
            }
            link_.ReadStopwatch();
            const auto interval = link_.Settings().Get(SettingId::RequestInterval);
            if (link_.ExchangeMs < interval) Pause(static_cast<int>(interval - link_.ExchangeMs));
        },
        Take::AsItCame);
}

void Research::Execute() {
    // Address or request failures return before the link is opened, so there is nothing to close.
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
        // A failed start is only recorded; the request is still sent.
        StartFailed = !link_.CommEstablished;
    }

    // A copy, so the stepped byte can be changed in place.
    std::vector<std::uint8_t> data(request->Data.begin(), request->Data.end());
    const auto more = [this] {
        return !Terminated() && (input_.MaxExchanges < 0 || Exchanges < input_.MaxExchanges);
    };
    if (request->StepByte > 0) {
        // StepByte counts from 1. Stepping starts at the parsed value and stops before 0xFF, so FD
        // sends FD and FE. Silence is not reported here.
        auto& stepped = data[static_cast<std::size_t>(request->StepByte - 1)];
        while (stepped != 0xFF && more()) {
            view_.StepValue(stepped);
            if (!Exchange(*address, data, false)) break;
            ++stepped;
        }
    } else if (input_.Loop) {
        while (more() && Exchange(*address, data, true)) {
        }
    } else {
        Exchange(*address, data, true);
    }

    // StopUnit runs only when this run started the communication itself.
    if (link_.CommEstablished && input_.Init) StopUnit(*address);
    view_.AddLine("Процесс закончен");
    CloseLink();
}

} // namespace velmotra
