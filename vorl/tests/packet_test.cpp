// Walking received packets: every header and data run is checked against the
// bytes present.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet.h"
#include "test_packets.h"
#include "vorl/codec.h"
#include "vorl/result.h"

namespace {

using vorl::test::buildBCPacket;
using vorl::test::buildPacket;

std::string dataOf(const vorl::PacketView& v, const vorl::MsgCursor& c)
{
    const auto* p = vorl::MessageData(v, c);
    return std::string(reinterpret_cast<const char*>(p), c.hdr.length);
}

TEST(PacketWalk, ThreeMessagesAreUnpaddedAndReadableInAnyOrder)
{
    const auto pkt = buildPacket({ { 1, "0123456789" }, { 2, "" }, { 3, "abcdefg" } });
    ASSERT_EQ(pkt.size(), 93u); // 16 + 3 * 20 + 17
    vorl::PacketView v;
    ASSERT_EQ(vorl::OpenPacket(pkt, v), VORL_OK);
    EXPECT_EQ(v.hdr.count, 3);
    vorl::MsgCursor c;
    const int order[] = { 0, 1, 2, 2, 1, 0, 2 };
    const char* texts[] = { "0123456789", "", "abcdefg" };
    for (int i : order) {
        ASSERT_EQ(vorl::PacketMessage(v, i, c), VORL_OK);
        EXPECT_EQ(c.hdr.type, i + 1);
        EXPECT_EQ(dataOf(v, c), texts[i]);
    }
    EXPECT_EQ(vorl::PacketMessage(v, 3, c), VORL_ERR_BAD_INDEX);
    EXPECT_EQ(vorl::PacketMessage(v, -1, c), VORL_ERR_BAD_INDEX);
}

// A reply walked whole when it arrived is read with steps that trust its
// lengths: every order of reading must give what the checked walk gives.
TEST(PacketWalk, AWalkedPacketIsReadAlikeByTheStepThatTrustsIt)
{
    const auto pkt
        = buildPacket({ { 1, "0123456789" }, { 2, "" }, { 3, "abcdefg" }, { 4, std::string(300, 'x') } });
    vorl::PacketView v;
    ASSERT_EQ(vorl::OpenPacket(pkt, v), VORL_OK);
    vorl::MsgCursor whole;
    ASSERT_EQ(vorl::PacketMessage(v, v.hdr.count - 1, whole), VORL_OK);
    const std::vector<std::vector<int>> orders
        = { { 0, 1, 2, 3 }, { 0, 0, 1, 1, 3 }, { 3, 3, 2, 0 }, { 1, 2, 0, 1, 4, 3, -1, 0 }, { 2, 3, 4, 0 } };
    for (const auto& order : orders) {
        vorl::MsgCursor trusted;
        vorl::MsgCursor checked;
        for (int i : order) {
            SCOPED_TRACE(i);
            const int rc = vorl::CheckedPacketMessage(v, i, trusted);
            ASSERT_EQ(rc, vorl::PacketMessage(v, i, checked));
            if (rc != VORL_OK) {
                EXPECT_EQ(rc, VORL_ERR_BAD_INDEX);
                continue;
            }
            EXPECT_EQ(trusted.index, i);
            EXPECT_EQ(trusted.offset, checked.offset);
            EXPECT_EQ(trusted.hdr.type, i + 1);
            EXPECT_EQ(dataOf(v, trusted), dataOf(v, checked));
        }
    }
}

TEST(PacketWalk, MalformedPacketsAreProtocolErrors)
{
    const auto good = buildPacket({ { 1, "abc" }, { 2, "defg" } });
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int openRc;
        int lastMsgRc;
    };
    const std::vector<uint8_t> shortBuffer(good.begin(), good.end() - 1);
    auto badKind = good;
    badKind[0] = 3;
    auto tinyLength = good;
    tinyLength[14] = 0;
    tinyLength[15] = 15;
    auto countTooHigh = good; // claims 3 messages in a 2-message body
    countTooHigh[13] = 3;
    auto dataPastEnd = good; // second message says 200 bytes
    dataPastEnd[16 + 20 + 3 + 2] = 0;
    dataPastEnd[16 + 20 + 3 + 3] = 200;
    const Case cases[] = {
        { "header only", std::vector<uint8_t>(good.begin(), good.begin() + 15), VORL_ERR_PROTOCOL, 0 },
        { "short buffer", shortBuffer, VORL_ERR_PROTOCOL, 0 },
        { "bad kind", badKind, VORL_ERR_PROTOCOL, 0 },
        { "length below 16", tinyLength, VORL_ERR_PROTOCOL, 0 },
        { "count too high", countTooHigh, VORL_OK, VORL_ERR_PROTOCOL },
        { "data past end", dataPastEnd, VORL_OK, VORL_ERR_PROTOCOL },
    };
    for (const auto& c : cases) {
        vorl::PacketView v;
        ASSERT_EQ(vorl::OpenPacket(c.bytes, v), c.openRc) << c.what;
        if (c.openRc != VORL_OK)
            continue;
        vorl::MsgCursor cur;
        EXPECT_EQ(vorl::PacketMessage(v, v.hdr.count - 1, cur), c.lastMsgRc) << c.what;
        if (c.lastMsgRc == VORL_OK)
            continue;
        // Read in order, one step at a time, the walk meets the same fault and
        // stops on the same message.
        vorl::MsgCursor stepped;
        int rc = VORL_OK;
        for (int i = 0; i < v.hdr.count && rc == VORL_OK; ++i)
            rc = vorl::PacketMessage(v, i, stepped);
        EXPECT_EQ(rc, c.lastMsgRc) << c.what;
        EXPECT_EQ(stepped.index, cur.index) << c.what;
        EXPECT_EQ(stepped.offset, cur.offset) << c.what;
        // The cursor stays on the last good message, and that one reads whole.
        const int at = cur.index;
        ASSERT_GE(at, 0) << c.what;
        ASSERT_EQ(vorl::PacketMessage(v, at, cur), VORL_OK) << c.what;
        EXPECT_EQ(cur.hdr.type, at + 1) << c.what;
        EXPECT_EQ(dataOf(v, cur), at == 0 ? "abc" : "defg") << c.what;
    }
}

// Where a walk over a packet's messages ends: the message it stops on and
// whether it met a fault there. Written apart from the library's walk, one
// message at a time.
struct WalkEnd {
    int rc = VORL_OK;
    int index = -1;
    std::size_t offset = 0;
};

WalkEnd walkOneByOne(const std::vector<uint8_t>& bytes, int count)
{
    const std::size_t end = vorl::wire::getU16(bytes.data() + 14);
    WalkEnd w;
    std::size_t next = VORL_PKTHDR_SIZE;
    for (int i = 0; i < count; ++i) {
        if (next + VORL_MSG_SIZE > end)
            return { VORL_ERR_PROTOCOL, w.index, w.offset };
        const std::size_t length = vorl::wire::getU16(bytes.data() + next + 2);
        if (next + VORL_MSG_SIZE + length > end)
            return { VORL_ERR_PROTOCOL, w.index, w.offset };
        w = { VORL_OK, i, next };
        next += VORL_MSG_SIZE + length;
    }
    return w;
}

// Messages of one length are walked in runs whose steps are confirmed as they
// go: a fault anywhere in or after a run, a message of another length, or a
// packet cut inside a message must end the walk where a walk of one message at
// a time ends, whether it jumps to the last message or reads them in order.
TEST(PacketWalk, RunsOfLikeMessagesEndWhereAWalkOfOneAtATimeEnds)
{
    const std::vector<std::vector<std::size_t>> shapes = {
        { 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 },
        { 7, 7, 7, 7, 7, 3, 7, 7, 7, 7, 7, 7 },
        { 0, 0, 0, 0, 5, 0, 0, 0 },
        { 100, 100, 100, 300, 300, 1, 1, 1 },
    };
    for (const auto& shape : shapes) {
        std::vector<vorl::test::TestMsg> msgs;
        for (std::size_t i = 0; i < shape.size(); ++i)
            msgs.push_back(
                { static_cast<uint16_t>(i + 1), std::string(shape[i], static_cast<char>('a' + i)) });
        const auto good = buildPacket(msgs);
        std::vector<std::pair<std::string, std::vector<uint8_t>>> variants = { { "whole", good } };
        std::size_t at = VORL_PKTHDR_SIZE;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const std::string n = " of message " + std::to_string(i);
            auto longer = good;
            vorl::wire::putU16(longer.data() + at + 2, static_cast<uint16_t>(shape[i] + 1));
            auto huge = good;
            vorl::wire::putU16(huge.data() + at + 2, 0xFFFF);
            auto cutData = good;
            vorl::wire::putU16(cutData.data() + 14, static_cast<uint16_t>(at + VORL_MSG_SIZE + shape[i] - 1));
            auto cutHeader = good;
            vorl::wire::putU16(cutHeader.data() + 14, static_cast<uint16_t>(at + VORL_MSG_SIZE - 1));
            variants.insert(variants.end(),
                { { "length one more" + n, longer }, { "length past any end" + n, huge },
                    { "packet cut in the data" + n, cutData },
                    { "packet cut in the header" + n, cutHeader } });
            at += VORL_MSG_SIZE + shape[i];
        }
        for (const auto& [what, bytes] : variants) {
            SCOPED_TRACE(what + ", " + std::to_string(shape.size()) + " messages");
            vorl::PacketView v;
            ASSERT_EQ(vorl::OpenPacket(bytes, v), VORL_OK);
            const WalkEnd want = walkOneByOne(bytes, v.hdr.count);
            vorl::MsgCursor jumped;
            const int rc = vorl::PacketMessage(v, v.hdr.count - 1, jumped);
            EXPECT_EQ(rc, want.rc);
            EXPECT_EQ(jumped.index, want.index);
            if (want.index >= 0) {
                EXPECT_EQ(jumped.offset, want.offset);
            }
            vorl::MsgCursor stepped;
            int steppedRc = VORL_OK;
            for (int i = 0; i < v.hdr.count && steppedRc == VORL_OK; ++i)
                steppedRc = vorl::PacketMessage(v, i, stepped);
            EXPECT_EQ(steppedRc, want.rc);
            EXPECT_EQ(stepped.index, want.index);
            if (want.index >= 0) {
                EXPECT_EQ(stepped.offset, want.offset);
                EXPECT_EQ(jumped.hdr.type, vorl::wire::getU16(bytes.data() + want.offset));
            }
        }
    }
}

TEST(PacketWalk, BroadcastMessagesStepOverTheirPadding)
{
    const auto pkt = buildBCPacket({ { 10, "x" }, { 11, "yyyyy" }, { 12, "zz" } });
    // 16 + (4+1) pad 3 + (4+5) pad 3 + (4+2)
    ASSERT_EQ(pkt.size(), 16u + 8 + 12 + 6);
    vorl::BCPacketView v;
    ASSERT_EQ(vorl::OpenBCPacket(pkt, v), VORL_OK);
    vorl::BCMsgCursor c;
    const char* texts[] = { "x", "yyyyy", "zz" };
    for (int i : { 2, 0, 1, 2 }) {
        ASSERT_EQ(vorl::BCPacketMessage(v, i, c), VORL_OK);
        EXPECT_EQ(c.offset % 4, 0u);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(vorl::BCMessageData(v, c)), c.hdr.length), texts[i]);
    }
    EXPECT_EQ(vorl::BCPacketMessage(v, 3, c), VORL_ERR_BAD_INDEX);
    auto truncated = pkt;
    truncated[15] = static_cast<uint8_t>(pkt.size() - 1);
    ASSERT_EQ(vorl::OpenBCPacket(truncated, v), VORL_OK);
    c.reset();
    EXPECT_EQ(vorl::BCPacketMessage(v, 2, c), VORL_ERR_PROTOCOL);
}

} // namespace
