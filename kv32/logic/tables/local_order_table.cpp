/*
 * Keeps the private order book as a vector of owned records, alongside the work-area names in
 * first-seen order and a queue of rows still to be announced. Insert goes through Place, which
 * sets the row index, records the work area, queues the row and calls Announce; Announce sends one
 * row hint to every document and empties the queue. Load remembers the user's file and reads it
 * through Serialize, setting the file aside when it cannot be read. Save writes through Serialize
 * only while a file is remembered, and EndSession saves, empties everything and forgets the file.
 * The constructor wires these three into the shell's local-orders port, and the destructor empties
 * that port again.
 */
#include "kv32/logic/tables/local_order_table.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "fw/core/archive.h"
#include "fw/core/document.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kv32/logic/host/local_orders_port.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/host/user_files.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_settings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/session/damaged_files.h"

CLocalOrderTable& LocalOrderTable()
{
    return KvTables().localOrders;
}

CLocalOrderTable::CLocalOrderTable()
{
    // Calls that a test put in place before the tables were built stay.
    InstallPort(false);
}

void CLocalOrderTable::InstallPort(bool replace)
{
    CKvLocalOrdersPort& port = KvLocalOrdersPort();
    // The lambdas capture this, so the port holds calls into this table until the destructor
    // replaces it; the load call does nothing while ps is null.
    if (replace || !port.load)
        port.load = [this] {
            if (ps != nullptr)
                Load(ps->m_sUser);
        };
    if (replace || !port.store)
        port.store = [this] { Save(); };
    if (replace || !port.discard)
        port.discard = [this] { EndSession(); };
}

CLocalOrderTable::~CLocalOrderTable()
{
    // Replaces every call in the port with an empty one, including calls installed by others, so
    // that no call made after destruction reaches this table.
    KvLocalOrdersPort() = CKvLocalOrdersPort();
}

void CLocalOrderTable::SetSize(int n, int growBy)
{
    // A negative n counts as 0, which empties the table.
    const size_t size = static_cast<size_t>(std::max(n, 0));
    if (size > m_records.capacity()) {
        const size_t current = m_records.capacity();
        // Example: with a capacity of 40, n of 41 and growBy of 0, the step is clamp(5, 4, 1024) =
        // 5, so 45 slots are reserved; from a capacity of 0 the step is 4.
        const size_t step
            = growBy > 0 ? static_cast<size_t>(growBy) : std::clamp<size_t>(current / 8, 4, 1024);
        m_records.reserve(std::max(size, current + step));
    }
    // New slots get default-initialised records, so every text starts empty; a shrink frees the
    // records past n through their unique_ptrs.
    while (m_records.size() < size)
        m_records.push_back(std::make_unique<CLocalOrderRec>());
    m_records.resize(size);
}

int CLocalOrderTable::Place(std::unique_ptr<CLocalOrderRec> rec, int row)
{
    // A negative row appends: the row index is the old size, and the empty slot that SetSize adds
    // is replaced below.
    if (row < 0) {
        row = GetSize();
        rec->nRowIndex = static_cast<uint32_t>(row);
        SetSize(row + 1);
    } else {
        // A replacement keeps the old record's row index and marks the book changed. GetAt does
        // not check bounds, so row must already exist.
        rec->nRowIndex = GetAt(row)->nRowIndex;
        m_bChanged = true;
    }
    // The work area is taken before rec is moved into its slot.
    AddWorkArea(rec->szWorkArea);
    m_records[static_cast<size_t>(row)] = std::move(rec);
    m_pendingRows.push_back(row);
    Announce();
    return row;
}

int CLocalOrderTable::Insert(const CLocalOrderRec& rec)
{
    auto copy = std::make_unique<CLocalOrderRec>();
    CopyRec(*copy, rec);
    const std::string& state = StateText(LocalOrderState::Copy);
    // The whole status field is cleared so no tail of the copied status survives; the copy then
    // leaves at least the last byte as the terminator.
    std::fill(std::begin(copy->szStatus), std::end(copy->szStatus), '\0');
    state.copy(copy->szStatus, sizeof copy->szStatus - 1);
    return Place(std::move(copy), -1);
}

void CLocalOrderTable::LoadStateTexts()
{
    // The order must match LocalOrderState, since StateText indexes this list by the enum's value.
    static constexpr uint32_t kIds[] = { IDS_LOCAL_STATE_NEW, IDS_LOCAL_STATE_COPY, IDS_LOCAL_STATE_AMENDED,
        IDS_LOCAL_STATE_ACCEPTED, IDS_LOCAL_STATE_REJECTED };
    m_stateTexts.clear();
    for (uint32_t id : kIds)
        m_stateTexts.push_back(Kv32TableString(id));
    m_nTextsLanguage = static_cast<int>(fw::language());
}

const std::string& CLocalOrderTable::StateText(LocalOrderState state)
{
    // Texts load on first use and load again whenever the language differs from the one they were
    // loaded in.
    if (m_stateTexts.empty() || m_nTextsLanguage != static_cast<int>(fw::language()))
        LoadStateTexts();
    return m_stateTexts[static_cast<size_t>(state)];
}

void CLocalOrderTable::AddWorkArea(std::string_view name)
{
    // A linear search, so names stay unique and keep the order in which they were first seen.
    if (name.empty() || std::find(m_workAreas.begin(), m_workAreas.end(), name) != m_workAreas.end())
        return;
    m_workAreas.emplace_back(name);
}

void CLocalOrderTable::Serialize(fw::Archive& ar)
{
    if (ar.isStoring()) {
        std::vector<const CLocalOrderRec*> records;
        records.reserve(m_records.size());
        for (const auto& rec : m_records)
            records.push_back(rec.get());
        std::vector<uint8_t> bytes;
        // This fails when there are more records than the file's 16-bit count can carry, and
        // nothing is written.
        if (!WriteLocalOrderFile(records, bytes))
            throw fw::ArchiveError(
                fw::ArchiveError::Cause::BadIndex, "private order book: too many orders for the file");
        ar.writeBytes(bytes);
        return;
    }
    // Everything left in the archive is taken as the book.
    std::vector<uint8_t> bytes(ar.remaining());
    ar.readBytes(bytes);
    std::vector<CLocalOrderRec> records;
    // The file is decoded whole into a local vector first, so a damaged file throws before the
    // table is touched.
    if (!ReadLocalOrderFile(bytes, records))
        throw fw::ArchiveError(fw::ArchiveError::Cause::EndOfFile, "private order book: damaged file");
    // Existing records are reused and overwritten by value, and the work-area list is rebuilt from
    // the loaded records only.
    SetSize(static_cast<int>(records.size()));
    m_workAreas.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        *m_records[i] = records[i];
        AddWorkArea(records[i].szWorkArea);
    }
}

std::filesystem::path CLocalOrderTable::UserFile(std::string_view user)
{
    return KvUserFile(user, kFileExtension);
}

bool CLocalOrderTable::Load(std::string_view user)
{
    // The file is remembered even when reading fails, so a later Save writes there unless
    // SetFileAside clears it.
    m_file = UserFile(user);
    m_bSaved = false;
    KvNoteUserFile(m_file.string(), KvUserFileKind::Written);
    std::optional<fw::Archive> ar = fw::Archive::loadFile(m_file);
    if (!ar) {
        // Something that cannot be opened stands there (a folder, no read permission).
        if (KvSomethingStandsAt(m_file.string()))
            SetFileAside();
        return false;
    }
    try {
        Serialize(*ar);
    } catch (const fw::ArchiveError& e) {
        KvTrace("private order book: " + m_file.string() + ": " + e.what());
        SetFileAside();
        return false;
    }
    // Documents are refreshed without a row hint, and only after a complete load.
    KvUpdateAllDocuments(kTableId);
    return true;
}

void CLocalOrderTable::SetFileAside()
{
    // Kept aside, so that the next store does not overwrite what may still be saved by hand;
    // where it cannot move, the book is not stored over it.
    if (!KvSetDamagedFileAside(m_file.string(), Kv32TableString(IDS_LOST_PRIVATE_ORDERS)))
        m_file.clear();
}

bool CLocalOrderTable::Save()
{
    // This is empty before Load, after EndSession, and after a set-aside that could not move the
    // file.
    if (m_file.empty())
        return false;
    fw::Archive ar;
    try {
        // The archive is built in memory first, so a book with too many orders is traced and
        // nothing reaches the file.
        Serialize(ar);
    } catch (const fw::ArchiveError& e) {
        KvTrace(std::string(e.what()));
        return false;
    }
    if (!ar.saveFile(m_file))
        return false;
    m_bSaved = true;
    return true;
}

void CLocalOrderTable::EndSession()
{
    // The table is emptied even when the save fails, after the message naming the file.
    if (!m_file.empty() && !Save())
        KvMessageBox(
            KvFillText(Kv32TableString(IDS_POB_NOT_SAVED), { m_file.string() }), fw::MB_ICONEXCLAMATION);
    RemoveAll();
    m_workAreas.clear();
    m_pendingRows.clear();
    m_bChanged = false;
    m_bSaved = false;
    m_file.clear();
    KvUpdateAllDocuments(kTableId);
}

void CLocalOrderTable::Announce()
{
    // With nothing queued, no update is sent.
    if (m_pendingRows.empty())
        return;
    // The hint is sized to the current count and carries every queued row; the queue is cleared
    // only after the update is sent.
    fw::RowHint hint(GetSize());
    for (int row : m_pendingRows)
        hint.AddRow(row);
    KvUpdateAllDocuments(kTableId, &hint);
    m_pendingRows.clear();
}
