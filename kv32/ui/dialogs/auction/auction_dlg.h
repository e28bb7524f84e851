// The primary and the buy-back auction calculation dialogs: the state of
// CAuctionForm on the screen and the user's actions handed to it; the result
// table is a CAuctionGrid.
#pragma once

#include "kv32/logic/forms/auction/auction_form.h"
#include "kv32/ui/dialogs/auction/auction_grid.h"
#include "kv32/ui/dialogs/kv_dialog.h"
#include "kvcore/controls/num_edit.h"

class CAuctionDlg : public CKvDialog {
    Q_OBJECT
public:
    CAuctionDlg(KvAuctionKind kind, QWidget* parent = nullptr);
    ~CAuctionDlg() override;

    bool onInitDialog() override;
    // "&Close" ends the dialog as Cancel does.
    void onOK() override;

    CAuctionForm& Form() { return m_form; }
    CAuctionGrid& Grid() { return m_grid; }

private:
    void After();
    void Show();
    void OpenDeal();

    void AttachNumEdits();
    // Puts the engine's window in place of the item, keeping the item's enabled state.
    void AttachNumEdit(uint32_t id, CBaseNumEdit& edit);
    void ShowLimitFormat();

    CAuctionForm m_form;
    CAuctionGrid m_grid;
    // The limit: a decimal edit of 9 digits in the security's decimals.
    CSignDblEdit m_limitEdit;
    // The sizes: whole numbers of at most 16 digits, none negative (kept exact beyond a double's
    // digits); the increment a 32-bit whole number.
    CDblEdit m_minEdit;
    CDblEdit m_maxEdit;
    CIntEdit m_incrementEdit;
    int m_nLimitDecimals = -1; // as last applied
    bool m_bSyncing = false;
};

class CPrimaryAuctionDlg : public CAuctionDlg {
    Q_OBJECT
public:
    explicit CPrimaryAuctionDlg(QWidget* parent = nullptr);
    ~CPrimaryAuctionDlg() override;
};

class CBuyBackAuctionDlg : public CAuctionDlg {
    Q_OBJECT
public:
    explicit CBuyBackAuctionDlg(QWidget* parent = nullptr);
    ~CBuyBackAuctionDlg() override;
};

// The commands' work: the dialog of the kind, with no parent, run modally.
int KvRunAuctionDialog(KvAuctionKind kind);
