/*
 * Puts hand-made answer frames straight into the link's ResponseBuffer and runs the two steering
 * decoders on them: EMURAnswerCheck, fed from 0x30, and EMUR2AnswerCheck, fed from 0x04. The tests
 * check what the decoders leave in a SteeringScreen. Each Emur or Mando call replaces the buffer
 * and then calls Examine. The decoders and the screen keep the chosen layout, identification,
 * flags and fault list between calls, so the order of calls within a test matters. Both decoders
 * are given ',' and the expected texts write decimals with a comma.
 */
#include "steering/SteeringScreen.h"

#include "steering/EMUR2AnswerCheck.h"
#include "steering/EMURAnswerCheck.h"
#include "steering/SteeringFaults.h"
#include "steering/SteeringLayouts.h"

#include "link/Frame.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace velmotra::test {
namespace {

// A live answer 61 01 of size data bytes with the given bytes and zeros elsewhere.
Bytes Live(std::size_t size, const std::map<std::size_t, std::uint8_t>& bytes, std::uint8_t id = 0x01) {
    // size must be at least 2 for the 61 id header. Entries past the end are skipped, and entries
    // at 0 or 1 overwrite the header.
    Bytes data(size, 0);
    data[0] = 0x61;
    data[1] = id;
    for (const auto& [pos, value] : bytes)
        if (pos < data.size()) data[pos] = value;
    return data;
}

// The decoders examining answers put straight into the link's buffer, as the worker leaves them.
class SteeringDecodeTest : public testing::Test {
protected:
    void Put(const Bytes& data, std::uint8_t source) {
        const Bytes frame = AnswerFrame(source, data);
        // Zeroing first keeps bytes of a longer earlier frame from trailing this one; the frame
        // must fit the buffer.
        link.ResponseBuffer.fill(0);
        std::copy(frame.begin(), frame.end(), link.ResponseBuffer.begin());
    }
    void Emur(const Bytes& data, std::uint8_t source = 0x30) {
        Put(data, source);
        emur.Examine();
    }
    void Mando(const Bytes& data, std::uint8_t source = 0x04) {
        Put(data, source);
        mando.Examine();
    }

    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    TErrorECU errors;
    TraceLog log;
    SteeringScreen view;
    EMURAnswerCheck emur{link, view, errors, log, ","};
    EMUR2AnswerCheck mando{link, view, errors, log, ","};
};

struct ValueCase {
    const char* Name;
    std::size_t Size; // 32 selects layout A, 33 layout B
    std::map<std::size_t, std::uint8_t> Bytes;
    std::size_t Value; // 0-based: P1 is 0
    const char* Text;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.Name;
}

class EmurValues : public SteeringDecodeTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(EmurValues, DecodeByTheLayoutOfTheirFormatByte) {
    const auto& c = GetParam();
    Emur(Live(c.Size, c.Bytes));
    // Every layout yields all EmurValueCount values, so the index checked below exists.
    ASSERT_EQ(view.Values().size(), EmurValueCount);
    EXPECT_EQ(view.Value(c.Value), c.Text);
}

// Worked examples: 0C 80 is 3200, shifted right by six is 50. A's 03 20 is 800 as is, while B's 1F
// 45, 8005, divided by ten is 800. 30 39, 12345, keeps only its hundreds as 123,00. A's torque
// word is zero at 08 00. 00 80, 128, times 100 over 256 is 50. B's radiator 28 80 is 40 plus
// 128/256. Sums are the two bytes in hex.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EmurValues,
    testing::Values(ValueCase{"ASpeedIsTheWordShiftedBySix", 32, {{2, 0x0C}, {3, 0x80}}, 0, "50"},
                    ValueCase{"AEngineSpeed", 32, {{4, 0x03}, {5, 0x20}}, 1, "800"},
                    ValueCase{"AVoltage", 32, {{6, 147}}, 2, "14,00"},
                    ValueCase{
                        "AFourthValueDropsTheHundredsRemainder", 32, {{7, 0x30}, {8, 0x39}}, 3, "123,00"},
                    ValueCase{"ATorqueZero", 32, {{9, 0x08}, {10, 0x00}}, 4, "0,0"},
                    ValueCase{"ATorqueNegative", 32, {}, 4, "-8,9"},
                    ValueCase{"APhasePosition", 32, {{13, 0x00}, {14, 0x1F}}, 6, "31"},
                    ValueCase{"ACurrentHundredOver256", 32, {{17, 0x00}, {18, 0x80}}, 8, "50"},
                    ValueCase{"APhaseCCurrent", 32, {{21, 0x01}, {22, 0x00}}, 10, "100"},
                    ValueCase{"ARadiatorAtZero", 32, {{23, 0}}, 11, "67,02"},
                    ValueCase{"ARadiatorAt100", 32, {{23, 100}}, 11, "43,02"},
                    ValueCase{"AFaultCountAt24", 32, {{24, 3}, {25, 9}}, 12, "3"},
                    ValueCase{"ARomSum", 32, {{28, 0xAB}, {29, 0x0C}}, 13, "AB0C"},
                    ValueCase{"AEepromSum", 32, {{30, 0x1F}, {31, 0x07}}, 14, "1F07"},
                    ValueCase{"BSpeedIsAByte", 33, {{2, 61}}, 0, "61"},
                    ValueCase{"BEngineSpeedDivTen", 33, {{3, 0x1F}, {4, 0x45}}, 1, "800"},
                    ValueCase{"BVoltage", 33, {{5, 0x02}, {6, 0x37}}, 2, "14,00"},
                    ValueCase{"BTorque", 33, {{9, 0x80}, {10, 0x00}}, 4, "161,0"},
                    ValueCase{"BPhaseAIsScaledToo", 33, {{11, 0x10}, {12, 0x00}}, 5, "20,1"},
                    ValueCase{"BCurrent", 33, {{17, 0x01}, {18, 0x00}}, 8, "24,47"},
                    ValueCase{"BPhaseBCurrentHasNoValue", 33, {{19, 0x55}}, 9, "---"},
                    ValueCase{"BPhaseCCurrentHasNoValue", 33, {{21, 0x55}}, 10, "---"},
                    ValueCase{"BRadiator", 33, {{23, 0x28}, {24, 0x80}}, 11, "40,5"},
                    ValueCase{"BFaultCountAt25", 33, {{24, 9}, {25, 2}}, 12, "2"},
                    ValueCase{"BRomSum", 33, {{29, 0x12}, {30, 0x34}}, 13, "1234"},
                    ValueCase{"BEepromSum", 33, {{31, 0xFE}, {32, 0x01}}, 14, "FE01"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.Name; });

TEST_F(SteeringDecodeTest, FlagBytesSitOneFurtherInLayoutB) {
    // Layout A reads equipment flags at 26 and mode flags at 27; the 33-byte answer moves both one
    // byte on.
    Emur(Live(32, {{26, 0x3D}, {27, 0x21}}));
    EXPECT_EQ(view.EquipmentFlags(), 0x3D);
    EXPECT_EQ(view.ModeFlags(), 0x21);
    Emur(Live(33, {{27, 0x05}, {28, 0x12}}));
    EXPECT_EQ(view.EquipmentFlags(), 0x05);
    EXPECT_EQ(view.ModeFlags(), 0x12);
}

TEST_F(SteeringDecodeTest, LiveDataWaitForAFormatByteThatChoosesALayout) {
    // A live answer of another length chooses nothing: before any choice it is not decoded.
    Emur(Live(20, {{6, 147}}));
    EXPECT_EQ(view.Refreshes(), 0);
    // No layout is chosen yet, so Layout() holds nothing.
    EXPECT_FALSE(emur.Layout());
    Emur(Live(33, {}));
    EXPECT_EQ(emur.Layout(), EmurLayout::B);
    // Any accepted answer with a layout's format byte chooses it, whatever it carries.
    Bytes other(32, 0);
    other[0] = 0x5A;
    Emur(other);
    EXPECT_EQ(emur.Layout(), EmurLayout::A);
    // Once chosen, the short answer is read by that layout as far as it goes.
    Emur(Live(7, {{6, 147}}));
    // Byte 6 fits in seven bytes, so value 2 decodes. Value 4 needs bytes 9 and 10 and shows ---.
    EXPECT_EQ(view.Value(2), "14,00");
    EXPECT_EQ(view.Value(4), "---") << "nothing is read past the answer";
    EXPECT_EQ(view.Value(13), "---");
}

TEST_F(SteeringDecodeTest, AnswersFromOtherAddressesAreNotDecoded) {
    // EMUR live data is taken from 0x60 as from 0x30, but not from 0x10. The other decoder's is
    // taken from 0x04 but not from 0x30. The two accepted answers give two refreshes.
    Emur(Live(32, {}), 0x10);
    Mando(Live(8, {}, 0xC2), 0x30);
    EXPECT_EQ(view.Refreshes(), 0);
    Emur(Live(32, {}), 0x60);
    Mando(Live(8, {}, 0xC2), 0x04);
    EXPECT_EQ(view.Refreshes(), 2);
}

TEST_F(SteeringDecodeTest, ShortFlagsKeepWhatTheLastAnswerSaid) {
    Emur(Live(32, {{26, 0x3D}, {27, 0x03}}));
    // A 20-byte answer under layout A stops before bytes 26 and 27, so the flags are left as they
    // were.
    Emur(Live(20, {}));
    EXPECT_EQ(view.ModeFlags(), 0x03);
    EXPECT_EQ(view.EquipmentFlags(), 0x3D);
}

TEST_F(SteeringDecodeTest, IdentificationFieldsEndAtTheirFirstZero) {
    Bytes answer{0x5A, 0x80};
    const std::string text = "EMUR 1118 SW 0305"
                             "11180-3450010-02"
                             "KLG0"; // the third field ends early
    answer.insert(answer.end(), text.begin(), text.end());
    answer.push_back(0);
    answer.insert(answer.end(), {'x', 'x', 'x'});
    // The zero after KLG0 ends the third field; the x bytes after it appear in none of the six
    // fields.
    Emur(answer);
    EXPECT_EQ(view.Refreshes(), 0) << "shown with the next display update";
    // This live answer's refresh is what carries the stored identification to the screen.
    Emur(Live(32, {}));
    EXPECT_EQ(view.Identification(),
              (std::vector<std::string>{"EMUR 1118 SW 0305", "11180-3450010-02", "KLG0", "", "", ""}));
}

TEST_F(SteeringDecodeTest, MandoLiveData) {
    Mando(Live(8, {{2, 100}, {3, 128}, {4, 10}, {5, 60}, {6, 45}, {7, 20}}, 0xC2));
    // Read from the expectations: byte 2, 100, shows 11,80. Byte 3 is centred on 128 in steps of
    // 0.2795. Bytes 4 and 7 step by 0.3. Byte 5 is shown as is. Byte 6, 45, times 20 is 900.
    EXPECT_EQ(view.Values(), (std::vector<std::string>{"11,80", "0,0", "3,0", "60", "900", "6,0"}));
    Mando(Live(8, {{3, 0}}, 0xC2));
    EXPECT_EQ(view.Value(1), "-35,8");
    EXPECT_DOUBLE_EQ(view.Number(1).value_or(0), -128 * 0.2795) << "the graph's number is not rounded";
}

TEST_F(SteeringDecodeTest, MandoIdentificationFillsItsLabels) {
    Bytes a80{0x61, 0x80};
    const std::string t80 = "11180-3450010-04KMDS0321SW104.02";
    a80.insert(a80.end(), t80.begin(), t80.end());
    Mando(a80);
    Bytes a90{0x61, 0x90};
    const std::string t90 = "56300-1G100 R1.04";
    a90.insert(a90.end(), t90.begin(), t90.end());
    Mando(a90);
    // The 32 text bytes of record 80 split 17, 7 and 8 across labels 0 to 2, and record 90 fills
    // label 3 whole. Neither record refreshes live data.
    EXPECT_EQ(view.Label(0), "11180-3450010-04K");
    EXPECT_EQ(view.Label(1), "MDS0321");
    EXPECT_EQ(view.Label(2), "SW104.02");
    EXPECT_EQ(view.Label(3), "56300-1G100 R1.04");
    EXPECT_EQ(view.Refreshes(), 0);
}

struct FaultCase {
    const char* Name;
    bool Mando;
    Bytes Answer;
    std::vector<FaultRow> Rows;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.Name;
}

class SteeringFaultLists : public SteeringDecodeTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(SteeringFaultLists, ShowTheirCodes) {
    const auto& c = GetParam();
    if (c.Mando)
        Mando(c.Answer);
    else
        Emur(c.Answer);
    EXPECT_EQ(view.Faults(), c.Rows);
}

// Fault entries are three bytes after the service byte and the count. A known EMUR entry starts 50
// and gives a C code with a description. An unmatched entry shows its first two bytes in hex as an
// unknown fault. Only whole entries inside the answer are read, whatever the count says, and an
// answer with none leaves one empty row.
INSTANTIATE_TEST_SUITE_P(
    Faults, SteeringFaultLists,
    testing::Values(
        FaultCase{"EmurKnownAndUnknown",
                  false,
                  {0x58, 2, 0x50, 0x24, 0x00, 0x12, 0x34, 0x00},
                  {{"C1024", "Датчик момента, отсутствие сигнала"}, {"1234", "Неизвестная ошибка"}}},
        FaultCase{
            "EmurFirstByteMustMatch", false, {0x58, 1, 0x56, 0x24, 0x00}, {{"5624", "Неизвестная ошибка"}}},
        FaultCase{
            "EmurUnknownSecondByte", false, {0x58, 1, 0x50, 0x90, 0x00}, {{"5090", "Неизвестная ошибка"}}},
        FaultCase{"EmurCountPastTheAnswer",
                  false,
                  {0x58, 5, 0x50, 0x80, 0x00, 0x50, 0x11},
                  {{"C1080", "Пробой как минимум одного из верхних силовых транзисторов"}}},
        FaultCase{"EmurNoWholeEntry", false, {0x58, 3, 0x50}, {{"", ""}}},
        FaultCase{"MandoSpeedCode",
                  true,
                  {0x53, 1, 0x56, 0x21, 0x00},
                  {{"C121", "Отказ в цепи сигнала скорости автомобиля"}}},
        FaultCase{"MandoUnknown", true, {0x53, 1, 0x56, 0x44, 0x00}, {{"5644", "Неизвестная ошибка"}}},
        FaultCase{"MandoTorqueSensor",
                  true,
                  {0x53, 2, 0x56, 0x55, 0x00, 0x56, 0x22, 0x01},
                  {{"C1655", "Отказ ДКМ - разница моментов на входе и выходе => 2,5Нм"},
                   {"C1622", "Отказ в цепи сигнала частоты вращения ДВС"}}}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.Name; });

// The second Emur call leaves the earlier two rows in place except the first code, so the first
// row pairs the no-faults text with the old description.
TEST_F(SteeringDecodeTest, AnEmptyFaultListOnlyWritesItsFirstCodeCell) {
    Emur({0x58, 2, 0x50, 0x24, 0x00, 0x50, 0x11, 0x00});
    Emur({0x58, 0});
    ASSERT_EQ(view.Faults().size(), 2u);
    EXPECT_EQ(view.Faults()[0], (FaultRow{"Ошибок нет", "Датчик момента, отсутствие сигнала"}));
    Mando({0x53, 0});
    EXPECT_EQ(view.Faults()[0].Code, "Ошибок нет");
    // The other unit's fault answer is not a fault answer here.
    const auto updates = view.FaultUpdates().size();
    // Fault answers are told apart by service byte: 58 for EMUR and 53 for the other decoder.
    // These two swapped answers therefore add no update.
    Emur({0x53, 0});
    Mando({0x58, 0});
    EXPECT_EQ(view.FaultUpdates().size(), updates);
}

TEST_F(SteeringDecodeTest, LinkAnswers) {
    // 0x7E alone sets CommEstablished; a 7F negative answer shows its code's text in status panel
    // 2.
    link.CommEstablished = 0;
    Emur({0x7E});
    EXPECT_EQ(link.CommEstablished, 1);
    Emur({0x7F, 0x21, 0x12});
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x12));
    // A response-pending frame left ahead of the answer is a negative answer: the answer behind it is not
    // taken.
    const Bytes pending = AnswerFrame(0x04, {0x7F, 0x21, 0x78});
    Bytes frame = pending;
    const Bytes answer = AnswerFrame(0x04, Live(8, {{5, 60}}, 0xC2));
    frame.insert(frame.end(), answer.begin(), answer.end());
    // The pending 78 in the first frame is what gets reported, and the live answer behind it
    // leaves value 3 unchanged.
    link.ResponseBuffer.fill(0);
    std::copy(frame.begin(), frame.end(), link.ResponseBuffer.begin());
    const std::string before = view.Value(3);
    mando.Examine();
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x78));
    EXPECT_NE(before, "60");
    EXPECT_EQ(view.Value(3), before);
}

} // namespace
} // namespace velmotra::test
