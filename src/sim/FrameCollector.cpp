/*
 * Assembles request bytes into frames. A pause longer than the gap discards a partial frame,
 * FrameSize says when the frame is whole, and the last byte is checked against Checksum over the
 * rest.
 */
#include "FrameCollector.h"

#include "link/Frame.h"

namespace velmotra {

std::optional<FrameCollector::Frame> FrameCollector::Feed(std::uint8_t byte, Clock::time_point at) {
    if (!bytes_.empty() && at - last_ > gap_) bytes_.clear();
    last_ = at;
    bytes_.push_back(byte);
    const auto size = FrameSize(bytes_);
    if (!size || bytes_.size() < *size) return std::nullopt;
    Frame frame{std::move(bytes_), false};
    bytes_.clear();
    const auto body = std::span(frame.Bytes).first(frame.Bytes.size() - 1);
    frame.ChecksumOk = Checksum(body) == frame.Bytes.back();
    return frame;
}

} // namespace velmotra
