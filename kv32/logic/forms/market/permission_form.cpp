/*
 * Lists the items a permission can name for each scope and builds the fixed permission record.
 * Each list comes straight from its table in row order. The record is checked field by field
 * before it is written, and the first field that fails is the one reported. The layout is user 12,
 * the set or delete letter, firm 12, user code 12, five 4-character scope codes, a 12-character
 * instrument id, the negation letter, priority 12 and role 2: 12+1+12+12+20+12+1+12+2 = 84.
 */
#include "kv32/logic/forms/market/permission_form.h"

#include <algorithm>
#include <cstring>

#include "kv32/logic/tables/all_tables.h"
#include "kvcore/values/field_writer.h"

namespace {

constexpr int kUserWidth = 12;
constexpr int kCodeWidth = 4;
constexpr int kInstrumentIdWidth = 12;
constexpr int kPriorityWidth = 12;

// Works for any table whose records have szName and szCode, and each item carries both.
template <class Table> std::vector<KvPermissionItem> CodesAndNames(Table& table)
{
    std::vector<KvPermissionItem> items;
    for (int i = 0; i < table.GetCount(); ++i) {
        const auto& rec = *table.GetRec(i);
        items.push_back({ rec.szName, rec.szCode });
    }
    return items;
}

} // namespace

std::vector<KvPermissionItem> PermissionScopeItems(int scope)
{
    switch (scope) {
    case kScopeBoard:
        return CodesAndNames(BoardTable());
    case kScopeMarket:
        return CodesAndNames(MarketTable());
    case kScopeInstrument:
        return CodesAndNames(InstrumentTable());
    case kScopeSector:
        return CodesAndNames(SectorTable());
    case kScopeSecurity: {
        std::vector<KvPermissionItem> items;
        CSecurityTable& securities = SecurityTable();
        // Only distinct rows are offered, and a row outside the table is skipped.
        for (int row : securities.GetDistinctList()) {
            if (row < 0 || row >= securities.GetCount())
                continue;
            const SecurityRec& s = *securities.GetRec(row);
            // strnlen stops at the end of the array if the code fills it without a terminator.
            const std::string key(s.szCode, strnlen(s.szCode, sizeof s.szCode));
            // The instrument id is the key from its sixth character on, at most 12 characters
            // long. A key of five characters or fewer gives an empty code.
            items.push_back({ s.szShortName, key.size() > 5 ? key.substr(5, kInstrumentIdWidth) : std::string() });
        }
        return items;
    }
    default:
        return {};
    }
}

KvPermissionRecord BuildPermissionRecord(const KvPermissionInput& in)
{
    const auto fail = [](KvPermissionField f) { return KvPermissionRecord { std::string(), f }; };
    if (in.firm.size() > static_cast<size_t>(kUserWidth))
        return fail(KvPermissionField::Firm);
    if (in.userText.size() > static_cast<size_t>(kUserWidth))
        return fail(KvPermissionField::User);
    if (in.priority.size() > static_cast<size_t>(kPriorityWidth))
        return fail(KvPermissionField::Priority);
    // A role of "7" passes and is later sent as "07"; "123" or "7a" fails.
    if (in.role.size() > 2 || !std::all_of(in.role.begin(), in.role.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fail(KvPermissionField::Role);
    // The industry lies inside this range, so it is accepted even though it has no list.
    if (in.scope < kScopeBoard || in.scope > kScopeSecurity)
        return fail(KvPermissionField::Item);
    // The industry is typed: only its first four characters travel.
    const std::string code = in.scope == kScopeIndustry ? in.code.substr(0, kCodeWidth) : in.code;
    // Only the security scope has the 12-character field. Every other code must fit in four
    // characters, which the industry always does after its cut.
    const int codeWidth = in.scope == kScopeSecurity ? kInstrumentIdWidth : kCodeWidth;
    if (code.size() > static_cast<size_t>(codeWidth))
        return fail(KvPermissionField::Item);

    KvFieldWriter w;
    w.TextCut(in.user, kUserWidth);
    w.Char(in.deleteMode ? kPermissionDelete : kPermissionSet);
    w.Text(in.firm, kUserWidth);
    w.Text(in.userText, kUserWidth);
    // Exactly one slot carries the code: the one that matches the scope. The other four stay
    // blank, and so does the instrument id unless the scope is the security.
    for (int scope : { kScopeBoard, kScopeMarket, kScopeInstrument, kScopeIndustry, kScopeSector })
        w.Text(scope == in.scope ? code : std::string(), kCodeWidth);
    w.Text(in.scope == kScopeSecurity ? code : std::string(), kInstrumentIdWidth);
    w.Char(in.negated ? 'Y' : 'N');
    w.Text(in.priority, kPriorityWidth);
    w.Text(std::string(2 - in.role.size(), '0') + in.role, 2);
    // Any writer failure is reported as Item.
    if (!w.Ok() || w.Size() != kPermissionLength)
        return fail(KvPermissionField::Item);
    return { w.Str(), KvPermissionField::None };
}
