// A snapshot record's awkward texts: every text field of the record holds each kind of awkward
// content in turn, and the security keeps it as the zero-terminating field codec reads it, with
// nothing but zeros after it (the dump writes every text field's whole array).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "kvcore/values/field_codecs.h"
#include "logic/security_test_fixture.h"

namespace {

using namespace kv32test;

struct TextField {
    const char* name;
    size_t offset;
    int width;
    std::span<const char> (*held)(const SecurityRec&);
};

#define KV_TEXT_FIELD(member, offset, width)                                                                     \
    TextField                                                                                                    \
    {                                                                                                            \
        #member, offset, width, [](const SecurityRec& r) { return std::span<const char>(r.member); }             \
    }

const TextField kTextFields[] = {
    KV_TEXT_FIELD(szName, 25, 40),
    KV_TEXT_FIELD(szRemarks, 65, 8),
    KV_TEXT_FIELD(szShortName, 73, 20),
    KV_TEXT_FIELD(szSession, 94, 30),
    KV_TEXT_FIELD(szMarket, 124, 4),
    KV_TEXT_FIELD(szSector, 136, 4),
    KV_TEXT_FIELD(szText3, 140, 3),
    KV_TEXT_FIELD(szInstrCode, 368, 12),
    KV_TEXT_FIELD(szE, 380, 1),
    KV_TEXT_FIELD(szD, 381, 1),
    KV_TEXT_FIELD(szText10, 382, 10),
    KV_TEXT_FIELD(szText409, 409, 12),
    KV_TEXT_FIELD(szIsin, 421, 12),
    KV_TEXT_FIELD(szText433, 433, 12),
    KV_TEXT_FIELD(szStrike, 471, 255),
    KV_TEXT_FIELD(szBarrier, 726, 255),
    KV_TEXT_FIELD(szUnderlying, 981, 120),
};

#undef KV_TEXT_FIELD

// The field's bytes: the pattern cut or padded with blanks to its width.
std::string Filled(std::string_view pattern, int width)
{
    std::string field(pattern.substr(0, std::min(pattern.size(), static_cast<size_t>(width))));
    field.resize(static_cast<size_t>(width), ' ');
    return field;
}

class SecurityDecodeTest : public SecurityFixture {};

TEST_F(SecurityDecodeTest, AwkwardTextsAreKeptAsTheFieldCodecReadsThemWithZerosAfter)
{
    using namespace std::string_view_literals;
    const std::string_view patterns[] = {
        ""sv, // all blanks
        "\xC9rt\xE9k \xD5r"sv, // Windows-1250 letters, blanks inside
        "AB  \0CD"sv, // blanks before a zero byte are kept, what follows it is not
        "\0XY"sv, // a zero byte first: empty
        "AB\0"sv,
        "A\t"sv, // only blanks are stripped
        "  lead"sv,
        "x123456789x123456789x123456789x123456789x123456789x123456789x123456789x123456789"
        "x123456789x123456789x123456789x123456789x123456789x123456789x123456789x123456789"
        "x123456789x123456789x123456789x123456789x123456789x123456789x123456789x123456789"
        "x123456789x1234"sv, // the whole width, no blank
    };
    CSecurityTable& table = SecurityTable();
    int row = 0;
    for (const std::string_view pattern : patterns) {
        SecuritySpec spec;
        spec.key = row + 1;
        spec.instrument = "INSTR" + std::to_string(1000000 + row);
        std::string record = SecuritySnapshot(spec);
        for (const TextField& f : kTextFields)
            record.replace(f.offset, static_cast<size_t>(f.width), Filled(pattern, f.width));
        ASSERT_EQ(table.DecodeSnapshot(record), 1);
        ASSERT_EQ(table.GetCount(), row + 1);
        const SecurityRec& rec = *table.GetRec(row);
        for (const TextField& f : kTextFields) {
            const std::string field = Filled(pattern, f.width);
            std::vector<char> codec(static_cast<size_t>(f.width) + 1);
            Vorl2Str0(codec.data(), field.data(), f.width);
            const std::span<const char> held = f.held(rec);
            const std::string kept(held.data(), strnlen(held.data(), held.size()));
            EXPECT_EQ(kept, std::string(codec.data())) << f.name << " of pattern " << row;
            EXPECT_TRUE(std::all_of(held.begin() + static_cast<std::ptrdiff_t>(kept.size()), held.end(),
                [](char c) { return c == '\0'; }))
                << f.name << " of pattern " << row << " has bytes after its text";
        }
        ++row;
    }
}

} // namespace
