/*
 * Exercises CTArray's block-allocated records, the permanent targets built on CArrayPerm, and the
 * global request queue that points back at those targets. RecordingPerm captures each text its
 * Decode receives, so StoreDataItem's path into the reader can be checked. All permanent targets
 * share the static apPermTargets list, so the tests count positions from its size on entry. The
 * global aInfoReq queue is emptied before and after the test that fills it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "fw/core/archive.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/router/tarray.h"
#include "kvcore/router/vorl_target.h"

namespace {

// n of 0 gives true. Tells a freshly handed-out record from one that has been written to.
bool AllZero(const void* p, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (b[i] != 0)
            return false;
    }
    return true;
}

// As the next test shows, the arguments are the record size and the records per block; a zero in
// either, or a negative size, throws.
TEST(CTArrayTest, NewArrayIsEmpty)
{
    CTArray a(16, 100);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_THROW(CTArray(16, 0), std::invalid_argument);
    EXPECT_THROW(CTArray(0, 10), std::invalid_argument);
    EXPECT_THROW(a.SetSize(-1), std::invalid_argument);
}

TEST(CTArrayTest, RecordsAreZeroFilledAndStayInPlace)
{
    CTArray a(24, 100);
    a.SetSize(250);
    ASSERT_EQ(a.GetSize(), 250);
    void** rec = a.GetData();
    // Each record is checked for zeros, then stamped with its index plus one (record 9 holds bytes
    // of 10), so later checks can tell which record survived.
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(AllZero(rec[i], 24)) << i;
        std::memset(rec[i], i + 1, 24);
    }
    // Records of one block are contiguous; blocks hold 100 records.
    EXPECT_EQ(static_cast<char*>(rec[99]) - static_cast<char*>(rec[0]), 99 * 24);
    // Addresses of the first ten records, kept to show that shrinking and growing leave them where
    // they were.
    std::vector<void*> first10(rec, rec + 10);

    // Shrinking keeps records 0..9 with their stamps; byte 23 is the last byte of each 24-byte
    // record.
    a.SetSize(10);
    EXPECT_EQ(a.GetSize(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.GetData()[i], first10[static_cast<size_t>(i)]);
        EXPECT_EQ(static_cast<unsigned char*>(a.GetData()[i])[23], i + 1);
    }
    a.SetSize(20); // records 10..19 come back fresh
    for (int i = 10; i < 20; ++i)
        EXPECT_TRUE(AllZero(a.GetData()[i], 24)) << i;
    a.SetSize(600); // beyond the allocated length: the table grows, old records stay
    EXPECT_EQ(a.GetData()[0], first10[0]);
    EXPECT_EQ(a.GetSize(), 600);
    // RemoveAll drops the pointer table, so the next SetSize starts over with a fresh zeroed
    // record.
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    a.SetSize(1);
    EXPECT_TRUE(AllZero(a.GetData()[0], 24));
}

// A permanent target that records what happens to it.
class RecordingPerm : public CArrayPerm {
public:
    explicit RecordingPerm(uint16_t id)
        : CArrayPerm(8, 4)
    {
        m_wID = id;
        // Starting at 5 makes Free's reset to 0 visible.
        m_nState = 5;
    }
    int Decode(CRecordReader& reader) override
    {
        // Takes the whole remaining text unstripped, so the test sees the message text exactly; 1
        // is what StoreDataItem is expected to report.
        decoded.push_back(reader.TextNoStrip(static_cast<int>(reader.Remaining())));
        return 1;
    }
    int State() const { return m_nState; }
    std::vector<std::string> decoded;
};

TEST(Targets, PermanentTargetsRegisterInConstructionOrder)
{
    // Other targets may already be registered, so positions are counted from here.
    const size_t before = CVorlPermTarget::apPermTargets.size();
    auto a = std::make_unique<RecordingPerm>(1);
    auto b = std::make_unique<RecordingPerm>(2);
    auto c = std::make_unique<RecordingPerm>(3);
    auto& list = CVorlPermTarget::apPermTargets;
    ASSERT_EQ(list.size(), before + 3);
    // Destroying the middle target removes it and closes the gap, leaving a then c in construction
    // order.
    b.reset();
    ASSERT_EQ(list.size(), before + 2);
    EXPECT_EQ(list[before], a.get());
    EXPECT_EQ(list[before + 1], c.get());
    EXPECT_EQ(a->GetID(), 1);
}

TEST(Targets, StoreDataItemDecodesTheTextAndReturnsOne)
{
    RecordingPerm t(7);
    unsigned char text[] = "HELLO";
    tagTMSG msg;
    msg.nType = 12;
    // A length of 5 leaves out the array's terminating zero, so the reader gets just the five
    // letters.
    msg.nLength = 5;
    msg.pText = text;
    EXPECT_EQ(t.StoreDataItem(&msg), 1);
    ASSERT_EQ(t.decoded.size(), 1u);
    EXPECT_EQ(t.decoded[0], "HELLO");
    // A null message gives 0 and decodes nothing.
    EXPECT_EQ(t.StoreDataItem(nullptr), 0);
    EXPECT_EQ(t.UpdateReq(), 0); // the base makes no request
}

TEST(Targets, FreeEmptiesTheTableAndResetsItsState)
{
    RecordingPerm t(7);
    t.SetSize(9);
    t.Free();
    EXPECT_EQ(t.GetSize(), 0);
    EXPECT_EQ(t.State(), 0);
    // Load and Save, taken from the base, both report 1.
    EXPECT_EQ(t.Load(), 1);
    EXPECT_EQ(t.Save(), 1);
}

TEST(Targets, QueuedRequestsFindOnlyLiveTargets)
{
    // Empties the global queue first, so indexes 0 and 1 belong to this test's two requests.
    aInfoReq.RemoveAll();
    auto t = std::make_unique<RecordingPerm>(42);
    RecordingPerm other(43);
    // Each call appends one permanent request with the target's id and a token; the two tokens
    // differ.
    t->OnPostUpdateReq();
    other.OnPostUpdateReq();
    ASSERT_EQ(aInfoReq.GetSize(), 2);
    EXPECT_EQ(IsInfoReqQueueEmpty(), 0);
    EXPECT_EQ(aInfoReq.GetAt(0).nKind, INFOREQ_PERMANENT);
    EXPECT_EQ(aInfoReq.GetAt(0).nID, 42);
    EXPECT_EQ(aInfoReq.GetAt(0).GetTarget(), t.get());
    EXPECT_NE(aInfoReq.GetAt(0).nTarget, aInfoReq.GetAt(1).nTarget);
    aInfoReq.ClearTarget(&other);
    EXPECT_EQ(aInfoReq.GetAt(1).GetTarget(), nullptr);
    t.reset(); // a destroyed target's token leads nowhere
    EXPECT_EQ(aInfoReq.GetAt(0).GetTarget(), nullptr);
    // Emptied again so later tests find no leftover requests.
    aInfoReq.RemoveAll();
    EXPECT_EQ(IsInfoReqQueueEmpty(), 1);
}

TEST(Targets, TheRequestQueueStoresTwelveBytesARequest)
{
    RecordingPerm live(42);
    CInfoReqArray queue;
    queue.Add(INFOREQ_PERMANENT, 42, &live);
    queue.Add(INFOREQ_DOCUMENT, 8, nullptr);
    fw::Archive out;
    queue.Serialize(out);
    const std::vector<std::uint8_t> bytes = out.bytes();
    // A two-byte count plus twelve bytes per request: 2 + 2 * 12 = 26.
    ASSERT_EQ(bytes.size(), 2u + 2 * 12);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10)),
        (std::vector<std::uint8_t> { 2, 0, 1, 0, 0, 0, 42, 0, 0, 0 }));

    CInfoReqArray back;
    fw::Archive in(bytes);
    // Reading back turns the live target's token into &live again; the request without a target
    // stays null.
    back.Serialize(in);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetAt(0).nID, 42);
    EXPECT_EQ(back.GetAt(0).GetTarget(), &live);
    EXPECT_EQ(back.GetAt(1).nKind, INFOREQ_DOCUMENT);
    EXPECT_EQ(back.GetAt(1).GetTarget(), nullptr);

    // A queue cut short throws and leaves the queue as it was.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 5);
    // 26 - 5 = 21 bytes hold the count and the first request (14 bytes) but only 7 of the second's
    // 12.
    fw::Archive damaged(cut);
    EXPECT_THROW(back.Serialize(damaged), fw::ArchiveError);
    // The failed read leaves back holding the two requests it had before.
    EXPECT_EQ(back.GetSize(), 2);
}

} // namespace
