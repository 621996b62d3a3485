/*
 * Turns the accepted answers of detection's exchanges into lines of the detection view.
 * DecodeDetectionAnswer sends an answer whose Sid is 0x5A to Identification and one whose Sid is
 * 0x61 to LocalData. Both choose fields by the unit's address and by the byte at offset 1, then
 * read fixed offsets through At and Text. DetectionRules gives detection's accept step its text
 * policy, its address list, its answer Sid and its pair of service ids.
 */
#include "DetectionDecoder.h"

#include "DetectionView.h"
#include "EngineClassification.h"

#include "link/Frame.h"
#include "link/Hex.h"

#include <algorithm>
#include <array>

namespace velmotra {

namespace {

constexpr std::uint8_t SidStartCommunicationAnswer = 0xC1;

constexpr const char* UnknownType = "Тип неизвестен";

struct ClimateEntry {
    std::uint8_t Code;
    const char* Type;
    const char* Detail;
};

// Looked up by the byte at offset 4 of a 0xB1 answer. A code that is not listed falls to the
// code-0 layout or to UnknownType.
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

// Maps a character byte to a make; it returns nullptr for any other byte, so callers can try
// another offset or show UnknownType.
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

// Detail is compared with the compact hex text of five answer bytes. Each detail appears twice, so
// the channel text must match as well to pick the part.
constexpr std::array<AirbagPart, 4> AirbagParts{{
    {"1183824010", "1 канал (1 ПБ)", "1118-3824010-01"},
    {"1183824010", "4 канала (2 ПБ)", "1118-3824010-11"},
    {"2170382401", "1 канал (1 ПБ)", "2170-3824010-01"},
    {"2170382401", "4 канала (2 ПБ)", "2170-3824010-11"},
}};

void Identification(const Answer& d, std::uint8_t address, DetectionView& view) {
    const std::uint8_t option = d.At(1);
    // 0xC0 and 0xA0 share one layout: seven characters from offset 2.
    if ((address == 0xC0 || address == 0xA0) && option == 0x80) {
        view.SetLine(DetectionLine::BodyId, d.Text(2, 7));
    } else if (address == 0x41 && option == 0x80) {
        view.SetLine(DetectionLine::BodyId, d.Text(21, 16));
    } else if (address == 0x22) {
        if (option == 0x80) {
            view.SetLine(DetectionLine::AbsDetail, d.Text(2, 13));
            view.SetLine(DetectionLine::AbsType, d.Text(15, 6));
        } else {
            // Any option from 0x22 other than 0x80 shows only UnknownType.
            view.SetLine(DetectionLine::AbsType, UnknownType);
        }
    } else if ((address == 0x30 || address == 0x60) && option == 0x80) {
        view.SetLine(DetectionLine::SteeringDetail, d.Text(19, 16));
        // Offset 34 is tried first, then 33; for example, '7' at 34 and '2' at 33 gives the 0x32
        // make.
        const char* make = SteeringMake(d.At(34));
        if (!make) make = SteeringMake(d.At(33));
        view.SetLine(DetectionLine::SteeringType, make ? make : UnknownType);
    } else if (address == 0x10 || address == 0x11) {
        switch (option) {
        case 0x90:
            view.SetLine(DetectionLine::Model, d.Text(2, d.Data.size()));
            break;
        case 0x91:
            view.SetLine(DetectionLine::EngineSerial, d.Text(2, d.Data.size()));
            break;
        case 0x97:
            view.SetLine(DetectionLine::Car, d.Text(2, d.Data.size()));
            break;
        case 0x9A: {
            const std::string text = d.Text(2, d.Data.size());
            view.SetLine(DetectionLine::Firmware, text);
            // When ClassifyEngine finds no type, the EngineType line keeps whatever it held.
            if (auto type = ClassifyEngine(text)) view.SetLine(DetectionLine::EngineType, *type);
            break;
        }
        default:
            break;
        }
    } else if (address == 0xB1 && option == 0x80) {
        const std::uint8_t code = d.At(4);
        const auto entry = std::find_if(ClimateTable.begin(), ClimateTable.end(),
                                        [&](const ClimateEntry& e) { return e.Code == code; });
        if (entry != ClimateTable.end()) {
            view.SetLine(DetectionLine::ClimateType, entry->Type);
            view.SetLine(DetectionLine::ClimateDetail, entry->Detail);
        } else if (code == 0x00) {
            view.SetLine(DetectionLine::ClimateType, d.At(19) == '1' ? "Климат" : "Отопитель");
            view.SetLine(DetectionLine::ClimateDetail, d.Text(10, 17));
        } else {
            view.SetLine(DetectionLine::ClimateType, UnknownType);
        }
    }
}

void LocalData(const Answer& d, std::uint8_t address, DetectionView& view) {
    const std::uint8_t record = d.At(1);
    if ((address == 0x10 || address == 0x11) && record == 0xA0) {
        // The top bit of byte 4 set shows as not activated, clear as activated.
        view.SetLine(DetectionLine::ImmobilizerState, (d.At(4) & 0x80) ? "Не активирован" : "Активирован");
    } else if (address == 0x2C && record == 0x80) {
        std::string detail = BytesToHexCompact(d.Work.subspan(2, 5));
        // A byte 24 of 4 or 1 picks the channel text. Any other value leaves it empty, which
        // matches no part.
        std::string type = d.At(24) == 4 ? "4 канала (2 ПБ)" : d.At(24) == 1 ? "1 канал (1 ПБ)" : "";
        const auto part = std::find_if(AirbagParts.begin(), AirbagParts.end(), [&](const AirbagPart& p) {
            return detail == p.Detail && type == p.Type;
        });
        // Without a match the hex text stays as the detail and the type becomes UnknownType.
        if (part != AirbagParts.end())
            detail = part->Part;
        else
            type = UnknownType;
        view.SetLine(DetectionLine::AirbagDetail, detail);
        view.SetLine(DetectionLine::AirbagType, type);
    } else if (address == 0x04 && record == 0x80) {
        view.SetLine(DetectionLine::SteeringDetail, d.Text(2, 16));
        view.SetLine(DetectionLine::SteeringType, d.At(17) == '4' ? "ЭМУР MANDO (Корея)" : UnknownType);
    } else if ((address == 0x30 || address == 0x60) && record == 0x80) {
        view.SetLine(DetectionLine::SteeringDetail, d.Text(2, 16));
        const char* make = SteeringMake(d.At(17));
        view.SetLine(DetectionLine::SteeringType, make ? make : UnknownType);
    }
}

} // namespace

AcceptRules DetectionRules() {
    return {TextOfEveryAnswer,
            {0x10, 0x11, 0xC0, 0x1F, 0x04, 0x30, 0x60, 0xB1, 0x2C, 0x41, 0x22, 0xA0},
            SidStartCommunicationAnswer,
            {SidStartCommunication, SidStopCommunication}};
}

void DecodeDetectionAnswer(const Acceptance& taken, std::uint8_t address, DetectionView& view) {
    // An acceptance that is not taken changes nothing, and an answer with any other Sid reaches
    // neither decoder.
    if (!taken) return;
    if (taken.Answer.Sid == 0x5A) Identification(taken.Answer, address, view);
    if (taken.Answer.Sid == 0x61) LocalData(taken.Answer, address, view);
}

} // namespace velmotra
