/*
 * Keeps the user's default selections in memory and moves them to and from a binary file laid out
 * as a magic word, three choice words, a 13-byte text field, a 41-byte current name, a count word
 * and that many 41-byte names. Load resolves a null or empty path to the default file. The default
 * file is read through ReadSelections, which fills locals and replaces the members only once the
 * whole file has been read; an explicit path goes through Serialize, which also shows messages.
 * Every method that alters a member sets m_bChanged, and that flag is what lets Save skip writing
 * the default file. Entries are only flagged deleted, never erased, so a name removed and added
 * again keeps its place.
 */
#include "kv32/logic/tables/def_sel_table.h"

#include <algorithm>

#include "fw/core/msgbox.h"
#include "kv32/logic/tables/alert_file_codec.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"

namespace {

// Each field on file holds a terminating zero: 12 + 1 = 13 bytes for the text, 40 + 1 = 41 for
// each name.
constexpr size_t kTextField = CDefSelTable::kTextChars + 1;
constexpr size_t kNameField = CDefSelEntry::kNameChars + 1;

// Shorter text comes back whole; a 45-character name comes back as its first 40, and that cut form
// is what entries are compared and stored by.
std::string Cut(std::string_view text, size_t chars)
{
    return std::string(text.substr(0, std::min(text.size(), chars)));
}

void PutText(fw::Archive& ar, const std::string& text, size_t width)
{
    PutFixedText(ar, text.c_str(), width);
}

std::string GetText(fw::Archive& ar, size_t width)
{
    std::string field(width, '\0');
    GetFixedText(ar, field.data(), width);
    // Keeps only what precedes the first zero byte, dropping the field's padding.
    field.resize(field.find('\0'));
    return field;
}

void ShowStop(unsigned id)
{
    KvMessageBox(Kv32AlertString(id), fw::MB_ICONSTOP);
}

} // namespace

std::string CDefSelTable::DefaultPath()
{
    return KvUserOwnFile("kvd");
}

int CDefSelTable::Load()
{
    // Cleared before reading so the selections just loaded count as unchanged, and Free's save
    // does not write them back unless the user alters them.
    m_bChanged = 0;
    // A file that cannot be read whole is set aside; the session starts all the same.
    Load(nullptr);
    return 1;
}

int CDefSelTable::Load(const char* path)
{
    // DefaultPath is empty when no user is logged on, and then nothing is loaded.
    const std::string file = path == nullptr || *path == '\0' ? DefaultPath() : std::string(path);
    if (file.empty())
        return 1;
    m_sFileName = file;
    KvWaitCursor wait;
    auto ar = m_fileGuard.Open(path, file);
    if (!ar)
        return 1;
    // An explicit file returns Serialize's result; the default file is read quietly and is handed
    // to the guard to set aside when it was not read whole.
    if (!CKvDefaultFileGuard::IsDefault(path))
        return Serialize(*ar);
    if (ReadSelections(*ar) != KvFileRead::Loaded)
        m_fileGuard.SetAside(file);
    return 1;
}

int CDefSelTable::Save(const char* path)
{
    // An explicit path is written whatever the changed flag and the guard say.
    const bool explicitPath = path != nullptr && *path != '\0';
    // The default file is written only over what this session read from it.
    if (!explicitPath && (m_bChanged == 0 || !m_fileGuard.MayWrite()))
        return 1;
    const std::string file = explicitPath ? std::string(path) : DefaultPath();
    if (file.empty())
        return 1; // no user logged on: there is no file of his to write

    KvWaitCursor wait;
    fw::Archive ar;
    // Serialize gives 0 when there are more live entries than the count word holds, and then no
    // file is written.
    if (Serialize(ar) == 0 || !ar.saveFile(file))
        return 0;
    // Only a save to the default file clears the flag; a copy written elsewhere leaves the default
    // file still behind the memory.
    if (!explicitPath)
        m_bChanged = 0;
    return 1;
}

int CDefSelTable::Serialize(fw::Archive& ar)
{
    if (ar.isStoring()) {
        // Deleted entries are not written, so only live ones count toward the 16-bit limit.
        const auto live = std::count_if(
            m_entries.begin(), m_entries.end(), [](const CDefSelEntry& e) { return e.bDeleted == 0; });
        if (live > 0xFFFF) {
            ShowStop(IDS_CANNOT_SAVE_DEFAULTS);
            return 0;
        }
        // The order of these writes must match the order of the reads in ReadSelections.
        ar.writeWord(kMagic);
        for (uint16_t choice : m_anChoice)
            ar.writeWord(choice);
        PutText(ar, m_sText, kTextField);
        PutText(ar, m_sCurrent, kNameField);
        ar.writeWord(static_cast<uint16_t>(live));
        for (const CDefSelEntry& e : m_entries) {
            if (e.bDeleted == 0)
                PutText(ar, e.name, kNameField);
        }
        return 1;
    }
    // When loading, the read result is paired with the invalid-file and cannot-restore message
    // ids.
    return KvShowChosenFileRead(ReadSelections(ar), IDS_INVALID_DEFAULTS_FILE, IDS_CANNOT_RESTORE_DEFAULTS);
}

KvFileRead CDefSelTable::ReadSelections(fw::Archive& ar)
{
    // Reading into locals means a file that throws halfway leaves the table exactly as it was.
    uint16_t choices[3] = {};
    std::string text, current;
    std::vector<CDefSelEntry> entries;
    try {
        if (ar.readWord() != kMagic)
            return KvFileRead::BadMagic;
        for (uint16_t& choice : choices)
            choice = ar.readWord();
        text = GetText(ar, kTextField);
        current = GetText(ar, kNameField);
        const uint16_t count = ar.readWord();
        NeedRecords(ar, count, kNameField);
        entries.resize(count);
        for (CDefSelEntry& e : entries)
            e.name = GetText(ar, kNameField);
    } catch (const fw::ArchiveError&) {
        return KvFileRead::Damaged;
    }
    // The members are replaced here, all together; entries read from file start live, with bWork
    // zero.
    std::copy(std::begin(choices), std::end(choices), std::begin(m_anChoice));
    m_sText = std::move(text);
    m_sCurrent = std::move(current);
    m_entries = std::move(entries);
    // Marks the default file as read this session, which is what later allows Save to write it.
    m_fileGuard.Read();
    return KvFileRead::Loaded;
}

void CDefSelTable::Free()
{
    // Save writes only if something changed; when the write fails the user is told, and the table
    // is emptied all the same.
    if (Save(nullptr) == 0)
        ShowStop(IDS_CANNOT_SAVE_DEFAULTS);
    m_entries.clear();
    m_sText.clear();
    m_sCurrent.clear();
    std::fill(std::begin(m_anChoice), std::end(m_anChoice), uint16_t { 0 });
    m_bChanged = 0;
    m_sFileName.clear();
    // After this, the default file cannot be written again until it has been read again.
    m_fileGuard.Forget();
}

void CDefSelTable::AddSelection(std::string_view name)
{
    const std::string cut = Cut(name, CDefSelEntry::kNameChars);
    const auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [&](const CDefSelEntry& e) { return e.name == cut; });
    // A live entry of that name leaves everything, the flag included, unchanged; a deleted one is
    // revived in its old place.
    if (it != m_entries.end()) {
        if (it->bDeleted == 0)
            return;
        it->bDeleted = 0;
    } else {
        m_entries.push_back({ cut, 0, 0 });
    }
    m_bChanged = 1;
}

void CDefSelTable::FillList(std::vector<std::string>& items, int& selected) const
{
    items.clear();
    selected = -1;
    for (const CDefSelEntry& e : m_entries) {
        if (e.bDeleted != 0)
            continue;
        // The position counts live entries only: with A deleted, B and C live and C current, items
        // is {B, C} and selected is 1.
        if (m_anChoice[1] != 0 && e.name == m_sCurrent)
            selected = static_cast<int>(items.size());
        items.push_back(e.name);
    }
}

void CDefSelTable::UpdateFromDialog(bool first, std::string_view text, bool second,
    const std::vector<std::string>& items, int selectedItem, bool third)
{
    const bool choices[3] = { first, second, third };
    for (int i = 0; i < 3; ++i) {
        if ((m_anChoice[i] != 0) != choices[i]) {
            m_anChoice[i] = choices[i] ? 1 : 0;
            m_bChanged = 1;
        }
    }
    // The text is taken only while the first choice is on; when it is off, the old text is kept.
    if (m_anChoice[0] != 0) {
        const std::string cut = Cut(text, kTextChars);
        if (cut != m_sText) {
            m_sText = cut;
            m_bChanged = 1;
        }
    }
    // A selectedItem of -1 or past the items leaves the current selection unchanged.
    if (selectedItem >= 0 && static_cast<size_t>(selectedItem) < items.size()) {
        const std::string cut = Cut(items[static_cast<size_t>(selectedItem)], CDefSelEntry::kNameChars);
        if (cut != m_sCurrent) {
            m_sCurrent = cut;
            m_bChanged = 1;
        }
    }
    // bWork marks the entries matched by some item during this pass.
    for (CDefSelEntry& e : m_entries)
        e.bWork = 0;
    for (const std::string& item : items) {
        const std::string cut = Cut(item, CDefSelEntry::kNameChars);
        auto it = std::find_if(
            m_entries.begin(), m_entries.end(), [&](const CDefSelEntry& e) { return e.name == cut; });
        if (it == m_entries.end()) {
            // A new item is appended already marked, so the sweep below keeps it.
            m_entries.push_back({ cut, 0, 1 });
            m_bChanged = 1;
            continue;
        }
        if (it->bDeleted != 0) {
            it->bDeleted = 0;
            m_bChanged = 1;
        }
        it->bWork = 1;
    }
    // Entries that no item matched are flagged deleted, not erased: with entries {A, B} and items
    // {B, D}, A is deleted, B stays and D is appended. Every mark is then cleared for the next
    // pass.
    for (CDefSelEntry& e : m_entries) {
        if (e.bWork == 0 && e.bDeleted == 0) {
            e.bDeleted = 1;
            m_bChanged = 1;
        }
        e.bWork = 0;
    }
}
