/*
 * Decodes the answers of an engine connection for the window and for the polling thread. The
 * decoding chosen for an answer depends on the page the window asks for, read from the shared
 * EngineRequests. Refused and DecodeAnswer override the base class's hooks. Access and timing
 * answers set or clear the flags the polling thread waits on. Records and actuator answers fill
 * live parameters, grids and sliders, while identification and fault answers fill EngineView's
 * passport and fault grids.
 */
#include "ECUAnswerCheck.h"

#include "EngineCatalogue.h"
#include "EngineFaults.h"
#include "EngineView.h"
#include "SecurityKey.h"

#include "link/TCOMPortFunc.h"

#include "core/UnitTable.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr std::uint8_t EngineAddresses[] = {0x10, 0x11};

// The identification answer's text fields, rows of the "Паспорт ЭБУ" grid.
constexpr Field VazIdentFields[] = {CodePageTextRow(0, 2, 19),  CodePageTextRow(1, 21, 16),
                                    CodePageTextRow(2, 37, 10), CodePageTextRow(3, 47, 10),
                                    CodePageTextRow(4, 57, 15), CodePageTextRow(5, 72, 7),
                                    CodePageTextRow(6, 79, 10), CodePageTextRow(7, 89, 8)};
// Holds the same eight rows as the Vaz layout, but row 0 is two bytes shorter, so each later row
// starts two bytes earlier (21 becomes 19, 89 becomes 87).
constexpr Field OtherIdentFields[] = {CodePageTextRow(0, 2, 17),  CodePageTextRow(1, 19, 16),
                                      CodePageTextRow(2, 35, 10), CodePageTextRow(3, 45, 10),
                                      CodePageTextRow(4, 55, 15), CodePageTextRow(5, 70, 7),
                                      CodePageTextRow(6, 77, 10), CodePageTextRow(7, 87, 8)};

// Records 0xA1 to 0xA3: the vehicle passport's rows.
constexpr Field VehicleFields[] = {CodePageTextRow(0, 2, 7), CodePageTextRow(1, 2, 7),
                                   CodePageTextRow(2, 2, 10)};

// Record 0x01: the configuration grid's rows by the bits of bytes 2 and 3; the E2 family's wider grid has
// the last three rows too.
constexpr Field EquipmentFields[] = {
    FlagRow(0, 2, 0),  FlagRow(1, 2, 1),  FlagRow(2, 2, 2),  FlagRow(3, 2, 3),  FlagRow(4, 2, 4),
    FlagRow(5, 2, 5),  FlagRow(6, 3, 0),  FlagRow(7, 3, 1),  FlagRow(8, 3, 2),  FlagRow(9, 3, 3),
    FlagRow(10, 3, 4), FlagRow(11, 3, 5), FlagRow(12, 2, 6), FlagRow(13, 2, 7), FlagRow(14, 3, 6),
};
// The first twelve fields cover bits 0 to 5 of bytes 2 and 3. The wide grid adds bits 6 and 7 of
// byte 2 and bit 6 of byte 3 as rows 12 to 14.
constexpr int NarrowEquipmentRows = 12;

} // namespace

// The trace style is the engine kind's. profile_ is nullptr when the type has no profile, and the
// decoders that read it check for that first.
ECUAnswerCheck::ECUAnswerCheck(TCOMPortFunc& link, EngineView& view, EngineRequests& requests,
                               TErrorECU& errors, TraceLog& log, int unitType, std::string separator)
    : AnswerCheckThread(
          link, errors, log,
          {KindEntry(UnitKind::Engine).Trace, {std::begin(EngineAddresses), std::end(EngineAddresses)}},
          RemarksOn(view, 2)),
      view_(view), requests_(requests), unitType_(unitType), profile_(FindEngineProfile(unitType)),
      separator_(std::move(separator)) {
    // As the window leaves them when it is shown: a parameter that no record of the type fills stays so.
    params_.fill({std::nullopt, "---"});
}

// Joins here because the thread decodes into params_ and view_, and this class's members are
// already destroyed by the time a base destructor runs.
ECUAnswerCheck::~ECUAnswerCheck() {
    StopAndJoin();
}

void ECUAnswerCheck::Refused(const Acceptance& taken) {
    if (!taken.Negative()) return;
    // A refused access or timing request leaves the state the polling thread waits for unset.
    if (taken.RefusedService() == 0x27) requests_.AccessGranted = 0;
    if (taken.RefusedService() == 0x83) requests_.TimingSet = 0;
}

void ECUAnswerCheck::DecodeAnswer(const Answer& answer) {
    const auto work = answer.Work;
    // Read once, so one answer is decoded against one page even if the window switches pages
    // meanwhile.
    const int page = requests_.Page.load();
    const bool onPages = page >= PageTable && page <= PageExtra;
    if (onPages && answer.Sid == 0x67) {
        if (work[1] == 0x01) {
            // Bytes 2 to 5 form the seed, most significant first: 12 34 56 78 gives 0x12345678.
            // The key derived from it is left in SeedKey for the polling thread.
            const std::uint32_t seed = std::uint32_t{work[2]} << 24 | std::uint32_t{work[3]} << 16 |
                                       std::uint32_t{work[4]} << 8 | work[5];
            requests_.SeedKey = static_cast<std::int32_t>(SecurityKeyOf(seed));
        } else if (work[1] == 0x02) {
            requests_.AccessGranted = 1;
        }
    }
    if (onPages && answer.Sid == 0xC3 && work[1] == 0x03) requests_.TimingSet = 1;

    // Records are taken only on the three live pages and actuator answers only on the table and
    // graph pages. Every answer on the passport page goes to DecodePassport, which filters by
    // itself.
    const bool livePage = page == PageTable || page == PageGraph || page == PageExtra;
    if (livePage && answer.Sid == 0x61) DecodeRecord(work);
    if ((page == PageTable || page == PageGraph) && answer.Sid == 0x70) DecodeActuator(work, page);
    if (page == PageFaults && answer.Sid == FaultAnswerId) DecodeFaults(answer.Data);
    if (page == PagePassport) DecodePassport(answer);
}

void ECUAnswerCheck::DecodeRecord(std::span<const std::uint8_t> work) {
    if (!profile_) return;
    for (const auto& decoding : profile_->Records) {
        if (decoding.Record != work[1]) continue;
        if (decoding.Target == RecordTarget::Params) {
            // Merges into the persistent params_, so slots this record does not fill keep their
            // last value or "---".
            ApplyLayout(decoding.Layout, work, params_, separator_);
            view_.RefreshLive(params_);
            continue;
        }
        std::array<Value, 50> values{};
        ApplyLayout(decoding.Layout, work, values, separator_);
        const auto texts = TextsOf(values);
        const auto grid = decoding.Target == RecordTarget::Adc       ? EngineGrid::Adc
                          : decoding.Target == RecordTarget::Misfire ? EngineGrid::Misfire
                                                                     : EngineGrid::Knock;
        // The grid gets one row more than the highest slot the layout writes: slots up to 7 give 8
        // rows, capped at the 50 decoded values.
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
    // Ids 0x01 to 0x10 report on or off: 0xFF or 0x01 reads "Включено" and 0 reads "Выключено".
    // Any other value drops the answer, and such a label moves no slider.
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
    // The table and graph pages each keep their own slider value in EngineRequests.
    if (hasValue) (page == PageTable ? requests_.SliderValueTable : requests_.SliderValueGraph) = slider;
    view_.ShowActuator(page, label, slider, hasValue);
}

void ECUAnswerCheck::DecodePassport(const Answer& answer) {
    // Fields past the answer show as its zero-filled work area does: an empty text, a clear flag.
    const auto show = [&](PassportGrid grid, std::span<const Field> fields) {
        for (const Field& field : fields)
            view_.SetPassport(grid, field.Slot, FieldText(field, answer.Work, separator_));
    };
    if (answer.Sid == 0x5A && answer.At(1) == 0x80) {
        // The types with the configuration grid keep their identification fields two places further on.
        const bool equipment = profile_ && profile_->Passport.EquipmentGrid;
        show(PassportGrid::Ecu, equipment ? VazIdentFields : OtherIdentFields);
        return;
    }
    if (answer.Sid != 0x61) return;
    const std::uint8_t record = answer.At(1);
    if (record >= 0xA1 && record <= 0xA3) {
        // Each of these records fills one row, all read from the same offset: 0xA2 fills field 1
        // only.
        show(PassportGrid::Vehicle, std::span(VehicleFields).subspan(record - 0xA1u, 1));
        return;
    }
    if (record != 0x01 || !profile_ || !profile_->Passport.EquipmentGrid) return;
    const bool wide = profile_->Passport.EquipmentRowCount > NarrowEquipmentRows;
    show(PassportGrid::Equipment,
         std::span(EquipmentFields)
             .first(wide ? std::size(EquipmentFields) : std::size_t{NarrowEquipmentRows}));
}

// Reads the raw Data, not Work. When DecodeFaultAnswer gives nothing, the fault grid keeps what it
// showed.
void ECUAnswerCheck::DecodeFaults(std::span<const std::uint8_t> answer) {
    if (const auto rows = DecodeFaultAnswer(answer, unitType_)) view_.ShowFaults(*rows);
}

} // namespace velmotra
