/*
 * Checks how EPLuxAnswerCheck turns body-unit answers into screen state, plus the standalone
 * tables for configuration writes, fault commands and fault code names. Each Decode wraps the data
 * in an answer frame from the given source, copies it into the link's ResponseBuffer and runs a
 * fresh decoder over it. The decoder writes to the shared BodyScreen, read back through Snapshot,
 * and to BodyRequests, whose flags such as ConfigLoaded and BlockReadPending gate later decoding.
 * Both persist across Decode calls within a test, so a later answer is checked against what an
 * earlier one left.
 */
#include "body/BodyFaults.h"
#include "body/BodyScreen.h"
#include "body/BodyTables.h"
#include "body/EPLuxAnswerCheck.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmotra::test {
namespace {

using enum BodyIndicator;

// The body decoder examining answers put straight into the link's buffer, as the worker leaves them.
class BodyDecodeTest : public testing::Test {
protected:
    // The separator is the decimal mark for numbers: '.' unless a test passes ','.
    void Decode(std::uint8_t source, const Bytes& data, const std::string& separator = ".") {
        Put(AnswerFrame(source, data));
        EPLuxAnswerCheck decoder(link, screen, requests, errors, log, separator);
        decoder.Examine();
    }
    void Put(const Bytes& bytes) {
        // Zeroing first keeps bytes of an earlier, longer frame from trailing the new one; a frame
        // longer than the buffer is cut to the buffer's size.
        link.ResponseBuffer.fill(0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), link.ResponseBuffer.size()),
                    link.ResponseBuffer.begin());
    }
    BodyScreen::State State() const { return screen.Snapshot(); }

    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    BodyRequests requests;
    TErrorECU errors;
    TraceLog log;
    BodyScreen screen;
};

// The indicators the first test checks: of these, only PPup and PPdown may light for D2 = 0x05.
constexpr BodyIndicator WindowSwitches[] = {PLup, PLdown, PPup, PPdown, ZLup, ZLdown, ZPup, ZPdown};

TEST_F(BodyDecodeTest, TheFirstStatusRecordOfARunShowsItsButtonsAndFillsTheConfiguration) {
    // D2 = 0x05 sets bits 0 and 2, PPdown and PPup; D7 = 0x01 is the configuration byte, where bit
    // 0 set gives Одновременный, clear bits 1 to 6 give Нет for items 1 to 6, and clear bit 7
    // gives Сирена.
    Decode(0xC0, {0x61, 0x26, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01});
    const auto state = State();
    for (const auto indicator : WindowSwitches)
        EXPECT_EQ(state.Indicator(indicator), indicator == PPdown || indicator == PPup) << int(indicator);
    // Params 1 to 3 read Да because their D2 bits 5 to 7 are clear; these flags are inverted, as
    // StateLabelsAndParameterFlagsFollowTheirBits shows.
    EXPECT_EQ(state.Params[1], "Да");
    EXPECT_EQ(state.Params[2], "Да");
    EXPECT_EQ(state.Params[3], "Да");
    EXPECT_EQ(state.Params[0], "Нет");
    // Software[2] repeats the first configuration item.
    EXPECT_EQ(state.Software[2], "Одновременный");
    EXPECT_EQ(state.Config,
              (ConfigValues{"Одновременный", "Нет", "Нет", "Нет", "Нет", "Нет", "Нет", "Сирена"}));
    EXPECT_TRUE(state.WriteEnabled) << "filling the list counts as a change";
    // ConfigLoaded is now set, so later records leave the filled list alone.
    EXPECT_EQ(requests.ConfigLoaded, 1);
}

TEST_F(BodyDecodeTest, TheConfigurationIsNotOverwrittenWhileLoadedOrWhileAWriteWaits) {
    // A loaded configuration and a pending write each block the update: with either flag set, D7 =
    // 0xFF leaves the --- placeholder and ConfigLoaded unchanged.
    for (const auto& [loaded, pending] : {std::pair{1, 0}, std::pair{0, 1}}) {
        requests.ConfigLoaded = loaded;
        requests.ConfigWritePending = pending;
        Decode(0xC0, {0x61, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF});
        EXPECT_EQ(State().Config[7], "---");
        EXPECT_EQ(requests.ConfigLoaded, loaded);
    }
    requests.ConfigWritePending = 0;
    requests.ConfigLoaded = 0;
    // With both flags clear, 0xFE flips every item: bit 0 clear gives Ступенчатый, bits 1 to 6 set
    // give Да, and bit 7 set gives Звуковой сигнал.
    Decode(0xC0, {0x61, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE});
    EXPECT_EQ(State().Config,
              (ConfigValues{"Ступенчатый", "Да", "Да", "Да", "Да", "Да", "Да", "Звуковой сигнал"}));
}

// Each button of the status record, set alone.
struct IndicatorCase {
    // Byte position in the record, counting 0x61 and the record id as positions 0 and 1.
    int Pos;
    int Bit;
    BodyIndicator Indicator;
};

TEST_F(BodyDecodeTest, EachButtonOfTheStatusRecordLightsItsOwnIndicator) {
    const IndicatorCase cases[] = {
        {2, 0, PPdown}, {2, 1, ZPdown}, {2, 2, PPup},  {2, 3, ZPup},   {2, 4, RGlass}, {3, 0, PLdown},
        {3, 1, ZLdown}, {3, 2, PLup},   {3, 3, ZLup},  {3, 5, Image3}, {3, 6, Image1}, {3, 7, Image2},
        {4, 0, LGlass}, {4, 1, up},     {4, 2, right}, {4, 3, down},   {4, 4, left},   {5, 2, key},
    };
    for (const auto& c : cases) {
        Bytes record{0x61, 0x26, 0, 0, 0, 0, 0, 0};
        // One bit set and every other byte zero, so the record also clears whatever the previous
        // case lit.
        record[static_cast<std::size_t>(c.Pos)] = static_cast<std::uint8_t>(1u << c.Bit);
        Decode(0xC0, record);
        const auto state = State();
        for (int i = 0; i < BodyIndicatorCount; ++i) {
            const auto indicator = static_cast<BodyIndicator>(i);
            // block and Image5 come from the lock-state record 0x30, not from this one.
            if (indicator == block || indicator == Image5) continue;
            // Image1, Image2 or Image3 also lights Image4.
            const bool fob = c.Indicator == Image1 || c.Indicator == Image2 || c.Indicator == Image3;
            const bool lit = indicator == c.Indicator || (indicator == Image4 && fob);
            EXPECT_EQ(state.Indicator(indicator), lit) << "D" << c.Pos << "." << c.Bit << " indicator " << i;
        }
        // None of these bits is D3 bit 4, the lock-button bit, so no lock-state read is requested.
        EXPECT_EQ(requests.BlockReadPending, 0);
    }
}

TEST_F(BodyDecodeTest, TheLockButtonBitAsksForTheLockStateOnlyWhenSet) {
    Decode(0xC0, {0x61, 0x26, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(requests.BlockReadPending, 0);
    // D3 = 0x10 sets bit 4 and requests a lock-state read.
    Decode(0xC0, {0x61, 0x26, 0, 0x10, 0, 0, 0, 0});
    EXPECT_EQ(requests.BlockReadPending, 1);
    Decode(0xC0, {0x61, 0x26, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(requests.BlockReadPending, 1) << "a clear bit changes nothing";
}

// A state label or parameter row set by one bit of a record.
struct FlagCase {
    std::uint8_t Record;
    int Pos;
    int Bit;
    bool Label; // a state label, otherwise a parameter row
    int Row;
    const char* Set;
    const char* Clear;
};

TEST_F(BodyDecodeTest, StateLabelsAndParameterFlagsFollowTheirBits) {
    // Each row gives the record, its bit, the label or parameter row it drives, and the texts for
    // set and clear; rows whose set text is Нет are inverted flags.
    const FlagCase cases[] = {
        {0x26, 5, 6, true, 5, "ДА", "НЕТ"},             // front left door closed
        {0x26, 5, 7, true, 6, "ДА", "НЕТ"},             // driver's lock locked
        {0x26, 6, 0, true, 0, "ДА", "НЕТ"},             // rear fog button
        {0x26, 6, 1, true, 2, "ДА", "НЕТ"},             // low beam
        {0x26, 6, 2, true, 3, "ДА", "НЕТ"},             // side lights
        {0x26, 6, 3, true, 4, "ДА", "НЕТ"},             // reversing lights
        {0x26, 6, 4, true, 1, "ДА", "НЕТ"},             // front fog lights
        {0x26, 6, 5, false, 0, "Да", "Нет"},            // ignition
        {0x26, 2, 5, false, 1, "Нет", "Да"},            // immobilization active
        {0x26, 2, 6, false, 2, "Нет", "Да"},            // alarm disarmed
        {0x26, 2, 7, false, 3, "Нет", "Да"},            // immobilizer disarmed
        {0x34, 2, 0, true, 10, "ДА", "НЕТ"},            // boot closed
        {0x34, 2, 1, true, 9, "ДА", "НЕТ"},             // bonnet closed
        {0x34, 2, 2, true, 7, "ДА", "НЕТ"},             // front right door closed
        {0x34, 2, 3, true, 8, "ДА", "НЕТ"},             // rear doors closed
        {0x34, 2, 5, false, 4, "Нет", "Есть"},          // extra sensor
        {0x34, 3, 6, false, 21, "Включен", "Выключен"}, // rear window heater
        {0x33, 5, 7, false, 19, "Да", "Нет"},           // door motors overheated
        {0x35, 2, 4, false, 7, "Да", "Нет"},
        {0x35, 2, 5, false, 8, "Да", "Нет"},
        {0x35, 2, 6, false, 9, "Да", "Нет"},
        {0x35, 2, 7, false, 10, "Да", "Нет"},
        {0x35, 3, 0, false, 11, "Да", "Нет"},
        {0x35, 3, 1, false, 12, "Да", "Нет"},
        {0x35, 3, 2, false, 13, "Да", "Нет"},
        {0x35, 3, 3, false, 14, "Да", "Нет"},
    };
    for (const auto& c : cases) {
        for (const bool set : {true, false}) {
            Bytes record{0x61, c.Record, 0, 0, 0, 0, 0, 0};
            if (set) record[static_cast<std::size_t>(c.Pos)] = static_cast<std::uint8_t>(1u << c.Bit);
            // Status record 0x26 comes from 0xC0, the other records from 0xA0.
            Decode(c.Record == 0x26 ? 0xC0 : 0xA0, record);
            const auto state = State();
            const std::string& shown = c.Label ? state.Labels[static_cast<std::size_t>(c.Row)]
                                               : state.Params[static_cast<std::size_t>(c.Row)];
            EXPECT_EQ(shown, set ? c.Set : c.Clear)
                << std::hex << int(c.Record) << " D" << c.Pos << "." << c.Bit << (set ? " set" : " clear");
        }
    }
}

TEST_F(BodyDecodeTest, NumbersOfTheExtraDoorAndAlarmRecords) {
    // Record 0x33 puts D4 = 27 in Params[20] as it stands; 0x34 D5 = 0xA0 is the supply, 5.2 + 160
    // × 0.05 = 13.2; 0x35 gives D4 = 3 to Params[5] and D5 = 45 to Params[17].
    Decode(0xA0, {0x61, 0x33, 0, 0, 27, 0});
    Decode(0xA0, {0x61, 0x34, 0, 0, 0, 0xA0});
    Decode(0xA0, {0x61, 0x35, 0, 0, 3, 45});
    auto state = State();
    EXPECT_EQ(state.Params[20], "27");
    EXPECT_EQ(state.Params[23], "13.2");
    EXPECT_EQ(state.Params[5], "3");
    EXPECT_EQ(state.Params[17], "45");
    // None of these three records fills rows 6, 15, 16 or 18.
    for (const int never : {6, 15, 16, 18})
        EXPECT_EQ(state.Params[static_cast<std::size_t>(never)], "---") << never;

    // With ',' as separator, raw 1 gives 5.2 + 0.05 = 5.25, written with a comma.
    Decode(0xA0, {0x61, 0x34, 0, 0, 0, 0x01}, ",");
    EXPECT_EQ(State().Params[23], "5,25");
}

TEST_F(BodyDecodeTest, SupplyVoltageInTheGeneralForm) {
    // Every case fits 5.2 + 0.05 × raw: 0xFF is 255, giving 5.2 + 12.75 = 17.95, and 0x74 is 116,
    // giving exactly 11, shown without decimals.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "5.2"}, {0xA0, "13.2"}, {0x01, "5.25"}, {0xFF, "17.95"}, {0x74, "11"}};
    // Looks up the Supply parameter's field in record 0x34 so it can be decoded without a screen.
    const Field* supply = FindRecordField(0x34, BodyTarget::Param, static_cast<int>(BodyParam::Supply));
    ASSERT_NE(supply, nullptr);
    for (const auto& [raw, text] : cases) {
        const Bytes record{0x61, 0x34, 0, 0, 0, raw};
        // value_or lets a field that does not decode reach the comparison instead of throwing.
        EXPECT_EQ(DecodeField(*supply, record, ".").value_or(Value{}).Text, text) << int(raw);
    }
}

TEST_F(BodyDecodeTest, TheLockStateShowsOneOfItsTwoPictures) {
    requests.BlockReadPending = 1;
    // Lock-state record 0x30 from 0xA1: D2 = 0x55 lights block and clears the pending read.
    Decode(0xA1, {0x61, 0x30, 0x55});
    EXPECT_EQ(State().Indicator(block), true);
    EXPECT_EQ(State().Indicator(Image5), false);
    EXPECT_EQ(requests.BlockReadPending, 0);

    requests.BlockReadPending = 1;
    // D2 = 0x00 lights Image5 instead.
    Decode(0xA1, {0x61, 0x30, 0x00});
    EXPECT_EQ(State().Indicator(block), false);
    EXPECT_EQ(State().Indicator(Image5), true);
    EXPECT_EQ(requests.BlockReadPending, 0);

    requests.BlockReadPending = 1;
    Decode(0xA1, {0x61, 0x30, 0x01});
    EXPECT_EQ(State().Indicator(Image5), true) << "any other value changes nothing";
    EXPECT_EQ(requests.BlockReadPending, 1) << "and the state is read again";
}

TEST_F(BodyDecodeTest, IdentificationsGoToTheSoftwareGridOfTheirUnit) {
    // An identification answer 5A 80 from 0xA0 shows its bytes after 80 as hex in Software[0], one
    // from 0xA1 goes to Software[1], and one from 0xC0 is ignored.
    Decode(0xA0, {0x5A, 0x80, 0x31, 0x2D, 0xAB});
    Decode(0xA1, {0x5A, 0x80, 0x0F});
    Decode(0xC0, {0x5A, 0x80, 0x01});
    const auto state = State();
    EXPECT_EQ(state.Software[0], "312DAB");
    EXPECT_EQ(state.Software[1], "0F");
    EXPECT_EQ(state.Software[2], "---");
}

TEST_F(BodyDecodeTest, FaultListsOfBothUnits) {
    // Fault list 53: a count, then two bytes per code; 0x9110 is a known controller code named
    // B1110, while 0x9199 is unknown and shown as raw hex.
    Decode(0xA0, {0x53, 0x02, 0x91, 0x10, 0x91, 0x99});
    // The door module's list goes to its own grid.
    Decode(0xA1, {0x53, 0x01, 0x92, 0x52});
    const auto state = State();
    EXPECT_EQ(state.List(BodyFaultList::Controller),
              (std::vector<FaultRow>{{"B1110", "Короткое замыкание цепи указателей поворотов левого борта"},
                                     {"9199", "Неизвестная ошибка"}}));
    EXPECT_EQ(state.List(BodyFaultList::DoorModule),
              (std::vector<FaultRow>{{"B1252", "Залипание клавиш МДВ"}}));
}

TEST_F(BodyDecodeTest, NoFaultsChangesOnlyTheFirstCode) {
    Decode(0xA0, {0x53, 0x02, 0x91, 0x10, 0x94, 0x00});
    // A count of 0 rewrites only row 0's code to Ошибок нет, leaving its description and row 1
    // from the previous list.
    Decode(0xA0, {0x53, 0x00});
    const auto rows = State().List(BodyFaultList::Controller);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (FaultRow{"Ошибок нет", "Короткое замыкание цепи указателей поворотов левого борта"}));
    EXPECT_EQ(rows[1].Code, "B1400");
}

TEST_F(BodyDecodeTest, ACountPastTheAnswerShowsOnlyTheCodesThatCame) {
    // The count says five, but only one whole code, 0x9110, follows; the single byte after it is
    // dropped.
    Decode(0xA0, {0x53, 0x05, 0x91, 0x10, 0x91});
    EXPECT_EQ(State().List(BodyFaultList::Controller).size(), 1u);
    // A count of 3 with no codes leaves the door module list at its one empty row.
    Decode(0xA1, {0x53, 0x03});
    EXPECT_EQ(State().List(BodyFaultList::DoorModule), std::vector<FaultRow>(1));
}

TEST_F(BodyDecodeTest, LinErrors) {
    // LIN error record 0x23 from 0xA1: values 1 to 6 show as 000 plus the number, other values as
    // 00 plus the number, so 255 becomes 00255.
    const struct {
        std::uint8_t Error;
        const char* Code;
        const char* Text;
    } cases[] = {
        {1, "0001", "Ошибка кадра LIN"},
        {2, "0002", "Ошибка контрольной суммы"},
        {3, "0003", "Перегрузка сети LIN"},
        {4, "0004", "Ошибка идентификатора"},
        {5, "0005", "Ошибка бита"},
        {6, "0006", "Превышение таймаута"},
        {7, "007", "Неизвестная ошибка LIN"},
        {9, "009", "Неизвестная ошибка LIN"},
        {255, "00255", "Неизвестная ошибка LIN"},
    };
    for (const auto& c : cases) {
        Decode(0xA1, {0x61, 0x23, c.Error});
        EXPECT_EQ(State().List(BodyFaultList::Lin)[0], (FaultRow{c.Code, c.Text})) << int(c.Error);
    }
    Decode(0xA1, {0x61, 0x23, 0x00});
    EXPECT_EQ(State().List(BodyFaultList::Lin)[0], (FaultRow{"Ошибок нет", "Неизвестная ошибка LIN"}))
        << "no error leaves the text column";
    // The same record from 0xA0 is ignored.
    Decode(0xA0, {0x61, 0x23, 0x01});
    EXPECT_EQ(State().List(BodyFaultList::Lin)[0].Code, "Ошибок нет") << "only the door module's counts";
}

TEST_F(BodyDecodeTest, NegativeAndPendingAnswersGoToTheThirdPanel) {
    // A negative answer 7F 21 12 puts the response-code text for 0x12 in status panel 2.
    Decode(0xA0, {0x7F, 0x21, 0x12});
    EXPECT_EQ(State().Status[2], ResponseCodeText(0x12));

    // A response-pending frame left ahead of the answer is a negative answer: the answer behind it is not
    // taken.
    Bytes both = AnswerFrame(0xC0, {0x7F, 0x21, 0x78});
    const Bytes record = AnswerFrame(0xC0, {0x61, 0x26, 0x01, 0, 0, 0, 0, 0});
    // Both frames sit back to back in the buffer, the pending one first.
    both.insert(both.end(), record.begin(), record.end());
    Put(both);
    EPLuxAnswerCheck decoder(link, screen, requests, errors, log, ".");
    const auto before = State().Indicator(PPdown);
    decoder.Examine();
    EXPECT_EQ(State().Status[2], ResponseCodeText(0x78));
    // The indicator was not lit beforehand, so an unchanged value shows the record behind the
    // pending frame was skipped.
    EXPECT_NE(before, std::optional<bool>(true));
    EXPECT_EQ(State().Indicator(PPdown), before);
}

TEST_F(BodyDecodeTest, AnswersFromElsewhereAreIgnored) {
    // An answer from 0x10 is ignored.
    Decode(0x10, {0x61, 0x26, 0x01, 0, 0, 0, 0, 0});
    Bytes notToTester = AnswerFrame(0xC0, {0x61, 0x26, 0x01, 0, 0, 0, 0, 0});
    // Changing byte 1 of the frame makes it not addressed to the tester.
    notToTester[1] = 0xF2;
    Put(notToTester);
    EPLuxAnswerCheck decoder(link, screen, requests, errors, log, ".");
    decoder.Examine();
    // Neither answer set anything, so the indicator stays undecided.
    EXPECT_FALSE(State().Indicator(PPdown).has_value());
}

TEST_F(BodyDecodeTest, AShortStatusRecordDecodesWhatItHolds) {
    // Only D2 and D3 arrive: their bits decode (D3 bit 6 lights Image1), while indicators from D4
    // onwards stay unknown, labels stay --- and the configuration byte D7 is not touched.
    Decode(0xC0, {0x61, 0x26, 0x01, 0x40});
    const auto state = State();
    EXPECT_EQ(state.Indicator(PPdown), true);
    EXPECT_EQ(state.Indicator(Image1), true);
    EXPECT_FALSE(state.Indicator(up).has_value());
    EXPECT_EQ(state.Labels[5], "---");
    EXPECT_EQ(state.Config[0], "---");
    EXPECT_EQ(requests.ConfigLoaded, 0);
}

TEST(BodyTables, ConfigurationWritesSkipWhatIsNotAValueOfTheItem) {
    // Items whose text is not one of their own values, such as --- or the empty string, are
    // skipped; Одновременный becomes 3B 32 55 and Сирена 3B 38 00.
    const ConfigValues values{"Одновременный", "Да", "---", "Нет", "Да", "Нет", "", "Сирена"};
    const std::vector<std::array<std::uint8_t, 3>> expected{
        {0x3B, 0x32, 0x55}, {0x3B, 0x34, 0x00}, {0x3B, 0x35, 0x55}, {0x3B, 0x36, 0x00}, {0x3B, 0x38, 0x00}};
    EXPECT_EQ(ConfigWrites(values), expected);
    // Each text belongs to another item, so nothing is written.
    const ConfigValues swapped{"Ступенчатый", "Звуковой сигнал", "---", "---", "---", "---", "---", "Да"};
    EXPECT_TRUE(ConfigWrites(swapped).empty()) << "values of other items are not written";
    // Звуковой сигнал on the last item writes 3B 38 55, the opposite value to Сирена.
    EXPECT_EQ(ConfigWrites({"", "", "", "", "", "", "", "Звуковой сигнал"}),
              (std::vector<std::array<std::uint8_t, 3>>{{0x3B, 0x38, 0x55}}));
}

TEST(BodyTables, FaultCommandsAndTheirRequests) {
    using Sent = std::vector<std::pair<std::uint8_t, std::array<std::uint8_t, 2>>>;
    // Commands 1 and 2 send 14 00 to 0xA0 and to 0xA1, 3 sends it to both in that order, 4 sends
    // 31 11 to 0xA1, and 5 and 6 send 11 00 to 0xA0 and to 0xA1.
    const std::pair<int, Sent> cases[] = {
        {1, {{0xA0, {0x14, 0x00}}}},
        {2, {{0xA1, {0x14, 0x00}}}},
        {3, {{0xA0, {0x14, 0x00}}, {0xA1, {0x14, 0x00}}}},
        {4, {{0xA1, {0x31, 0x11}}}},
        {5, {{0xA0, {0x11, 0x00}}}},
        {6, {{0xA1, {0x11, 0x00}}}},
    };
    for (const auto& [command, expected] : cases) {
        const auto* entry = BodyFaultCommandOf(command);
        ASSERT_NE(entry, nullptr) << command;
        Sent sent;
        for (const auto& request : entry->Sent())
            sent.emplace_back(request.Target, request.Data);
        EXPECT_EQ(sent, expected) << command;
    }
    // 0 and 7 name no command.
    EXPECT_EQ(BodyFaultCommandOf(0), nullptr);
    EXPECT_EQ(BodyFaultCommandOf(7), nullptr);
}

TEST(BodyFaults, CodeNamesFollowTheLetterAndDigitRule) {
    // The top two bits choose the letter (00 P, 01 C, 10 B, 11 U), the next two the first digit,
    // and the low twelve bits the last three: 0x9257 is 10, 01 and 257, so B1257; 0xFFFF is U, 3
    // and FFF.
    const std::pair<std::uint16_t, const char*> cases[] = {{0x9100, "B1100"}, {0x9257, "B1257"},
                                                           {0x0102, "P0102"}, {0x4ABC, "C0ABC"},
                                                           {0xC123, "U0123"}, {0xFFFF, "U3FFF"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(DiagnosticCodeName(code), name);
}

TEST(BodyFaults, KnownCodesAreSortedAndNamedAsTheirBytes) {
    for (const auto table : {ControllerFaultTexts(), DoorModuleFaultTexts()}) {
        // Both tables must be ordered by code.
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                                   [](const auto& a, const auto& b) { return a.Code < b.Code; }));
        for (const auto& entry : table)
            EXPECT_EQ(BodyFaultRowOf(entry.Code, table).Description, entry.Text);
    }
    // 37 controller entries and 9 door-module entries.
    EXPECT_EQ(ControllerFaultTexts().size(), 37u);
    EXPECT_EQ(DoorModuleFaultTexts().size(), 9u);
    EXPECT_EQ(BodyFaultRowOf(0x9230, ControllerFaultTexts()), (FaultRow{"9230", "Неизвестная ошибка"}))
        << "a door module code is unknown to the body controller";
}

} // namespace
} // namespace velmotra::test
