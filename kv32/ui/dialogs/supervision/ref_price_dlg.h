// The reference price dialog: a security's reference price set to a typed
// value or to its upper or lower price limit, and the change announced to the
// exchange. Its rules are in ref_price_form.h.
#pragma once

#include <string>
#include <vector>

#include "kv32/ui/dialogs/kv_dialog.h"
#include "kv32/logic/forms/supervision/ref_price_form.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/controls/num_edit.h"

// In the limit modes a limit the host has not sent yet (a bond's limits come in a later page of
// the day's catch-up) is not offered as zero: the field starts empty with the reason beside it,
// and the dialog follows the security table until the limit arrives, then offers it. What the
// user types meanwhile stays: the arriving limit is then only named beside the field. A limit of
// zero that the host did send is offered as zero, with OK off.
class CRefPriceLimitDlg : public CKvDialog, private CTableUpdateListener {
public:
    explicit CRefPriceLimitDlg(int mode = kRefPriceTyped, QWidget* parent = nullptr);
    ~CRefPriceLimitDlg() override;

    bool onInitDialog() override;
    void onOK() override;

    int Mode() const { return m_nMode; }
    int SecurityRow() const { return m_nSecurity; }
    const std::string& PreviousValue() const { return m_sPrevious; }

private:
    void OnTableUpdate(uint16_t tableId, const fw::RowHint* hint) override;
    // The limit of the mode in the field, or the reason it is not there yet.
    void ShowLimit();
    void BoardChanged();
    void SecurityChanged();
    void PriceChanged();
    void PriceLeft();
    void ChooseSecurity(int row);
    // A typed value not sent yet: asks whether to send it before it is left.
    void AskToSave();
    bool Save();
    int Decimals() const;
    // The value sent last, in these decimals as the field shows them; empty when none or when it
    // has more decimals.
    std::string PreviousInDecimals(int decimals) const;

    int m_nMode;
    int m_nBoard = -1;
    int m_nSecurity = -1;
    std::vector<CBoardSecurity> m_securities;
    std::string m_sPrevious; // the value sent last in this dialog, as shown
    bool m_bChanged = false;
    std::string m_sLimitCode; // the security whose limit is awaited; empty when none is
    // The price: a decimal edit of 9 digits in the security's decimals, without digit groups.
    CDblEdit m_priceEdit;
};

// The main frame's commands: 33077 a typed value, 33187 the upper limit,
// 33188 the lower limit, for the securities window's current security.
int KvRunRefPrice(int mode, QWidget* parent = nullptr);
