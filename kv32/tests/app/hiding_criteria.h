// A window's criteria that the application tests use to make records leave a filtered window:
// every record of the window's table but those hidden, by host index.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "kv32/logic/lists/table_index_doc.h"

namespace kv32test {

class HidingCriteria : public CListCriteria {
public:
    explicit HidingCriteria(const CTableIndexDoc& doc)
        : m_doc(doc)
    {
    }
    void Reset() override { hidden.clear(); }
    bool Match(const std::uint8_t* record) override
    {
        for (const int index : hidden)
            if (index < m_doc.HostCount() && m_doc.HostRecord(index) == record)
                return false;
        return true;
    }
    void GetDescription(std::string&) override { }
    void Serialize(fw::Archive&) override { }

    std::set<int> hidden;

private:
    const CTableIndexDoc& m_doc;
};

} // namespace kv32test
