/*
 * Maps a one-byte negative-response code to its display text through a 256-entry table built once
 * on first use: every slot starts with a default text, then each of the 28 listed codes overwrites
 * its own slot. TErrorECU keeps the last looked-up text under a mutex, so that Text can read it
 * from any thread.
 */
#include "TErrorECU.h"

#include <array>

namespace velmotra {

namespace {

struct CodeText {
    std::uint8_t Code;
    const char* Text;
};

// A code not listed here, such as 0x00 or 0x13, keeps the table's default text.
constexpr std::array<CodeText, 28> Codes{{
    {0x10, "ERROR 10: generalReject"},
    {0x11, "ERROR 11: serviceNotSupported"},
    {0x12, "ERROR 12: subFunctionNotSupported-invalidFormat"},
    {0x21, "ERROR 21: busy-repeatRequest"},
    {0x22, "ERROR 22: conditionsNotCorrectOrRequestSequenceError"},
    {0x23, "ERROR 23: routineNotCompleteOrServiceInProgress"},
    {0x31, "ERROR 31: requestOutOfRange"},
    {0x33, "ERROR 33: securityAccessDenied-securityAccessRequested"},
    {0x35, "ERROR 35: invalidKey"},
    {0x36, "ERROR 36: exceedNumberOfAttempts"},
    {0x37, "ERROR 37: requiredTimeDelayNotExpired"},
    {0x40, "ERROR 40: downloadNotAccepted"},
    {0x41, "ERROR 41: improperDownloadType"},
    {0x42, "ERROR 42: canNotDownloadToSpecifiedAddress"},
    {0x43, "ERROR 43: canNotDownloadNumberOfBytesRequested"},
    {0x50, "ERROR 50: uploadNotAccepted"},
    {0x51, "ERROR 51: improperUploadType"},
    {0x52, "ERROR 52: canNotUploadFromSpecifiedAddress"},
    {0x53, "ERROR 53: canNotUploadNumberOfBytesRequested"},
    {0x71, "ERROR 71: transferSuspended"},
    {0x72, "ERROR 72: transferAborted"},
    {0x74, "ERROR 74: illegalAddressInBlockTransfer"},
    {0x75, "ERROR 75: illegalByteCountInBlockTransfer"},
    {0x76, "ERROR 76: illegalBlockTransferType"},
    {0x77, "ERROR 77: blockTransferDataChecksumError"},
    {0x78, "ERROR 78: reqCorrectlyRcvd-RspPending"},
    {0x79, "ERROR 79: incorrectByteCountDuringBlockTransfer"},
    {0x80, "ERROR 80: serviceNotSupportedInActiveDiagnosticSession"},
}};

// The function-local static is initialized once, on the first call, and that initialization is
// thread-safe under C++ rules; all 256 byte values then index a filled entry.
const std::array<std::string, 256>& TextTable() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> texts;
        texts.fill("ERROR: неизвестная ошибка");
        for (const auto& entry : Codes)
            texts[entry.Code] = entry.Text;
        return texts;
    }();
    return table;
}

} // namespace

// Never out of range: any uint8_t is a valid index, and the returned reference lives as long as
// the static table.
const std::string& ResponseCodeText(std::uint8_t code) {
    return TextTable()[code];
}

// Returns a copy made while the lock is held, so a later Lookup on another thread cannot change
// the caller's string.
std::string TErrorECU::Lookup(std::uint8_t code) {
    std::lock_guard lock(mutex_);
    text_ = ResponseCodeText(code);
    return text_;
}

std::string TErrorECU::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

} // namespace velmotra
