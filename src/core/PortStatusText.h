#pragma once

#include "link/PortStatus.h"

#include <string>

namespace velmotra {

class TCOMPortFunc;

inline constexpr const char* StatusPortOpened = " Открыт порт ";
inline constexpr const char* StatusOpenFailed = " Не удалось открыть порт ";
inline constexpr const char* StatusReadDcbFailed = " Не удалось считать DCB из порта ";
inline constexpr const char* StatusSetDcbFailed = " Не удалось установить DCB для порта ";
inline constexpr const char* StatusTimeoutsFailed = " Не удалось установить тайм-ауты для порта ";
inline constexpr const char* StatusPortClosed = "Порт закрыт";
inline constexpr const char* StatusAdapterFailed = " Адаптер ELM327 не готов ";

// The first status panel's words for where the port stands ("" before it was ever opened).
std::string PortStatusText(PortStatus status);
// The same for the link's port, with the reason of a failed open beside it, or what the adapter last said.
std::string PortStatusWithReason(const TCOMPortFunc& link);

} // namespace velmotra
