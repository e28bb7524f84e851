/*
 * Implements the list-box port over a QListWidget, each entry being a text plus a 64-bit number
 * kept under the item data role. Indexes out of range are tolerated: reads give an empty entry, 0
 * or false, writes do nothing, and inserts append.
 */
#include "kvcore/ui/list_widget_port.h"

#include <QListWidget>

#include "fw/ui/text.h"

namespace {

// The role fw::Dialog keeps item data under.
constexpr int kItemDataRole = Qt::UserRole + 1;

} // namespace

int KvListWidgetPort::Count() const
{
    return m_list.count();
}

KvListEntry KvListWidgetPort::Entry(int index) const
{
    const QListWidgetItem* item = m_list.item(index);
    if (item == nullptr)
        return {};
    // An item with no number stored reads as 0.
    return KvListEntry { fw::fromQt(item->text()), item->data(kItemDataRole).toULongLong() };
}

int KvListWidgetPort::Insert(int index, const KvListEntry& entry)
{
    auto* item = new QListWidgetItem(fw::toQt(entry.text));
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(entry.data));
    // Index -1 or past the end appends: with 3 items, index 7 becomes 3.
    if (index < 0 || index > m_list.count())
        index = m_list.count();
    m_list.insertItem(index, item); // the list owns the item
    // The row the item actually got, which the caller needs after an out-of-range index.
    return m_list.row(item);
}

void KvListWidgetPort::InsertBlock(int index, const std::vector<KvListEntry>& entries)
{
    if (entries.empty())
        return;
    if (index < 0 || index > m_list.count())
        index = m_list.count();
    // One insertion of all the texts, then the data: the list lays itself out once.
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const KvListEntry& entry : entries)
        texts.push_back(fw::toQt(entry.text));
    const bool updates = m_list.updatesEnabled();
    // The earlier state is restored, not forced on, so an insertion inside an outer disabled
    // stretch stays disabled.
    m_list.setUpdatesEnabled(false);
    m_list.insertItems(index, texts);
    {
        // The data is no text to show: nobody need hear of it item by item.
        const QSignalBlocker quiet(m_list.model());
        // insertItems placed the new items at index through index + n - 1, so the i-th entry's
        // item is at index + i.
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_list.item(index + static_cast<int>(i))
                ->setData(kItemDataRole, QVariant::fromValue<qulonglong>(entries[i].data));
    }
    m_list.setUpdatesEnabled(updates);
}

std::uint64_t KvListWidgetPort::Data(int index) const
{
    const QListWidgetItem* item = m_list.item(index);
    return item == nullptr ? 0 : item->data(kItemDataRole).toULongLong();
}

void KvListWidgetPort::Delete(int index)
{
    // takeItem removes the item from the list, and delete frees it.
    if (index >= 0 && index < m_list.count())
        delete m_list.takeItem(index);
}

void KvListWidgetPort::Clear()
{
    m_list.clear();
}

bool KvListWidgetPort::IsSelected(int index) const
{
    const QListWidgetItem* item = m_list.item(index);
    return item != nullptr && item->isSelected();
}

void KvListWidgetPort::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* item = m_list.item(index))
        item->setSelected(selected);
}

int KvListWidgetPort::Caret() const
{
    return m_list.currentRow();
}

void KvListWidgetPort::SetCaret(int index)
{
    if (index == -1) {
        // -1 clears the current row without touching the selection.
        m_list.setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        return;
    }
    if (index < 0 || index >= m_list.count())
        return;
    // NoUpdate moves only the caret; the selection stays as it is, and the entry is scrolled into
    // view.
    m_list.setCurrentRow(index, QItemSelectionModel::NoUpdate);
    m_list.scrollToItem(m_list.item(index));
}
