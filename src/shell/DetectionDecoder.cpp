#include "DetectionDecoder.h"

#include "DetectionView.h"
#include "EngineClassification.h"

#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmotra {

namespace {

constexpr std::array<std::uint8_t, 12> DecodedSources{0x10, 0x11, 0xC0, 0x1F, 0x04, 0x30,
                                                      0x60, 0xB1, 0x2C, 0x41, 0x22, 0xA0};
constexpr const char* UnknownType = "Тип неизвестен";

// The answer's data, service id first, with zeros beyond its end.
class AnswerData {
public:
    explicit AnswerData(const std::array<std::uint8_t, LinkBufferSize>& buffer) {
        const bool lengthByte = buffer[0] == 0x80;
        const std::size_t offset = lengthByte ? 4 : 3;
        const int length = lengthByte ? buffer[3] : buffer[0] - 0x80;
        const auto count = static_cast<std::size_t>(std::clamp(length, 0, int(LinkBufferSize - offset)));
        bytes_.assign(buffer.begin() + static_cast<long>(offset),
                      buffer.begin() + static_cast<long>(offset + count));
    }

    std::uint8_t operator[](std::size_t k) const { return k < bytes_.size() ? bytes_[k] : 0; }

    // The characters from byte k up to the first zero byte.
    std::string TextFrom(std::size_t k) const { return Chars(k, bytes_.size()); }
    // Exactly n bytes from byte k, read up to the first zero byte.
    std::string Chars(std::size_t k, std::size_t n) const {
        std::string text;
        for (std::size_t i = k; i < k + n && (*this)[i] != 0; ++i)
            text += static_cast<char>((*this)[i]);
        return Cp1251ToUtf8(text);
    }
    std::vector<std::uint8_t> Slice(std::size_t k, std::size_t n) const {
        std::vector<std::uint8_t> slice;
        for (std::size_t i = k; i < k + n; ++i)
            slice.push_back((*this)[i]);
        return slice;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

struct ClimateEntry {
    std::uint8_t Code;
    const char* Type;
    const char* Detail;
};

constexpr std::array<ClimateEntry, 10> ClimateTable{{
    {0x11, "Климат", "21102-8121020"},
    {0x15, "Климат", "21102-8121020"},
    {0x1F, "Климат", "21103-8121020"},
    {0x65, "Климат", "2110-8121020"},
    {0xB5, "Климат Panasonic", "11186-8121020"},
    {0x4E, "Отопитель", "2170-8128020"},
    {0x6C, "Отопитель", "2110-8128020"},
    {0x76, "Отопитель", "2111-8128020"},
    {0x78, "Отопитель", "21703-8128020"},
    {0xEE, "Отопитель", "2123-8128020"},
}};

const char* SteeringMake(std::uint8_t digit) {
    switch (digit) {
    case '1':
        return "ЭУРУ (Калуга)";
    case '2':
        return "ЭМУР (Калуга)";
    case '0':
        return "ЭУРУ (Махачкала/ДААЗ)";
    default:
        return nullptr;
    }
}

struct AirbagPart {
    const char* Detail;
    const char* Type;
    const char* Part;
};

constexpr std::array<AirbagPart, 4> AirbagParts{{
    {"1183824010", "1 канал (1 ПБ)", "1118-3824010-01"},
    {"1183824010", "4 канала (2 ПБ)", "1118-3824010-11"},
    {"2170382401", "1 канал (1 ПБ)", "2170-3824010-01"},
    {"2170382401", "4 канала (2 ПБ)", "2170-3824010-11"},
}};

void Identification(const AnswerData& d, std::uint8_t address, DetectionView& view) {
    const std::uint8_t option = d[1];
    if ((address == 0xC0 || address == 0xA0) && option == 0x80) {
        view.SetLine(DetectionLine::BodyId, d.Chars(2, 7));
    } else if (address == 0x41 && option == 0x80) {
        view.SetLine(DetectionLine::BodyId, d.Chars(21, 16));
    } else if (address == 0x22) {
        if (option == 0x80) {
            view.SetLine(DetectionLine::AbsDetail, d.Chars(2, 13));
            view.SetLine(DetectionLine::AbsType, d.Chars(15, 6));
        } else {
            view.SetLine(DetectionLine::AbsType, UnknownType);
        }
    } else if ((address == 0x30 || address == 0x60) && option == 0x80) {
        view.SetLine(DetectionLine::SteeringDetail, d.Chars(19, 16));
        const char* make = SteeringMake(d[34]);
        if (!make) make = SteeringMake(d[33]);
        view.SetLine(DetectionLine::SteeringType, make ? make : UnknownType);
    } else if (address == 0x10 || address == 0x11) {
        switch (option) {
        case 0x90:
            view.SetLine(DetectionLine::Model, d.TextFrom(2));
            break;
        case 0x91:
            view.SetLine(DetectionLine::EngineSerial, d.TextFrom(2));
            break;
        case 0x97:
            view.SetLine(DetectionLine::Car, d.TextFrom(2));
            break;
        case 0x9A: {
            const std::string text = d.TextFrom(2);
            view.SetLine(DetectionLine::Firmware, text);
            if (auto type = ClassifyEngine(text)) view.SetLine(DetectionLine::EngineType, *type);
            break;
        }
        default:
            break;
        }
    } else if (address == 0xB1 && option == 0x80) {
        const std::uint8_t code = d[4];
        const auto entry = std::find_if(ClimateTable.begin(), ClimateTable.end(),
                                        [&](const ClimateEntry& e) { return e.Code == code; });
        if (entry != ClimateTable.end()) {
            view.SetLine(DetectionLine::ClimateType, entry->Type);
            view.SetLine(DetectionLine::ClimateDetail, entry->Detail);
        } else if (code == 0x00) {
            view.SetLine(DetectionLine::ClimateType, d[19] == '1' ? "Климат" : "Отопитель");
            view.SetLine(DetectionLine::ClimateDetail, d.Chars(10, 17));
        } else {
            view.SetLine(DetectionLine::ClimateType, UnknownType);
        }
    }
}

void LocalData(const AnswerData& d, std::uint8_t address, DetectionView& view) {
    const std::uint8_t record = d[1];
    if ((address == 0x10 || address == 0x11) && record == 0xA0) {
        view.SetLine(DetectionLine::ImmobilizerState, (d[4] & 0x80) ? "Не активирован" : "Активирован");
    } else if (address == 0x2C && record == 0x80) {
        std::string detail = BytesToHexCompact(d.Slice(2, 5));
        std::string type = d[24] == 4 ? "4 канала (2 ПБ)" : d[24] == 1 ? "1 канал (1 ПБ)" : "";
        const auto part = std::find_if(AirbagParts.begin(), AirbagParts.end(), [&](const AirbagPart& p) {
            return detail == p.Detail && type == p.Type;
        });
        if (part != AirbagParts.end())
            detail = part->Part;
        else
            type = UnknownType;
        view.SetLine(DetectionLine::AirbagDetail, detail);
        view.SetLine(DetectionLine::AirbagType, type);
    } else if (address == 0x04 && record == 0x80) {
        view.SetLine(DetectionLine::SteeringDetail, d.Chars(2, 16));
        view.SetLine(DetectionLine::SteeringType, d[17] == '4' ? "ЭМУР MANDO (Корея)" : UnknownType);
    } else if ((address == 0x30 || address == 0x60) && record == 0x80) {
        view.SetLine(DetectionLine::SteeringDetail, d.Chars(2, 16));
        const char* make = SteeringMake(d[17]);
        view.SetLine(DetectionLine::SteeringType, make ? make : UnknownType);
    }
}

} // namespace

void DecodeDetectionAnswer(TCOMPortFunc& link, DetectionView& view, TraceLog& log, TErrorECU& errors) {
    auto& answer = link.ResponseBuffer;
    if (RemovePendingFrames(answer) > 0) view.SetStatus(1, errors.Lookup(CodeResponsePending));

    const std::uint8_t address = link.FrameBuffer[1];
    const bool decoded =
        std::find(DecodedSources.begin(), DecodedSources.end(), answer[2]) != DecodedSources.end();
    if (answer[1] == TesterAddress && decoded) {
        const AnswerData data(answer);
        const std::uint8_t requestSid = link.FrameBuffer[3];
        if (requestSid != SidStartCommunication && requestSid != SidStopCommunication)
            WriteExchange(log, LogUnit::Detection, link);
        switch (data[0]) {
        case 0x5A:
            Identification(data, address, view);
            break;
        case 0x61:
            LocalData(data, address, view);
            break;
        case SidNegative:
            view.SetStatus(1, errors.Lookup(data[2]));
            break;
        case 0xC1:
            link.CommEstablished = 1;
            break;
        default:
            break;
        }
    }
    link.Events.ResponseProcessed.Set();
}

} // namespace velmotra
