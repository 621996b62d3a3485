#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmotra {

inline constexpr std::uint8_t TesterAddress = 0xF1;
inline constexpr std::size_t LinkBufferSize = 500;
inline constexpr std::size_t RequestDataSize = 28;
inline constexpr std::size_t PendingFrameSize = 7;

inline constexpr std::uint8_t SidStartCommunication = 0x81;
inline constexpr std::uint8_t SidStopCommunication = 0x82;
inline constexpr std::uint8_t SidNegative = 0x7F;
inline constexpr std::uint8_t CodeResponsePending = 0x78;

// Sum of the bytes modulo 256.
std::uint8_t Checksum(std::span<const std::uint8_t> bytes);

// Writes [0x80 + n][target][0xF1][data][sum][0] into frame, which must hold data.size() + 5 bytes;
// data holds 1 to 28 bytes. Returns the number of bytes to send (n + 4).
int BuildFrame(std::span<std::uint8_t> frame, std::uint8_t target, std::span<const std::uint8_t> data);

// The data length of the answer at the front of buffer: the low six bits of the format byte, or the
// separate length byte after a format byte of exactly 0x80.
std::size_t AnswerDataLength(std::span<const std::uint8_t> buffer);

// The size of the whole frame (header, data, checksum) that starts at head[0], once enough of its header is
// there to tell: one byte, or four when the format byte is 0x80 and a length byte follows.
std::optional<std::size_t> FrameSize(std::span<const std::uint8_t> head);

// Whether the frame at the front of the bytes that came is whole: a frame cut short by the line is not an
// answer, however much of its header arrived.
bool FrameComplete(std::span<const std::uint8_t> received);

// Whether the buffer holds a positive answer to the tester: past any response-pending frames, a frame
// addressed to 0xF1 whose service id is neither a refusal nor missing.
bool IsPositiveAnswer(std::span<const std::uint8_t> buffer);

// A negative answer with code 0x78: the unit got the request and answers later.
bool IsPendingFrame(std::span<const std::uint8_t> buffer);

// Drops response-pending frames from the front, seven bytes at a time, filling the tail with zeros.
// Returns how many were dropped.
int RemovePendingFrames(std::span<std::uint8_t> buffer);

} // namespace velmotra
