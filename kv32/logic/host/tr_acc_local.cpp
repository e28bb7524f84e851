#include "kv32/logic/host/tr_acc_local.h"

#include <algorithm>

#include "fw/core/archive.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kvcore/app/message_box.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/session/damaged_files.h"

namespace {
// An entry takes at least its two string prefixes.
constexpr std::size_t kMinEntryBytes = 2;

// An entry holds at most its field's width, as the list's editor lets it be typed; a longer
// one (a file written elsewhere) is cut there, and the trace says so.
std::string CutToField(std::string text, int width)
{
    if (text.size() > static_cast<std::size_t>(width)) {
        KvTrace("trading accounts file: \"" + text + "\" cut to " + std::to_string(width) + " characters");
        text.resize(static_cast<std::size_t>(width));
    }
    return text;
}
} // namespace

void CTrAccLocalArray::Serialize(fw::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeCount(static_cast<std::uint32_t>(m_entries.size()));
        for (const CTrAccLocal& entry : m_entries) {
            ar.writeString(entry.account);
            ar.writeString(entry.text);
        }
        return;
    }
    std::vector<CTrAccLocal> read;
    try {
        const std::uint32_t count = ar.readCount(kMinEntryBytes);
        read.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            CTrAccLocal entry;
            entry.account = CutToField(ar.readString(), kAccountWidth);
            entry.text = CutToField(ar.readString(), kTextWidth);
            read.push_back(std::move(entry));
        }
    } catch (const fw::ArchiveError&) {
        m_entries = std::move(read);
        throw;
    }
    m_entries = std::move(read);
}

bool CTrAccLocalArray::LoadFile(const std::filesystem::path& path)
{
    auto ar = fw::Archive::loadFile(path);
    if (!ar) {
        if (!KvSomethingStandsAt(path.string()))
            return true; // no file: the user has no local trading accounts
        m_entries.clear();
    } else {
        try {
            Serialize(*ar);
            return true;
        } catch (const fw::ArchiveError& e) {
            KvTrace("trading accounts file " + path.string() + " is damaged: " + e.what());
        }
    }
    // Out of the way before the dialog's next OK writes the list there; nothing writes one before.
    KvSetFileAsideAndTell(path.string(),
        KvNotReadWholeReason(path.string(), Kv32TableString(IDS_LOST_TRADING_ACCOUNTS)),
        KvAfterAside::NotRewritten);
    return false;
}

bool CTrAccLocalArray::SaveFile(const std::filesystem::path& path) const
{
    fw::Archive ar;
    const_cast<CTrAccLocalArray*>(this)->Serialize(ar); // storing only reads the entries
    return ar.saveFile(path);
}

bool CTrAccLocalArray::FindName(std::string_view account, std::string& text) const
{
    bool found = false;
    for (const CTrAccLocal& entry : m_entries) {
        if (entry.account == account) {
            text = entry.text;
            found = true;
        }
    }
    return found;
}

bool CTrAccLocalArray::FillList(
    std::vector<std::string>& items, int& selected, std::string_view preset, bool warnIfEmpty) const
{
    items.clear();
    selected = -1;
    if (m_entries.empty()) {
        if (warnIfEmpty)
            KvMessageBox(Kv32ShellString(IDS_NO_TRADING_ACCOUNT_DEFINED), fw::MB_ICONSTOP);
        return false;
    }
    for (const CTrAccLocal& entry : m_entries)
        items.push_back(entry.account);
    if (!preset.empty()) {
        auto it = std::find(items.begin(), items.end(), preset);
        if (it == items.end())
            it = items.insert(items.end(), std::string(preset));
        selected = static_cast<int>(it - items.begin());
    }
    return true;
}
