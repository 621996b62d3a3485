#pragma once

#include "engine/EngineScreen.h"

#include "engine/ECUAnswerCheck.h"
#include "engine/EngineRequests.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace velmotra::test {

// The engine decoder examining answers put straight into the link's buffer, as the worker leaves them.
class DecoderFixture : public testing::Test {
protected:
    // lost: bytes at the frame's end that never came.
    void Decode(int unitType, int page, const Bytes& data, std::uint8_t source = 0x10, std::size_t lost = 0) {
        requests.Page = page;
        const Bytes frame = AnswerFrame(source, data);
        link.ResponseBuffer.fill(0);
        std::copy(frame.begin(), frame.end() - static_cast<long>(lost), link.ResponseBuffer.begin());
        link.ResponseLength = frame.size() - lost;
        ECUAnswerCheck decoder(link, view, requests, errors, log, unitType, ".");
        decoder.Examine();
    }

    // A live record 61 <id> of size data bytes whose positions hold the given bytes and zeros elsewhere.
    static Bytes Record(std::uint8_t id, std::size_t size, const std::map<std::size_t, std::uint8_t>& bytes) {
        Bytes data(std::max<std::size_t>(size, 2), 0);
        data[0] = 0x61;
        data[1] = id;
        for (const auto& [pos, value] : bytes)
            if (pos < data.size()) data[pos] = value;
        return data;
    }

    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    EngineRequests requests;
    TErrorECU errors;
    TraceLog log;
    EngineScreen view;
};

} // namespace velmotra::test
