#include "ScanAddr.h"

#include "ResearchView.h"
#include "ToolInput.h"

#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {
// Overwritten for each address, so it must stay within the five blank lines added first.
constexpr int AddressLine = 4;
} // namespace

ScanAddr::ScanAddr(TCOMPortFunc& link, ResearchView& view, std::string address)
    : ToolThread(link, view), address_(std::move(address)) {}

ScanAddr::~ScanAddr() {
    StopAndJoin();
}

std::vector<std::string> ScanAddr::Found() const {
    std::lock_guard lock(foundMutex_);
    return found_;
}

void ScanAddr::Execute() {
    const auto first = Address(address_);
    if (!first || !OpenLink()) return;
    view_.ClearLines();
    for (int i = 0; i < 5; ++i)
        view_.AddLine("");
    view_.SetLine(1, "Сканирование адресного пространства");
    view_.SetLine(2, "(сканирование ВСЕХ адресов занимает около 30 мин)");

    // First 0x10 gives 240 addresses; progress before each one shows how many are already done.
    const int total = 0x100 - *first;
    for (int a = *first; a <= 0xFF; ++a) {
        const auto address = static_cast<std::uint8_t>(a);
        view_.SetLine(AddressLine, "Сканируется адрес: " + AddressText(address));
        view_.ScanProgress(a - *first, total);
        link_.StartCommunication(address);
        // A silent adapter ends the whole scan without the final progress or closing line.
        if (!link_.EchoOk()) {
            AdapterSilent = true;
            CloseLink();
            return;
        }
        if (link_.CommEstablished) {
            {
                std::lock_guard lock(foundMutex_);
                found_.push_back(AddressText(address));
            }
            view_.AddLine("Обнаружено устройство по адресу: " + AddressText(address));
            StopUnit(address);
        }
        // A stop takes effect after the current address, and the final progress and closing line
        // are still written.
        if (Terminated()) break;
    }
    view_.ScanProgress(total, total);
    view_.AddLine("");
    view_.AddLine("Сканирование адресного пространства завершено");
    CloseLink();
}

} // namespace velmotra
