/*
 * Checks that CLetterFilter accepts letters according to its m_nState, and that IsStarMarked and
 * AcceptAll behave as expected on a record and on null.
 */
#include <gtest/gtest.h>

#include "kv32/logic/filters/letter_filter.h"

namespace {

TEST(LetterFilter, StatesAcceptTheirLetters)
{
    struct Case {
        int state;
        const char* accepted;
    };
    // State 0 accepts every probe letter, states 1 and 2 accept only one case pair each, and
    // states 3 and -1 accept none.
    const Case cases[] = { { 0, "SsPpNx " }, { 1, "Ss" }, { 2, "Pp" }, { 3, "" }, { -1, "" } };
    for (const Case& c : cases) {
        CLetterFilter filter;
        // The state is set directly on a fresh filter, so no state carries over from the previous
        // case.
        filter.m_nState = c.state;
        for (char letter : std::string("SsPpNx ")) {
            const bool expected = std::string(c.accepted).find(letter) != std::string::npos;
            EXPECT_EQ(filter.Matches(letter), expected)
                << "state " << c.state << " letter '" << letter << "'";
        }
    }
    // Q is outside every state's list, so this shows that a new filter does not start in state 3
    // or -1.
    EXPECT_TRUE(CLetterFilter().Matches('Q')) << "a new filter accepts every letter";
}

TEST(LetterFilter, StarMarkAndAcceptAll)
{
    // Only the tenth character (index 9) counts. A star at index 0 does not mark the record, and a
    // nine-character record has no tenth character to test.
    EXPECT_TRUE(IsStarMarked("123456789*rest"));
    EXPECT_FALSE(IsStarMarked("*23456789 rest"));
    EXPECT_FALSE(IsStarMarked("123456789")) << "a record without a tenth character";
    EXPECT_EQ(AcceptAll(nullptr), 1);
}

} // namespace
