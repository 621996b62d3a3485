/*
 * Turns what the user typed in the research window into values for the link threads: a unit
 * address, a request with an optional byte to step through, and an address back into text. Each
 * parser shows an error through the given Notifier and returns nothing when the input is refused,
 * so a caller only has to check the optional.
 */
#include "ToolInput.h"

#include "link/Frame.h"
#include "link/Hex.h"
#include "link/Notifier.h"

#include <charconv>
#include <cstdio>

namespace velmotra {

namespace {
constexpr const char* ErrorTitle = "ОШИБКА";
} // namespace

std::optional<std::uint8_t> ParseUnitAddress(const std::string& text, Notifier& notifier) {
    const auto bytes = HexToBytes(text);
    // The text must be exactly two characters, parse to a byte and not be zero, so "1", "1G" and
    // "00" are all refused.
    if (text.size() != 2 || bytes.empty() || bytes[0] == 0) {
        notifier.Show(
            MessageKind::Error, ErrorTitle,
            " Введите адрес устройства:\n - адрес не должен быть нулевым\n - адрес должен иметь вид 'XX'");
        return std::nullopt;
    }
    return bytes[0];
}

std::optional<ResearchRequest> ParseResearchRequest(const std::string& request, const std::string& stepByte,
                                                    Notifier& notifier) {
    // As many bytes are sent as the text has pairs of characters, blanks included.
    const std::size_t count = request.size() / 2;
    const auto bytes = HexToBytes(request);
    if (count == 0 || bytes.empty()) {
        notifier.Show(MessageKind::Error, ErrorTitle, " Введите запрос:\n - запрос должен иметь вид '21 01'");
        return std::nullopt;
    }
    // Both the count of character pairs and the number of parsed bytes must fit RequestDataSize.
    if (count > RequestDataSize || bytes.size() > RequestDataSize) {
        notifier.Show(MessageKind::Error, ErrorTitle,
                      " Слишком длинный запрос:\n - запрос не может быть длиннее " +
                          std::to_string(RequestDataSize) + " байт");
        return std::nullopt;
    }
    ResearchRequest parsed;
    // Data gets count zero bytes and the parsed bytes go at its front, so "21 01 " (six
    // characters) gives 21 01 00.
    parsed.Data.assign(count, 0);
    std::copy(bytes.begin(), bytes.end(), parsed.Data.begin());
    if (!stepByte.empty()) {
        int position = 0;
        // The whole step text must be one decimal number; for "2x", end stops short of the text's
        // end and the input is refused.
        const auto [end, ec] = std::from_chars(stepByte.data(), stepByte.data() + stepByte.size(), position);
        // For "21 01" (count 2), step "2" is kept and "3" is refused; an empty step text leaves
        // StepByte at 0.
        if (ec != std::errc() || end != stepByte.data() + stepByte.size() || position < 1 ||
            position > static_cast<int>(count)) {
            notifier.Show(MessageKind::Error, ErrorTitle,
                          " Неверный номер байта для перебора:\n - номер должен быть от 1 до " +
                              std::to_string(count));
            return std::nullopt;
        }
        parsed.StepByte = position;
    }
    return parsed;
}

std::string AddressText(std::uint8_t address) {
    char text[3];
    // %X without a width gives no leading zero, and three chars hold "FF" plus the terminator.
    std::snprintf(text, sizeof text, "%X", address);
    return text;
}

} // namespace velmotra
