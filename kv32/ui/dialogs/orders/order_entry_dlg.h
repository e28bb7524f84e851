// The order entry dialog: the order form's state on the screen and the
// user's actions handed to it; the form (kv32/logic/forms/orders/order_entry_form.h)
// holds every rule.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kv32/logic/forms/orders/order_entry_form.h"
#include "kvcore/controls/num_edit.h"
#include "kvcore/gridview/dialog_vorl.h"

class CQuoteWnd;

class COrderEntryDlg : public CTDialogVorl {
    Q_OBJECT
public:
    // side: 1 buy, other sell; primary: nonzero selects the primary-distribution
    // layout; preset: board, security, price and quantity come from SetPreset;
    // copyMethods: the methods of the order selected in the orders window are copied.
    COrderEntryDlg(int side, int primary, QWidget* parent = nullptr, int preset = 0, int copyMethods = 0);
    ~COrderEntryDlg() override;

    void SetPreset(const std::string& board, const std::string& security, const std::string& price,
        const std::string& quantity, bool priceIsYield);
    // Private-order mode on the private order book's entry at this index.
    void SetPrivateOrder(int index);

    COrderEntryForm& Form() { return m_form; }
    CQuoteWnd* QuoteWindow() const { return m_quote.get(); }

    bool onInitDialog() override;
    void onOK() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Show();
    void After(); // the form changed: show it, move the focus, the quote window
    bool UnderBox() const; // a box (or another modal window) is up over the dialog
    void FromWidgets(uint32_t id);
    void Paint();
    // The numeric edit of a number field; null for any other control.
    KvDblEditBase* NumberEdit(uint32_t id);
    void AttachNumberEdits();
    // The field takes the form's format and shows the form's text.
    void ShowNumber(uint32_t id, KvDblEditBase& edit, const KvFormControl& c);

    COrderEntryForm m_form;
    CSignDblEdit m_priceEdit;
    CDblEdit m_quantityEdit;
    CDblEdit m_hiddenEdit;
    CDblEdit m_minFillEdit;
    CDblEdit m_triggerEdit;
    std::map<uint32_t, KvNumberFieldFormat> m_numberFormats; // as last applied
    bool m_bSyncing = false;
    std::unique_ptr<CQuoteWnd> m_quote;
};
