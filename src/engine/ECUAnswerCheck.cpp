#include "ECUAnswerCheck.h"

#include "EngineCatalogue.h"
#include "EngineFaults.h"
#include "EngineRecords.h"
#include "EngineView.h"
#include "SecurityKey.h"

#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr std::size_t WorkSize = 500;
constexpr std::uint8_t EngineAddresses[] = {0x10, 0x11};

struct Field {
    int Pos;
    int Length;
};

// The identification answer's text fields, rows of the "Паспорт ЭБУ" grid.
constexpr Field VazIdentFields[] = {{2, 19},  {21, 16}, {37, 10}, {47, 10},
                                    {57, 15}, {72, 7},  {79, 10}, {89, 8}};
constexpr Field OtherIdentFields[] = {{2, 17},  {19, 16}, {35, 10}, {45, 10},
                                      {55, 15}, {70, 7},  {77, 10}, {87, 8}};

// Records 0xA1 to 0xA3: the vehicle passport's rows.
constexpr Field VehicleFields[] = {{2, 7}, {2, 7}, {2, 10}};

std::uint8_t At(std::span<const std::uint8_t> work, std::size_t pos) {
    return pos < work.size() ? work[pos] : 0;
}

// A text field: its bytes up to the field's length or the first zero, in the unit's code page.
std::string FieldText(std::span<const std::uint8_t> work, Field field) {
    std::string text;
    for (int i = 0; i < field.Length; ++i) {
        const std::uint8_t c = At(work, static_cast<std::size_t>(field.Pos + i));
        if (c == 0) break;
        text += static_cast<char>(c);
    }
    return Cp1251ToUtf8(text);
}

} // namespace

ECUAnswerCheck::ECUAnswerCheck(TCOMPortFunc& link, EngineView& view, EngineRequests& requests,
                               TErrorECU& errors, TraceLog& log, int unitType, std::string separator)
    : AnswerCheckThread(link), view_(view), requests_(requests), errors_(errors), log_(log),
      unitType_(unitType), profile_(FindEngineProfile(unitType)), separator_(std::move(separator)) {
    // As the window leaves them when it is shown: a parameter that no record of the type fills stays so.
    paramTexts_.fill("---");
}

ECUAnswerCheck::~ECUAnswerCheck() {
    StopAndJoin();
}

void ECUAnswerCheck::Examine() {
    auto& buffer = Link().ResponseBuffer;
    if (Link().DropPendingFrames() > 0) view_.SetStatus(2, errors_.Lookup(CodeResponsePending));
    if (buffer[1] != TesterAddress || std::find(std::begin(EngineAddresses), std::end(EngineAddresses),
                                                buffer[2]) == std::end(EngineAddresses))
        return;

    const bool longForm = buffer[0] == 0x80;
    const std::size_t start = longForm ? 4 : 3;
    const std::size_t length = std::min(AnswerDataLength(buffer), buffer.size() - start);
    std::array<std::uint8_t, WorkSize> area{};
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(start), length, area.begin());
    const std::span<const std::uint8_t> work(area);

    WriteExchange(log_, LogUnit::Engine, Link());
    // A frame cut short is traced as it came and never decoded: its missing bytes are not zeros.
    if (!Link().AnswerWhole()) return;

    const int page = requests_.Page.load();
    const bool onPages = page >= PageTable && page <= PageExtra;
    switch (work[0]) {
    case 0x7E:
        Link().CommEstablished = 1;
        break;
    case SidNegative:
        view_.SetStatus(2, errors_.Lookup(work[2]));
        if (work[1] == 0x27) Link().AccessGranted = 0;
        if (work[1] == 0x83) Link().TimingSet = 0;
        break;
    case 0x67:
        if (!onPages) break;
        if (work[1] == 0x01) {
            const std::uint32_t seed = std::uint32_t{work[2]} << 24 | std::uint32_t{work[3]} << 16 |
                                       std::uint32_t{work[4]} << 8 | work[5];
            Link().SeedKey = static_cast<std::int32_t>(SecurityKeyOf(seed));
        } else if (work[1] == 0x02) {
            Link().AccessGranted = 1;
        }
        break;
    case 0xC3:
        if (onPages && work[1] == 0x03) Link().TimingSet = 1;
        break;
    default:
        break;
    }

    const bool livePage = page == PageTable || page == PageGraph || page == PageExtra;
    if (livePage && work[0] == 0x61) DecodeRecord(work);
    if ((page == PageTable || page == PageGraph) && work[0] == 0x70) DecodeActuator(work, page);
    if (page == PageFaults && work[0] == FaultAnswerId) DecodeFaults(work.first(length));
    if (page == PagePassport) DecodePassport(work);
}

void ECUAnswerCheck::DecodeRecord(std::span<const std::uint8_t> work) {
    for (const auto& decoding : RecordsFor(unitType_, work[1])) {
        if (decoding.Target == RecordTarget::Params) {
            ApplyLayout(decoding.Layout, work, paramTexts_, separator_);
            view_.RefreshLive(paramTexts_);
            continue;
        }
        std::array<std::string, 50> texts{};
        ApplyLayout(decoding.Layout, work, texts, separator_);
        const auto grid = decoding.Target == RecordTarget::Adc       ? EngineGrid::Adc
                          : decoding.Target == RecordTarget::Misfire ? EngineGrid::Misfire
                                                                     : EngineGrid::Knock;
        std::size_t rows = 0;
        for (const auto& part : decoding.Layout.Parts)
            for (const auto& row : part)
                rows = std::max(rows, static_cast<std::size_t>(row.Slot) + 1);
        view_.FillGrid(grid, std::span(texts).first(std::min(rows, texts.size())));
    }
}

void ECUAnswerCheck::DecodeActuator(std::span<const std::uint8_t> work, int page) {
    const std::uint8_t id = work[1];
    const std::uint8_t parameter = work[2];
    const int value = work[3];
    const bool reads = parameter == 0x07 || parameter == 0x01;
    std::string label;
    int slider = 0;
    bool hasValue = true;
    if (id >= 0x01 && id <= 0x10 && (parameter == 0x01 || parameter == 0x06)) {
        if (value == 0xFF || value == 0x01)
            label = "Включено";
        else if (value == 0)
            label = "Выключено";
        else
            return;
        hasValue = false;
    } else if (id == 0x41 && reads) {
        label = std::to_string(value) + " шагов";
        slider = value;
    } else if ((id == 0x43 || id == 0x61 || id == 0xC0) && reads) {
        label = std::to_string(value) + " %";
        slider = value;
    } else if (id == 0x42 && parameter == 0x07) {
        label = std::to_string(work[6] * 10) + " об/мин";
        slider = work[6];
    } else if (id == 0x42 && parameter == 0x01) {
        label = std::to_string(value * 10) + " об/мин";
        slider = value;
    } else {
        return;
    }
    if (hasValue) (page == PageTable ? requests_.SliderValueTable : requests_.SliderValueGraph) = slider;
    view_.ShowActuator(page, label, slider, hasValue);
}

void ECUAnswerCheck::DecodePassport(std::span<const std::uint8_t> work) {
    if (work[0] == 0x5A && work[1] == 0x80) {
        // The types with the configuration grid keep their identification fields two places further on.
        const bool equipment = profile_ && profile_->Passport.EquipmentGrid;
        const auto& fields = equipment ? VazIdentFields : OtherIdentFields;
        for (std::size_t row = 0; row < std::size(fields); ++row)
            view_.SetPassport(PassportGrid::Ecu, static_cast<int>(row), FieldText(work, fields[row]));
        return;
    }
    if (work[0] != 0x61) return;
    if (work[1] >= 0xA1 && work[1] <= 0xA3) {
        const int row = work[1] - 0xA1;
        view_.SetPassport(PassportGrid::Vehicle, row, FieldText(work, VehicleFields[row]));
        return;
    }
    if (work[1] != 0x01 || !profile_ || !profile_->Passport.EquipmentGrid) return;
    const auto flag = [&](int row, int pos, int bit) {
        view_.SetPassport(PassportGrid::Equipment, row,
                          (work[static_cast<std::size_t>(pos)] >> bit & 1) ? FlagYes : FlagNo);
    };
    for (int bit = 0; bit < 6; ++bit) {
        flag(bit, 2, bit);
        flag(6 + bit, 3, bit);
    }
    // The wider grid of the E2 family has three rows more.
    if (profile_->Passport.EquipmentRowCount <= 12) return;
    flag(12, 2, 6);
    flag(13, 2, 7);
    flag(14, 3, 6);
}

void ECUAnswerCheck::DecodeFaults(std::span<const std::uint8_t> answer) {
    if (const auto rows = DecodeFaultAnswer(answer, unitType_)) view_.ShowFaults(*rows);
}

} // namespace velmotra
