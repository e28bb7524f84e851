/*
 * Keeps the set of host-table indices a list window shows as a bitmap of 64-bit words. The words
 * are grouped into blocks, and each block's count of set bits (m_blockRows) and running start
 * (m_blockStart) turn a host index into a window row (Rank, RowOf) and a row back into a host
 * index (At). Set, Reset, Cover and Truncate change bits and only lower m_staleFrom, the first
 * block whose start is out of date, so Recount must run before Rank, At or LastIndex read the
 * starts or m_count. At remembers the last row it read, so walking rows in order costs one bit
 * step each. FlagMoves turns the queued edits into a row hint; ApplyEdits then applies them.
 */
#include "kv32/logic/lists/list_rows.h"

#include <bit>

namespace {

// The position of the n-th set bit of a word that has more than n.
unsigned NthBit(std::uint64_t word, std::uint32_t n)
{
    for (; n > 0; --n)
        word &= word - 1;
    return static_cast<unsigned>(std::countr_zero(word));
}

} // namespace

void CListRows::Clear()
{
    m_words.clear();
    m_blockRows.clear();
    m_blockStart.clear();
    m_staleFrom = 0;
    m_count = 0;
    m_lastRow = -1;
}

void CListRows::Set(std::uint32_t index)
{
    const std::size_t word = index / kWordBits;
    // Growing first makes sure the block's counters exist before the increment below.
    if (word >= m_words.size())
        Cover(static_cast<std::size_t>(index) + 1);
    const std::uint64_t bit = std::uint64_t { 1 } << (index % kWordBits);
    // An index that is already set returns here, so each block's count always matches its bits.
    if ((m_words[word] & bit) != 0)
        return;
    m_words[word] |= bit;
    const std::size_t block = word / kBlockWords;
    ++m_blockRows[block];
    // Only the starts of later blocks change; those starts and m_count wait for Recount.
    m_staleFrom = std::min(m_staleFrom, block + 1);
    // The row cached by At may no longer map to the same index, so the cache is dropped.
    m_lastRow = -1;
}

void CListRows::Reset(std::uint32_t index)
{
    const std::size_t word = index / kWordBits;
    const std::uint64_t bit = std::uint64_t { 1 } << (index % kWordBits);
    // An index beyond the words, or one that is not set, changes nothing.
    if (word >= m_words.size() || (m_words[word] & bit) == 0)
        return;
    m_words[word] &= ~bit;
    const std::size_t block = word / kBlockWords;
    --m_blockRows[block];
    m_staleFrom = std::min(m_staleFrom, block + 1);
    m_lastRow = -1;
}

void CListRows::Cover(std::size_t records)
{
    // Rounds up, so kWordBits + 1 records need two words; Cover only ever grows the bitmap.
    const std::size_t words = (records + kWordBits - 1) / kWordBits;
    if (words <= m_words.size())
        return;
    m_words.resize(words, 0);
    const std::size_t blocks = (words + kBlockWords - 1) / kBlockWords;
    if (blocks > m_blockRows.size()) {
        // The next Recount computes the new blocks' starts, beginning from the old last block.
        m_staleFrom = std::min(m_staleFrom, m_blockRows.size());
        m_blockRows.resize(blocks, 0);
        m_blockStart.resize(blocks, 0);
    }
}

void CListRows::Truncate(std::size_t records)
{
    const std::size_t words = (records + kWordBits - 1) / kWordBits;
    const unsigned tail = static_cast<unsigned>(records % kWordBits); // bits kept in the last word; 0: all
    // Nothing needs dropping when the words already end before the limit, or end on it with no bit
    // at or above records in the last word.
    if (m_words.size() < words
        || (m_words.size() == words && (tail == 0 || (m_words[words - 1] >> tail) == 0)))
        return;
    m_words.resize(words);
    // With records = kWordBits + 6, two words remain and the second keeps only bits 0 to 5.
    if (tail != 0)
        m_words[words - 1] &= (std::uint64_t { 1 } << tail) - 1;
    const std::size_t blocks = (words + kBlockWords - 1) / kBlockWords;
    m_blockRows.resize(blocks);
    m_blockStart.resize(blocks);
    if (blocks > 0) {
        const std::size_t last = blocks - 1;
        // The last kept block may have lost words or bits, so its count is taken again from its
        // words.
        std::uint16_t rows = 0;
        for (std::size_t w = last * kBlockWords; w < words; ++w)
            rows = static_cast<std::uint16_t>(rows + std::popcount(m_words[w]));
        m_blockRows[last] = rows;
        m_staleFrom = std::min(m_staleFrom, last + 1);
    }
    m_staleFrom = std::min(m_staleFrom, blocks);
    m_lastRow = -1;
    // Truncate recounts on its own, so Rank and At can be used straight after it.
    Recount();
}

void CListRows::Recount()
{
    const std::size_t blocks = m_blockRows.size();
    // Block 0 always starts at 0, so the loop begins at block 1 or later; blocks before
    // m_staleFrom are taken as already correct.
    for (std::size_t b = std::max<std::size_t>(m_staleFrom, 1); b < blocks; ++b)
        m_blockStart[b] = m_blockStart[b - 1] + m_blockRows[b - 1];
    if (blocks > 0)
        m_blockStart[0] = 0;
    // m_count is the rows before the last block plus the rows in it.
    m_count = blocks == 0 ? 0 : m_blockStart[blocks - 1] + m_blockRows[blocks - 1];
    m_staleFrom = blocks;
}

std::size_t CListRows::Rank(std::uint32_t index) const
{
    // An index past every block ranks after every listed row.
    const std::size_t block = index / (kWordBits * kBlockWords);
    if (block >= m_blockStart.size())
        return m_count;
    // The rank adds the rows of earlier blocks, the whole words of this block before the index's
    // word, and the bits of that word below the index: the number of listed indices smaller than
    // index.
    std::size_t rank = m_blockStart[block];
    const std::size_t word = index / kWordBits;
    const std::size_t whole = std::min(word, m_words.size());
    for (std::size_t w = block * kBlockWords; w < whole; ++w)
        rank += static_cast<std::size_t>(std::popcount(m_words[w]));
    const unsigned bit = index % kWordBits;
    if (word < m_words.size() && bit != 0)
        rank += static_cast<std::size_t>(std::popcount(m_words[word] & ((std::uint64_t { 1 } << bit) - 1)));
    return rank;
}

std::uint32_t CListRows::At(int row) const
{
    // Reading the same row again costs nothing.
    if (row == m_lastRow)
        return m_lastIndex;
    std::size_t word = 0;
    std::uint64_t bits = 0;
    // For the row right after the cached one, the scan starts at the bit after the cached index
    // and skips empty words.
    if (m_lastRow >= 0 && row == m_lastRow + 1) {
        // The next row: the next bit after the last one read.
        const std::uint32_t from = m_lastIndex + 1;
        word = from / kWordBits;
        const unsigned bit = from % kWordBits;
        bits = word < m_words.size() ? m_words[word] & (~std::uint64_t { 0 } << bit) : 0;
        while (bits == 0 && ++word < m_words.size())
            bits = m_words[word];
        m_lastIndex = static_cast<std::uint32_t>(word * kWordBits)
            + static_cast<std::uint32_t>(std::countr_zero(bits));
    } else {
        // The last block that starts at or before the row holds it.
        const auto row32 = static_cast<std::uint32_t>(row);
        // The row must lie in 0 .. m_count - 1 with starts current. Empty blocks share their start
        // with the next block, so with starts 0, 5, 5, 9, row 5 lands in block 2 through
        // upper_bound, not in the empty block 1.
        const std::size_t block
            = static_cast<std::size_t>(
                  std::upper_bound(m_blockStart.begin(), m_blockStart.end(), row32) - m_blockStart.begin())
            - 1;
        std::uint32_t left = row32 - m_blockStart[block];
        // Whole words are skipped by their counts until reaching the word that holds the left-th
        // remaining bit.
        for (word = block * kBlockWords; word < m_words.size(); ++word) {
            const auto inWord = static_cast<std::uint32_t>(std::popcount(m_words[word]));
            if (left < inWord)
                break;
            left -= inWord;
        }
        m_lastIndex = static_cast<std::uint32_t>(word * kWordBits) + NthBit(m_words[word], left);
    }
    m_lastRow = row;
    return m_lastIndex;
}

std::uint32_t CListRows::LastIndex() const
{
    // Needs at least one row: the search stops at the end of the block holding row m_count - 1,
    // passing back over empty words.
    const std::size_t block
        = static_cast<std::size_t>(
              std::upper_bound(m_blockStart.begin(), m_blockStart.end(), m_count - 1) - m_blockStart.begin())
        - 1;
    std::size_t word = std::min((block + 1) * kBlockWords, m_words.size());
    while (word > 0 && m_words[word - 1] == 0)
        --word;
    // If the top set bit is at position p of word w, word is w + 1 here, and (w + 1) * kWordBits -
    // 1 - (kWordBits - 1 - p) gives w * kWordBits + p.
    return static_cast<std::uint32_t>(word * kWordBits - 1)
        - static_cast<std::uint32_t>(std::countl_zero(m_words[word - 1]));
}

int CListRows::RowOf(std::uint32_t hostIndex) const
{
    // Rows show indices in ascending order, so a listed index's rank is its row.
    return Test(hostIndex) ? static_cast<int>(Rank(hostIndex)) : -1;
}

std::vector<std::uint32_t> CListRows::Indices() const
{
    std::vector<std::uint32_t> indices;
    indices.reserve(m_count);
    // Indices come out ascending, with each word's bits taken lowest first by clearing one bit per
    // step.
    for (std::size_t w = 0; w < m_words.size(); ++w)
        for (std::uint64_t bits = m_words[w]; bits != 0; bits &= bits - 1)
            indices.push_back(static_cast<std::uint32_t>(w * kWordBits)
                + static_cast<std::uint32_t>(std::countr_zero(bits)));
    return indices;
}

void CListRows::CollectFlagged(const fw::RowHint& hostHint, int end)
{
    m_flagged.clear();
    const std::vector<int>& rows = hostHint.Rows();
    // Without ranges, the hint's row list is read in its own order and reading stops at the first
    // row at or past end; with ranges, each row below end is asked of the hint.
    if (hostHint.Ranges().empty()) {
        for (const int i : rows) {
            if (i >= end)
                break;
            m_flagged.push_back(static_cast<std::uint32_t>(i));
        }
        return;
    }
    for (int i = 0; i < end; ++i)
        if (hostHint.GetRow(i))
            m_flagged.push_back(static_cast<std::uint32_t>(i));
}

void CListRows::FlagMoves(fw::RowHint& rowHint)
{
    // Walks the runs of rows between the edits as they will stand: each run
    // moves by the rows inserted less the rows removed before it.
    const std::size_t first = m_edits.front().pos;
    std::size_t changed = 0;
    while (changed < m_changed.size() && m_changed[changed] < first)
        ++changed;
    const std::size_t unmoved = changed;
    std::ptrdiff_t shift = 0; // new position - old position of the run walked next
    std::size_t from = first; // the first old row of that run
    int movedFrom = -1; // the first position of the run of moved rows
    std::vector<int>& moved = m_movedChanged;
    moved.clear();
    // A run [from, stop) of old rows moves to from + shift. Runs with a non-zero shift join the
    // open moved range, and the first run with no shift closes that range just before itself.
    // Changed rows inside the run are recorded at their new positions.
    const auto runUpTo = [&](std::size_t stop) {
        if (stop <= from)
            return;
        const auto newFrom = static_cast<int>(static_cast<std::ptrdiff_t>(from) + shift);
        if (shift != 0) {
            if (movedFrom < 0)
                movedFrom = newFrom;
        } else if (movedFrom >= 0) {
            rowHint.AddRange(movedFrom, newFrom - 1);
            movedFrom = -1;
        }
        for (; changed < m_changed.size() && m_changed[changed] < stop; ++changed)
            moved.push_back(static_cast<int>(static_cast<std::ptrdiff_t>(m_changed[changed]) + shift));
        from = stop;
    };
    for (const Edit& e : m_edits) {
        runUpTo(e.pos);
        // An inserted row takes position pos + shift, before old row pos, and is itself counted as
        // moved; a removed row at old position pos is skipped.
        if (e.insert) {
            const auto at = static_cast<int>(static_cast<std::ptrdiff_t>(e.pos) + shift);
            if (movedFrom < 0)
                movedFrom = at;
            ++shift;
        } else {
            from = e.pos + 1;
            --shift;
        }
    }
    runUpTo(m_count);
    // m_count is still the count from before the edits, so this runs before ApplyEdits. For
    // example, 5 rows with one insert at 2 give range 2..5 and size 6.
    const int count = static_cast<int>(static_cast<std::ptrdiff_t>(m_count) + shift);
    if (movedFrom >= 0)
        rowHint.AddRange(movedFrom, count - 1);
    rowHint.SetSize(count);
    for (std::size_t c = 0; c < unmoved; ++c)
        rowHint.AddRow(static_cast<int>(m_changed[c]));
    for (const int p : moved)
        rowHint.AddRow(p);
}

void CListRows::ApplyEdits()
{
    // All bits are changed first, and the block starts are then rebuilt once for every edit
    // together.
    for (const Edit& e : m_edits) {
        if (e.insert)
            Set(e.index);
        else
            Reset(e.index);
    }
    Recount();
}
