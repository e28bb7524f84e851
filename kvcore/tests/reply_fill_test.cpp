#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvcore/app/reply_fill.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/vorl_target.h"

namespace {

// A packet of `records` data messages of `length` bytes, each request ended by an empty message.
bool FullAfter(int records, int length, int ends)
{
    std::string text(static_cast<size_t>(length), 'x');
    KvReplyFill fill;
    tagTMSG m;
    for (int i = 0; i < records; ++i) {
        m.nType = 50;
        m.nLength = length;
        m.pText = reinterpret_cast<unsigned char*>(text.data());
        fill.Add(m);
    }
    for (int i = 0; i < ends; ++i) {
        m.nType = 0;
        m.nLength = 0;
        m.pText = nullptr;
        fill.Add(m);
    }
    return fill.IsFull();
}

TEST(KvReplyFill, FullWhenAnotherRecordOfTheLargestKindWouldNotFit)
{
    // 16 bytes of packet header and 20 a message count against the 30,000-byte buffer.
    static_assert(CVorl::kRecvBufferSize == 30000);
    struct Case {
        int records, length, ends;
        bool full;
    } cases[] = {
        { 0, 0, 13, false }, // nothing to send
        { 1, 1, 1, false }, // a lone one-byte record (an empty answer) is no data
        { 60, 375, 13, false }, // 23,976 bytes: room for more
        { 75, 375, 13, true }, // 29,901 + 20 + 375 > 30,000
        { 74, 375, 13, false }, // 29,506 + 395 = 29,901: one more still fits
        { 26, 1102, 1, true }, // security records: 29,208 + 1,122 > 30,000
        { 25, 1102, 1, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullAfter(c.records, c.length, c.ends), c.full) << c.records << " x " << c.length;
}

} // namespace
