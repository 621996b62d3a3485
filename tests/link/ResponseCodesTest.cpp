/*
 * Checks the texts for negative-answer codes: a known code reads as ERROR, its hex value and a
 * name, every other code gets one fixed unknown-error text, and a TErrorECU holder starts empty
 * and keeps the text of its latest Lookup.
 */
#include "link/TErrorECU.h"

#include <gtest/gtest.h>

namespace velmotra {
namespace {

TEST(ResponseCodes, TextsOfKnownAndUnknownCodes) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x10, "ERROR 10: generalReject"},
        {0x11, "ERROR 11: serviceNotSupported"},
        {0x12, "ERROR 12: subFunctionNotSupported-invalidFormat"},
        {0x33, "ERROR 33: securityAccessDenied-securityAccessRequested"},
        {0x78, "ERROR 78: reqCorrectlyRcvd-RspPending"},
        {0x79, "ERROR 79: incorrectByteCountDuringBlockTransfer"},
        {0x80, "ERROR 80: serviceNotSupportedInActiveDiagnosticSession"},
        {0x13, "ERROR: неизвестная ошибка"},
        {0x00, "ERROR: неизвестная ошибка"},
        {0x73, "ERROR: неизвестная ошибка"},
        {0xFF, "ERROR: неизвестная ошибка"},
    };
    // 0x13 and 0x73 lie between known codes yet still get the generic text.
    for (auto [code, text] : cases)
        EXPECT_EQ(ResponseCodeText(code), text) << int(code);
}

TEST(ResponseCodes, HolderKeepsTheLastLookup) {
    TErrorECU holder;
    EXPECT_EQ(holder.Text(), "");
    EXPECT_EQ(holder.Lookup(0x21), "ERROR 21: busy-repeatRequest");
    holder.Lookup(0x31);
    EXPECT_EQ(holder.Text(), "ERROR 31: requestOutOfRange");
}

} // namespace
} // namespace velmotra
