/*
 * Pins the byte layout of fw::Archive and checks how its loading side refuses damaged input. Each
 * golden test writes through a default-constructed archive, which stores, and compares bytes()
 * with a hand-built stream. It then reads the same bytes back through loader(), which loads
 * against one registry holding the two test classes, Row and Node. The load tests feed forged
 * streams and check the ArchiveError cause each one raises. The file tests work in a fresh folder
 * under /tmp and remove it at the end.
 */
#include "fw/core/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Cause = fw::ArchiveError::Cause;

// A run of n copies of byte b, such as the sixteen 0xFF bytes of four ids left at -1.
Bytes repeat(std::uint8_t b, std::size_t n)
{
    return Bytes(n, b);
}

// Joins the parts in order, so an expected stream can be written as its pieces: tag, name, body.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A row the way the drag payload carries it: five longs and two numbers with decimals.
struct Row : fw::Serializable {
    // The -1 defaults make an id nobody set serialize as four 0xFF bytes, which the golden row
    // bytes rely on.
    std::int32_t ids[5] = { -1, -1, -1, -1, -1 };
    double qty = 0;
    std::int32_t qtyDec = 0;

    static const fw::ClassInfo& runtimeClass()
    {
        // Schema 0 must match the schema word of any stream read back; the wrong-schema case below
        // gives 1 and expects BadSchema.
        static const fw::ClassInfo info = fw::ClassInfo::of<Row>("CKvRowData", 0);
        return info;
    }
    const fw::ClassInfo& classInfo() const override { return runtimeClass(); }
    // Loading reads the fields in exactly the order storing writes them: five longs, the double,
    // then the long, 32 bytes in all. Changing one branch without the other breaks both the round
    // trip and the golden bytes.
    void serialize(fw::Archive& ar) override
    {
        if (ar.isStoring()) {
            for (auto v : ids)
                ar.writeLong(v);
            ar.writeDouble(qty);
            ar.writeLong(qtyDec);
        } else {
            for (auto& v : ids)
                v = ar.readLong();
            qty = ar.readDouble();
            qtyDec = ar.readLong();
        }
    }
};

// A class whose objects hold another object, to exercise references and nesting.
struct Node : fw::Serializable {
    std::shared_ptr<fw::Serializable> next;
    static const fw::ClassInfo& runtimeClass()
    {
        // Schema 3 appears as the word 03 00 after the new-class tag in the Node streams below.
        static const fw::ClassInfo info = fw::ClassInfo::of<Node>("Node", 3);
        return info;
    }
    const fw::ClassInfo& classInfo() const override { return runtimeClass(); }
    void serialize(fw::Archive& ar) override
    {
        // Storing passes the plain pointer and loading gets a shared_ptr; the repeated-object test
        // checks that two tags for one object give back the same target.
        if (ar.isStoring())
            ar.writeObject(next.get());
        else
            next = ar.readObject();
    }
};

fw::ClassRegistry& registry()
{
    // Built once, on first use. A class missing from it reads as unknown and fails with BadClass,
    // as the "Foo" case shows.
    static fw::ClassRegistry r = [] {
        fw::ClassRegistry reg;
        reg.add(Row::runtimeClass());
        reg.add(Node::runtimeClass());
        return reg;
    }();
    return r;
}

fw::Archive loader(Bytes b)
{
    // Takes the bytes by value and moves them in, giving an archive in loading mode over them.
    return fw::Archive(std::move(b), registry());
}

TEST(ArchiveGolden, CountsUseTheEscapeFromFFFF)
{
    // Counts up to 0xFFFE fit one little-endian word. 0xFFFF is the escape, so that value and
    // anything larger are written as FF FF plus four bytes: 0xFFFF becomes FF FF FF FF 00 00.
    struct Case {
        std::uint32_t count;
        Bytes bytes;
    } cases[] = {
        { 0, { 0x00, 0x00 } },
        { 0x1234, { 0x34, 0x12 } },
        { 0xFFFE, { 0xFE, 0xFF } },
        { 0xFFFF, { 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00 } },
        { 0x12345678, { 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12 } },
    };
    for (const auto& c : cases) {
        fw::Archive ar;
        ar.writeCount(c.count);
        EXPECT_EQ(ar.bytes(), c.bytes) << c.count;
        auto in = loader(c.bytes);
        EXPECT_EQ(in.readCount(0), c.count);
        // Each read must consume exactly what was written.
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(ArchiveGolden, StringPrefixesAreOneThreeOrSevenBytes)
{
    // Lengths up to 254 take one byte. Up to 0xFFFD the prefix is FF plus a word, and from 0xFFFE
    // on it is FF FF FF plus a dword. The word values 0xFFFE and 0xFFFF after the first FF are
    // already taken (0xFFFE is the wide-string marker, refused below), so 0xFFFD is the longest
    // short form.
    struct Case {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        { 0, { 0x00 } },
        { 3, { 0x03 } },
        { 254, { 0xFE } },
        { 255, { 0xFF, 0xFF, 0x00 } },
        { 0xFFFD, { 0xFF, 0xFD, 0xFF } },
        { 0xFFFE, { 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 } },
        { 0x10000, { 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00 } },
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        fw::Archive ar;
        ar.writeString(text);
        EXPECT_EQ(ar.bytes(), cat({ c.prefix, repeat('x', c.length) })) << c.length;
        auto in = loader(ar.bytes());
        EXPECT_EQ(in.readString(), text);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(ArchiveGolden, IntegersAreLittleEndian)
{
    fw::Archive ar;
    ar.writeByte(0xAB);
    ar.writeWord(0x1234);
    ar.writeDWord(0x89ABCDEF);
    ar.writeLong(-2);
    ar.writeDouble(1.5);
    // -2 is FE FF FF FF in two's complement, and 1.5 is the IEEE 754 double 0x3FF8000000000000, so
    // its eight bytes end F8 3F.
    const Bytes want
        = { 0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F };
    EXPECT_EQ(ar.bytes(), want);
    auto in = loader(want);
    EXPECT_EQ(in.readByte(), 0xAB);
    EXPECT_EQ(in.readWord(), 0x1234);
    EXPECT_EQ(in.readDWord(), 0x89ABCDEFu);
    EXPECT_EQ(in.readLong(), -2);
    EXPECT_EQ(in.readDouble(), 1.5);
}

TEST(ArchiveLoad, APeekReadsAheadWithinTheBytesLeftAndMovesNothing)
{
    // Reading the first byte leaves eight bytes at position 1; peek offsets count from the
    // position.
    auto in = loader({ 0x01, 0x4B, 0x57, 0x53, 0x02, 0x02, 0x00, 0x00, 0x00 });
    in.readByte();
    const struct {
        std::size_t offset;
        std::optional<std::uint32_t> seen;
    } peeks[] = {
        { 0, 0x0253574Bu }, { 4, 0x00000002u }, { 5, std::nullopt }, // three bytes left there
        { 8, std::nullopt }, { SIZE_MAX, std::nullopt }, // no wrap-around past the end
    };
    for (const auto& p : peeks)
        EXPECT_EQ(in.peekDWord(p.offset), p.seen) << p.offset;
    EXPECT_EQ(in.position(), 1u);
    EXPECT_EQ(in.readDWord(), 0x0253574Bu) << "a read sees what the peek saw";
    EXPECT_EQ(in.peekDWord(), 2u);
    fw::Archive store;
    store.writeDWord(1);
    EXPECT_THROW(store.peekDWord(), fw::ArchiveError) << "a storing archive has nothing to read";
}

TEST(ArchiveGolden, WordAndDWordArrays)
{
    fw::Archive ar;
    const std::uint16_t words[] = { 1, 0xBEEF };
    const std::uint32_t dwords[] = { 0x00010002 };
    ar.writeWordArray(words);
    ar.writeDWordArray(dwords);
    // Each array is its element count, then the elements little-endian: 02 00, then 01 00 and EF
    // BE; then 01 00, then 0x00010002 as 02 00 01 00.
    const Bytes want = { 0x02, 0x00, 0x01, 0x00, 0xEF, 0xBE, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00 };
    EXPECT_EQ(ar.bytes(), want);
    auto in = loader(want);
    EXPECT_EQ(in.readWordArray(), (std::vector<std::uint16_t> { 1, 0xBEEF }));
    EXPECT_EQ(in.readDWordArray(), (std::vector<std::uint32_t> { 0x00010002 }));
}

// Two rows in an object array: the first introduces the class, the second refers to it.
TEST(ArchiveGolden, ObjectTagsOfTheDragPayload)
{
    Row a, b;
    a.ids[0] = 7;
    b.ids[4] = 0x01020304;
    b.qty = 2.0;
    b.qtyDec = 2;
    fw::Archive ar;
    ar.writeCount(2);
    ar.writeObject(&a);
    ar.writeObject(&b);
    // Row a holds id 7, four ids at -1 (16 bytes of FF), then qty 0.0 and qtyDec 0 as 12 zero
    // bytes.
    const Bytes rowA = cat({ { 7, 0, 0, 0 }, repeat(0xFF, 16), repeat(0, 12) });
    // Row b holds ids 0 to 3 at -1, id 4 as 04 03 02 01, qty 2.0 (whose last byte is 0x40) and
    // qtyDec 2.
    const Bytes rowB
        = cat({ repeat(0xFF, 16), { 4, 3, 2, 1 }, { 0, 0, 0, 0, 0, 0, 0, 0x40 }, { 2, 0, 0, 0 } });
    // The stream is count 2, then FF FF for a new class, schema word 0, name length 10 and the
    // name. The second row opens with 01 80, the tag 0x8001: the high bit marks a class reference,
    // and index 1 is the class introduced first.
    const Bytes want = cat({ { 0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00 },
        { 'C', 'K', 'v', 'R', 'o', 'w', 'D', 'a', 't', 'a' }, rowA, { 0x01, 0x80 }, rowB });
    EXPECT_EQ(ar.bytes(), want);

    auto in = loader(want);
    ASSERT_EQ(in.readCount(2), 2u);
    auto ra = in.readObjectAs<Row>();
    auto rb = in.readObjectAs<Row>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->ids[0], 7);
    EXPECT_EQ(rb->ids[4], 0x01020304);
    EXPECT_EQ(rb->qty, 2.0);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ArchiveGolden, NullAndRepeatedObjects)
{
    auto shared = std::make_shared<Node>();
    Node head;
    head.next = shared;
    fw::Archive ar;
    ar.writeObject(nullptr);
    ar.writeObject(&head); // new class (index 1), head (2), then shared: class ref, object (3), null
    ar.writeObject(shared.get()); // a reference to object 3
    // Classes and objects share one index sequence, in order of first appearance: Node's class is
    // 1, head is 2 and the shared node is 3. So null is 00 00, and the last write is the plain tag
    // 03 00.
    const Bytes want = cat({ { 0x00, 0x00 }, { 0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e' },
        { 0x01, 0x80 }, { 0x00, 0x00 }, { 0x03, 0x00 } });
    EXPECT_EQ(ar.bytes(), want);

    auto in = loader(want);
    EXPECT_EQ(in.readObject(), nullptr);
    auto h = in.readObjectAs<Node>();
    auto again = in.readObject();
    ASSERT_TRUE(h && h->next);
    // The reference reads back as the very object already built for head's next, not as a second
    // copy.
    EXPECT_EQ(h->next, again);
}

TEST(ArchiveLoad, MalformedStreamsThrowWithTheirCause)
{
    enum class Read { Count, String, Object };
    // Short data must surface as EndOfFile, and forged structure as BadClass, BadSchema or
    // BadIndex. A length of 0xFFFFFFFF with one byte present must end in EndOfFile, with no
    // attempt to hold 4 GiB. A name length of 0x40 is refused as BadClass, while a length of 10
    // with only two bytes present is EndOfFile.
    struct Case {
        const char* what;
        Read read;
        Bytes bytes;
        Cause cause;
    } cases[] = {
        { "empty", Read::Count, {}, Cause::EndOfFile },
        { "half a word", Read::Count, { 0x01 }, Cause::EndOfFile },
        { "escaped count cut short", Read::Count, { 0xFF, 0xFF, 0x01 }, Cause::EndOfFile },
        { "string longer than the data", Read::String, { 0x05, 'a', 'b' }, Cause::EndOfFile },
        { "3-byte prefix cut short", Read::String, { 0xFF, 0x10 }, Cause::EndOfFile },
        { "7-byte prefix claims 4 GiB", Read::String, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a' },
            Cause::EndOfFile },
        { "wide-string marker", Read::String, { 0xFF, 0xFE, 0xFF, 0x00 }, Cause::Generic },
        { "unknown class", Read::Object, { 0xFF, 0xFF, 0, 0, 3, 0, 'F', 'o', 'o' }, Cause::BadClass },
        { "class name overlong", Read::Object, { 0xFF, 0xFF, 0, 0, 0x40, 0 }, Cause::BadClass },
        { "class name cut short", Read::Object, { 0xFF, 0xFF, 0, 0, 10, 0, 'C', 'K' }, Cause::EndOfFile },
        { "wrong schema", Read::Object,
            { 0xFF, 0xFF, 1, 0, 10, 0, 'C', 'K', 'v', 'R', 'o', 'w', 'D', 'a', 't', 'a' }, Cause::BadSchema },
        { "class reference before any class", Read::Object, { 0x01, 0x80 }, Cause::BadIndex },
        { "object reference to nothing", Read::Object, { 0x05, 0x00 }, Cause::BadIndex },
        { "big tag to nothing", Read::Object, { 0xFF, 0x7F, 0x09, 0, 0, 0x80 }, Cause::BadIndex },
        { "object body cut short", Read::Object,
            { 0xFF, 0xFF, 0, 0, 10, 0, 'C', 'K', 'v', 'R', 'o', 'w', 'D', 'a', 't', 'a', 1, 2 },
            Cause::EndOfFile },
    };
    // A case that throws nothing is recorded as a failure. An exception other than ArchiveError is
    // not caught here and fails the whole test.
    for (const auto& c : cases) {
        auto in = loader(c.bytes);
        try {
            switch (c.read) {
            case Read::Count:
                in.readCount(1);
                break;
            case Read::String:
                in.readString();
                break;
            case Read::Object:
                in.readObject();
                break;
            }
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const fw::ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.what << ": " << e.what();
        }
    }
}

TEST(ArchiveLoad, ForgedCountsAreRefusedBeforeAllocation)
{
    // 0xFFFFFFFF words claimed, two bytes present.
    auto in = loader({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00 });
    // FF FF escapes to the count 0xFFFFFFFF, which two remaining bytes cannot hold, so the archive
    // must refuse with BadIndex rather than size a buffer from that count.
    try {
        in.readWordArray();
        FAIL() << "no exception";
    } catch (const fw::ArchiveError& e) {
        EXPECT_EQ(e.cause(), Cause::BadIndex);
    }
    // Two dwords need eight bytes, but only seven follow the count.
    auto exact = loader({ 0x02, 0x00, 1, 0, 2, 0, 3, 0, 4 });
    EXPECT_THROW(exact.readDWordArray(), fw::ArchiveError);
}

TEST(ArchiveLoad, ReferencesOfTheWrongKindAreRefused)
{
    // Index 1 is the class, index 2 the object: an object reference to 1 and a class
    // reference to 2 are both nonsense.
    const Bytes head = { 0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x00, 0x00 };
    for (Bytes tail : { Bytes { 0x01, 0x00 }, Bytes { 0x02, 0x80 } }) {
        auto in = loader(cat({ head, tail }));
        // The head must load; only the second read, the wrong-kind reference, may throw.
        ASSERT_TRUE(in.readObject());
        try {
            in.readObject();
            ADD_FAILURE() << "no exception";
        } catch (const fw::ArchiveError& e) {
            EXPECT_EQ(e.cause(), Cause::BadIndex);
        }
    }
}

TEST(ArchiveLoad, AReferenceBackToAnObjectBeingReadIsRefused)
{
    // Node (object 2) whose next is object 2 itself: an ownership cycle.
    auto in = loader({ 0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x02, 0x00 });
    try {
        in.readObject();
        FAIL() << "no exception";
    } catch (const fw::ArchiveError& e) {
        EXPECT_EQ(e.cause(), Cause::BadIndex);
    }
}

TEST(ArchiveLoad, DeepNestingIsRefused)
{
    // Each of the 200 class references starts another Node nested in the one before, and a null
    // ends the chain after 201 levels. The test requires only that the load throws; it fixes
    // neither the cause nor the depth limit.
    Bytes b = { 0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e' };
    for (int i = 0; i < 200; ++i)
        b.insert(b.end(), { 0x01, 0x80 });
    b.insert(b.end(), { 0x00, 0x00 });
    auto in = loader(b);
    EXPECT_THROW(in.readObject(), fw::ArchiveError);
}

TEST(ArchiveLoad, TypedReadRefusesAnotherClass)
{
    // The Node stream is well formed, so the refusal can come only from the typed read's class
    // check.
    Node n;
    fw::Archive ar;
    ar.writeObject(&n);
    auto in = loader(ar.bytes());
    try {
        in.readObjectAs<Row>();
        FAIL() << "no exception";
    } catch (const fw::ArchiveError& e) {
        EXPECT_EQ(e.cause(), Cause::BadClass);
    }
}

TEST(ArchiveModes, WrongDirectionThrows)
{
    fw::Archive store;
    // A default-constructed archive stores and one built over bytes loads; each throws when used
    // in the other direction.
    EXPECT_THROW(store.readWord(), fw::ArchiveError);
    auto load = loader({ 1, 2 });
    EXPECT_THROW(load.writeWord(1), fw::ArchiveError);
}

TEST(ArchiveFile, SaveAndLoadRoundTrip)
{
    // mkdtemp fills in the XXXXXX in place, so tmpl then holds the folder's name.
    char tmpl[] = "/tmp/fwarchiveXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    fw::Archive ar;
    ar.writeString("ANNA");
    ASSERT_TRUE(ar.saveFile(dir / "ANNA.kvs"));
    auto in = fw::Archive::loadFile(dir / "ANNA.kvs", registry());
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->readString(), "ANNA");
    EXPECT_FALSE(fw::Archive::loadFile(dir / "missing.kvs").has_value());
    EXPECT_FALSE(fw::Archive::loadFile(dir).has_value()); // a folder is no document
    // A missing parent folder is not created; the save returns false.
    EXPECT_FALSE(ar.saveFile(dir / "no" / "such" / "folder.kvs"));
    std::filesystem::remove_all(dir);
}

TEST(ArchiveFile, PiecesAreWrittenInOrderOverTheOldFileAndAFailureLeavesNothing)
{
    char tmpl[] = "/tmp/fwarchiveXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    const std::vector<std::uint8_t> head { 'h', 'e' }, empty, body { 'a', 'b', 'c' };
    // The empty middle piece must add nothing; the pieces land back to back.
    const std::span<const std::uint8_t> pieces[] = { head, empty, body };
    fw::Archive old;
    old.writeString("an older and longer file");
    ASSERT_TRUE(old.saveFile(dir / "dump.te"));
    // The new content is shorter than the old file, so reading back exactly "heabc" shows the old
    // bytes were cut off, not partly overwritten.
    ASSERT_TRUE(fw::saveFilePieces(dir / "dump.te", pieces));
    std::ifstream in(dir / "dump.te", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "heabc");
    EXPECT_FALSE(fw::saveFilePieces(dir / "no" / "such" / "dump.te", pieces));
    // After the failed save the folder still holds only dump.te.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file left";
    std::filesystem::remove_all(dir);
}

} // namespace
