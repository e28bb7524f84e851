// The rows of a window that asks the trading engine for them, found by their
// key whatever order they are shown in, each with the serial number its key got
// when it first came: what tells the records apart while replies add, change,
// re-sort and clear them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

// The serial numbers of rows, whatever their kind.
class CRowSerials {
public:
    // The serial number of the row's record; -1 outside the rows.
    std::int64_t SerialOf(int row) const
    {
        return row < 0 || static_cast<std::size_t>(row) >= m_serials.size()
            ? -1
            : m_serials[static_cast<std::size_t>(row)];
    }
    // The row of the record so numbered; -1 when it is no longer there.
    int RowOfSerial(std::int64_t serial) const
    {
        const auto it = m_rowOfSerial.find(serial);
        return it == m_rowOfSerial.end() ? -1 : static_cast<int>(it->second);
    }

protected:
    void AddSerial()
    {
        m_rowOfSerial.emplace(m_nextSerial, m_serials.size());
        m_serials.push_back(m_nextSerial++);
    }
    // A new record at row `at`; the rows from there on move down one with their records.
    void InsertSerial(std::size_t at)
    {
        m_serials.insert(m_serials.begin() + static_cast<std::ptrdiff_t>(at), m_nextSerial++);
        for (std::size_t i = at; i < m_serials.size(); ++i)
            m_rowOfSerial[m_serials[i]] = i;
    }
    // The serials in the rows' new order: row i now holds what row order[i] held.
    void Reorder(const std::vector<std::size_t>& order)
    {
        std::vector<std::int64_t> serials(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            serials[i] = m_serials[order[i]];
        m_serials = std::move(serials);
        for (std::size_t i = 0; i < m_serials.size(); ++i)
            m_rowOfSerial[m_serials[i]] = i;
    }
    // A record that comes after a clear is another record, even under a key seen before (another
    // firm's holding of the same security): the numbering goes on.
    void ClearSerials()
    {
        m_serials.clear();
        m_rowOfSerial.clear();
    }

private:
    std::vector<std::int64_t> m_serials;
    std::unordered_map<std::int64_t, std::size_t> m_rowOfSerial;
    std::int64_t m_nextSerial = 0;
};

template <class Row> class CKeyedRows : public CRowSerials {
public:
    int Count() const { return static_cast<int>(m_rows.size()); }
    // Null outside the rows.
    const Row* At(int row) const
    {
        return row < 0 || row >= Count() ? nullptr : &m_rows[static_cast<std::size_t>(row)];
    }
    Row* At(int row) { return row < 0 || row >= Count() ? nullptr : &m_rows[static_cast<std::size_t>(row)]; }
    // The index of a row these rows hold.
    int IndexOf(const Row& row) const { return static_cast<int>(&row - m_rows.data()); }
    // The row of the key; appended (value-initialised, `added` set) when new.
    Row& FindOrAdd(const std::string& key, bool& added)
    {
        const auto it = m_index.find(key);
        if (it != m_index.end())
            return m_rows[it->second];
        m_rows.emplace_back();
        m_index.emplace(key, m_rows.size() - 1);
        AddSerial();
        added = true;
        return m_rows.back();
    }
    // Null when the key has no row.
    Row* Find(const std::string& key)
    {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_rows[it->second];
    }
    // Sorted, equal rows keeping their order; keyOf gives each row's key.
    template <class Less, class KeyOf> void Sort(Less&& less, KeyOf&& keyOf)
    {
        std::vector<std::size_t> order(m_rows.size());
        std::iota(order.begin(), order.end(), std::size_t { 0 });
        std::stable_sort(
            order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(m_rows[a], m_rows[b]); });
        std::vector<Row> rows;
        rows.reserve(m_rows.size());
        for (const std::size_t from : order)
            rows.push_back(std::move(m_rows[from]));
        m_rows = std::move(rows);
        Reorder(order);
        m_index.clear();
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_index.emplace(keyOf(m_rows[i]), i);
    }
    void Clear()
    {
        m_rows.clear();
        m_index.clear();
        ClearSerials();
    }

private:
    std::vector<Row> m_rows;
    std::unordered_map<std::string, std::size_t> m_index;
};
