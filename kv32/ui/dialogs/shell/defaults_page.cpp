/*
 * Edits the default selections as one property page. These are whether a default trading account
 * is used and which one, whether a default reference is used, the list of stored references with
 * the selected one, and the add-new option. onInitDialog loads them from DefSelTable and the
 * session's account list. The handlers keep each check box consistent with its list and mark the
 * page modified. onApply writes the whole page back in a single UpdateFromDialog call.
 */
#include "kv32/ui/dialogs/shell/defaults_page.h"

#include <vector>

#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/ui/sendable_text.h"

namespace {

std::string Trimmed(const std::string& s)
{
    // Only spaces and tabs count as blanks; an all-blank text becomes empty, and "  ABC\t" becomes
    // "ABC".
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

COptionsDefaultsPg::COptionsDefaultsPg()
    : CTPropertyPage(Kv32ShellDialog(IDD_DEFAULT_SELECTION))
{
    commands().onNotify(IDC_DEFSEL_ACCOUNT_CHECK, fw::Notify::Clicked,
        [this] { Checked(IDC_DEFSEL_ACCOUNT_CHECK, IDC_DEFSEL_ACCOUNTS); });
    commands().onNotify(IDC_DEFSEL_BROKER_CHECK, fw::Notify::Clicked,
        [this] { Checked(IDC_DEFSEL_BROKER_CHECK, IDC_DEFSEL_BROKERS); });
    commands().onNotify(IDC_DEFSEL_ADD_NEW, fw::Notify::Clicked, [this] { setModified(); });
    commands().onNotify(IDC_DEFSEL_ACCOUNTS, fw::Notify::SelChange, [this] { setModified(); });
    commands().onNotify(IDC_DEFSEL_BROKERS, fw::Notify::SelChange, [this] { setModified(); });
    commands().onNotify(IDC_DEFSEL_ADD, fw::Notify::Clicked, [this] { AddReference(); });
    commands().onNotify(IDC_DEFSEL_DELETE, fw::Notify::Clicked, [this] { DeleteReference(); });
}

bool COptionsDefaultsPg::onInitDialog()
{
    CTPropertyPage::onInitDialog();
    const CDefSelTable& table = DefSelTable();
    // Slots 0, 1 and 2 of m_anChoice hold the account, reference and add-new choices.
    checkButton(IDC_DEFSEL_ACCOUNT_CHECK, table.m_anChoice[0] != 0);
    checkButton(IDC_DEFSEL_BROKER_CHECK, table.m_anChoice[1] != 0);
    checkButton(IDC_DEFSEL_ADD_NEW, table.m_anChoice[2] != 0);

    int account = -1;
    if (const CTrAccLocalArray* accounts = GetCurrentSessionData()) {
        for (const CTrAccLocal& a : accounts->m_entries) {
            const int index = addString(IDC_DEFSEL_ACCOUNTS, a.account);
            if (a.account == table.m_sText)
                account = index;
        }
    }
    // With no accounts the account choice cannot apply, so it is cleared and disabled.
    if (itemCount(IDC_DEFSEL_ACCOUNTS) == 0) {
        checkButton(IDC_DEFSEL_ACCOUNT_CHECK, 0);
        enableItem(IDC_DEFSEL_ACCOUNT_CHECK, false);
    } else if (account >= 0) {
        setCurSel(IDC_DEFSEL_ACCOUNTS, account);
    } else {
        // The stored account is gone: the first one stands in for it.
        setCurSel(IDC_DEFSEL_ACCOUNTS, 0);
        // A checked choice now names a different account from the stored one, so the page is
        // marked modified to get that saved.
        if (isButtonChecked(IDC_DEFSEL_ACCOUNT_CHECK))
            setModified();
    }

    std::vector<std::string> items;
    int selected = -1;
    table.FillList(items, selected);
    for (const std::string& item : items)
        addString(IDC_DEFSEL_BROKERS, item);
    setCurSel(IDC_DEFSEL_BROKERS, selected);
    // With no references the check is cleared. The page is marked modified first, and only when
    // the check was on, so that the change gets saved.
    if (items.empty()) {
        if (isButtonChecked(IDC_DEFSEL_BROKER_CHECK))
            setModified();
        checkButton(IDC_DEFSEL_BROKER_CHECK, 0);
        enableItem(IDC_DEFSEL_BROKER_CHECK, false);
    }
    return true;
}

void COptionsDefaultsPg::Checked(uint32_t checkId, uint32_t listId)
{
    // Checking the box selects the first entry when the list has entries but none is selected, so
    // a checked choice has a value.
    if (isButtonChecked(checkId) && curSel(listId) < 0 && itemCount(listId) > 0)
        setCurSel(listId, 0);
    setModified();
}

void COptionsDefaultsPg::AddReference()
{
    // A reference kept here goes out with the user's orders later: a character the host's code
    // page lacks is named now, while the user still sees what was typed.
    if (!KvSendableFields(*this))
        return;
    // An empty text after trimming adds nothing, and a duplicate of an existing entry is ignored.
    const std::string text = Trimmed(itemText(IDC_DEFSEL_NEW_REFERENCE));
    if (text.empty())
        return;
    // Exact comparison: references differing in case are different references.
    for (int i = 0; i < itemCount(IDC_DEFSEL_BROKERS); ++i)
        if (itemString(IDC_DEFSEL_BROKERS, i) == text)
            return;
    // After an add the reference check is enabled again, since the list is no longer empty; the
    // new entry is not selected.
    addString(IDC_DEFSEL_BROKERS, text);
    setItemText(IDC_DEFSEL_NEW_REFERENCE, std::string());
    enableItem(IDC_DEFSEL_BROKER_CHECK, true);
    setModified();
}

void COptionsDefaultsPg::DeleteReference()
{
    const int sel = curSel(IDC_DEFSEL_BROKERS);
    if (sel < 0)
        return;
    // Deleting can leave no selection. While the check is on, the first entry is selected so that
    // the checked choice keeps a value.
    deleteString(IDC_DEFSEL_BROKERS, sel);
    if (itemCount(IDC_DEFSEL_BROKERS) == 0) {
        checkButton(IDC_DEFSEL_BROKER_CHECK, 0);
        enableItem(IDC_DEFSEL_BROKER_CHECK, false);
    } else if (isButtonChecked(IDC_DEFSEL_BROKER_CHECK)) {
        setCurSel(IDC_DEFSEL_BROKERS, 0);
    }
    setModified();
}

bool COptionsDefaultsPg::onApply()
{
    std::vector<std::string> items;
    for (int i = 0; i < itemCount(IDC_DEFSEL_BROKERS); ++i)
        items.push_back(itemString(IDC_DEFSEL_BROKERS, i));
    // With no account selected an empty string is passed; the reference selection is passed as an
    // index, -1 for none.
    const int account = curSel(IDC_DEFSEL_ACCOUNTS);
    DefSelTable().UpdateFromDialog(isButtonChecked(IDC_DEFSEL_ACCOUNT_CHECK) != 0,
        account >= 0 ? itemString(IDC_DEFSEL_ACCOUNTS, account) : std::string(),
        isButtonChecked(IDC_DEFSEL_BROKER_CHECK) != 0, items, curSel(IDC_DEFSEL_BROKERS),
        isButtonChecked(IDC_DEFSEL_ADD_NEW) != 0);
    return true;
}
