/*
 * Provides list helpers on KvListBoxPort, a list model held in memory, and the drag-and-move
 * controller. KvDragList works only through the port it keeps by reference, so the port must
 * outlive it. BeginDrag with no selection enters Selecting, where dragging extends a range from
 * the anchor; a drag from a selected entry enters Moving. Dropped, the arrow buttons and
 * Ctrl+arrows all reach MoveSelection, which deletes and reinserts the block and reports the
 * permutation. TrackSelection then sets the selection and caret.
 */
#include "kvcore/dialogs/drag_list.h"

#include <algorithm>

std::vector<int> KvListBoxPort::Selection() const
{
    std::vector<int> selected;
    for (int i = 0; i < Count(); ++i)
        if (IsSelected(i))
            selected.push_back(i);
    return selected;
}

void KvListBoxPort::InsertBlock(int index, const std::vector<KvListEntry>& entries)
{
    if (index < 0 || index > Count())
        index = Count();
    // Each Insert returns the new index, and the next entry goes just after it, keeping the given
    // order.
    for (const KvListEntry& entry : entries)
        index = Insert(index, entry) + 1;
}

int KvListBoxPort::FindExact(const std::string& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (Entry(i).text == text)
            return i;
    return -1;
}

KvListBoxModel::KvListBoxModel(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        Insert(-1, KvListEntry { text, 0 });
}

KvListEntry KvListBoxModel::Entry(int index) const
{
    // An invalid index yields an empty entry with data 0.
    return Valid(index) ? m_entries[static_cast<std::size_t>(index)].entry : KvListEntry {};
}

int KvListBoxModel::Insert(int index, const KvListEntry& entry)
{
    if (index < 0 || index > Count())
        index = Count();
    m_entries.insert(m_entries.begin() + index, Item { entry, false });
    // A caret at or after the insertion point moves with its entry; a caret of -1 stays -1.
    if (m_caret >= index)
        ++m_caret;
    return index;
}

void KvListBoxModel::Delete(int index)
{
    if (!Valid(index))
        return;
    m_entries.erase(m_entries.begin() + index);
    // Deleting the caret's own entry leaves the caret on the entry that took its place, or on the
    // new last one. Emptying the list takes the caret from 0 to -1.
    if (m_caret > index || m_caret >= Count())
        --m_caret;
}

void KvListBoxModel::Clear()
{
    m_entries.clear();
    m_caret = -1;
}

bool KvListBoxModel::IsSelected(int index) const
{
    return Valid(index) && m_entries[static_cast<std::size_t>(index)].selected;
}

void KvListBoxModel::SetSelected(int index, bool selected)
{
    if (Valid(index))
        m_entries[static_cast<std::size_t>(index)].selected = selected;
}

void KvListBoxModel::SetCaret(int index)
{
    // Any other out-of-range index is ignored.
    if (Valid(index) || index == -1)
        m_caret = index;
}

std::vector<std::string> KvListBoxModel::Texts() const
{
    std::vector<std::string> texts;
    for (const Item& item : m_entries)
        texts.push_back(item.entry.text);
    return texts;
}

KvDragList::KvDragList(KvListBoxPort& list)
    : m_list(list)
{
}

void KvDragList::DrawInsert(int index)
{
    // Listeners hear only about real changes.
    if (index == m_mark)
        return;
    m_mark = index;
    if (m_onMarkChanged)
        m_onMarkChanged();
}

bool KvDragList::BeginDrag(int entry)
{
    DrawInsert(-1);
    if (entry < 0 || entry >= m_list.Count())
        return false;
    if (m_list.Selection().empty()) {
        m_anchor = entry;
        m_list.SetSelected(entry, true);
        m_mode = Mode::Selecting;
        return true;
    }
    if (!m_list.IsSelected(entry)) {
        CancelDrag();
        return false;
    }
    m_mode = Mode::Moving;
    DrawInsert(entry);
    return true;
}

KvDragCursor KvDragList::Dragging(int entry)
{
    if (m_mode == Mode::Moving) {
        DrawInsert(entry);
        return entry >= 0 ? KvDragCursor::Move : KvDragCursor::Stop;
    }
    // In Selecting, the range from the anchor to the pointer becomes the selection and the caret
    // stays put.
    if (entry >= 0 && m_anchor >= 0 && m_anchor < m_list.Count())
        TrackSelection(std::min(m_anchor, entry), std::max(m_anchor, entry) + 1, false, true);
    return KvDragCursor::Move;
}

void KvDragList::Dropped(int source, int entry)
{
    if (m_mode == Mode::Selecting) {
        m_mode = Mode::Moving;
        return;
    }
    m_mode = Mode::Selecting;
    DrawInsert(-1);
    const std::vector<int> selected = m_list.Selection();
    if (selected.empty() || source < 0 || entry < 0)
        return;
    // Inside the block, onto the source or just below it, the block would stay where it is.
    if ((entry >= selected.front() && entry <= selected.back()) || entry == source || entry == source + 1)
        return;
    int moved = 0;
    const int first = MoveSelection(entry, moved);
    if (first >= 0)
        TrackSelection(first, first + moved, first < m_anchor, false);
}

void KvDragList::CancelDrag()
{
    m_mode = Mode::Selecting;
    for (int i : m_list.Selection())
        m_list.SetSelected(i, false);
    DrawInsert(-1);
}

int KvDragList::MoveSelection(int destination, int& moved)
{
    const std::vector<int> selected = m_list.Selection();
    moved = static_cast<int>(selected.size());
    if (selected.empty())
        return -1;
    std::vector<int> rest;
    // rest gathers the unselected indexes in ascending order, walking the ascending selection in
    // step.
    for (int i = 0, k = 0; i < m_list.Count(); ++i) {
        if (k < moved && selected[static_cast<std::size_t>(k)] == i)
            ++k;
        else
            rest.push_back(i);
    }
    std::vector<KvListEntry> block(selected.size());
    // Deleting from the back keeps the lower indexes valid; every deleted entry before destination
    // shifts it down by one. With 5 entries, {1,2} selected and destination 4, destination ends at
    // 2 and the order becomes [0,3,1,2,4].
    for (int k = moved - 1; k >= 0; --k) {
        const int index = selected[static_cast<std::size_t>(k)];
        block[static_cast<std::size_t>(k)] = m_list.Entry(index);
        m_list.Delete(index);
        if (index < destination)
            --destination;
    }
    for (int k = 0; k < moved; ++k)
        m_list.Insert(destination + k, block[static_cast<std::size_t>(k)]);
    if (m_onReordered) {
        // After the adjustment, destination equals the number of unselected entries that stay
        // before the block.
        std::vector<int> order(rest.begin(), rest.begin() + destination);
        order.insert(order.end(), selected.begin(), selected.end());
        order.insert(order.end(), rest.begin() + destination, rest.end());
        m_onReordered(order);
    }
    return destination;
}

void KvDragList::Button(int id)
{
    const int count = m_list.Count();
    const std::vector<int> selected = m_list.Selection();
    if (selected.empty()) {
        const int caret = m_list.Caret();
        // Without a selection, the caret moves one place and never leaves the list.
        const int next = id == kDragButtonUp ? caret - 1 : caret + 1;
        if (next >= 0 && next < count)
            m_list.SetCaret(next);
        return;
    }
    // Up inserts before the entry above the block; down inserts after the entry below it, so
    // selected.back() + 2. At the top or bottom this falls outside 0..count and nothing moves.
    const int destination = id == kDragButtonUp ? selected.front() - 1 : selected.back() + 2;
    if (destination < 0 || destination > count)
        return;
    int moved = 0;
    const int first = MoveSelection(destination, moved);
    if (first >= 0)
        TrackSelection(first, first + moved, id == kDragButtonUp, false);
}

bool KvDragList::CtrlArrow(bool up)
{
    if (!m_ctrl)
        return false;
    Button(up ? kDragButtonUp : kDragButtonDown);
    return true;
}

void KvDragList::ShiftClick(int entry)
{
    if (entry < 0 || entry >= m_list.Count())
        return;
    // A missing or stale anchor is replaced by the clicked entry.
    if (m_anchor < 0 || m_anchor >= m_list.Count())
        m_anchor = entry;
    TrackSelection(std::min(m_anchor, entry), std::max(m_anchor, entry) + 1, false, true);
    m_list.SetCaret(entry);
}

void KvDragList::TrackSelection(int first, int end, bool upward, bool keepCaret)
{
    // Only entries whose state differs are touched.
    for (int i = 0; i < m_list.Count(); ++i) {
        const bool inside = i >= first && i < end;
        if (m_list.IsSelected(i) != inside)
            m_list.SetSelected(i, inside);
    }
    // The caret goes to the block's edge in the direction of the move.
    if (!keepCaret && end > first)
        m_list.SetCaret(upward ? first : end - 1);
}
