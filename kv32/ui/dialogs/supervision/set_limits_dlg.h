// The set limits dialog: the warning, hard and order limits of a firm, a user
// or a trading account and the cash pool they belong to, sent as one limits
// transaction. Its rules are in set_limits_form.h.
#pragma once

#include "kv32/logic/forms/supervision/set_limits_form.h"
#include "kv32/ui/dialogs/kv_dialog.h"
#include "kvcore/controls/num_edit.h"

class CSetLimitsDlg : public CKvDialog {
public:
    // kind: the cash positions window's filter type (0 firm, 1 user, 2 trading account).
    CSetLimitsDlg(const CCashLimitRow& row, int kind, QWidget* parent = nullptr);

    bool onInitDialog() override;
    void onOK() override;

private:
    // Signed whole numbers of at most 16 digits (the wire's width), no digit groups; a blank
    // edit is a limit not set. The edits keep every digit (no rounding through a double).
    void AttachLimitEdit(uint32_t id, CSignDblEdit& edit, const std::optional<long long>& value);

    CCashLimitRow m_row;
    CSignDblEdit m_warnEdit;
    CSignDblEdit m_hardEdit;
    CSignDblEdit m_orderEdit;
    int m_nKind;
    bool m_bOnlyOrderLimit = false;
};

// The cash positions window's limits commands (33176 to 33178) for its
// current row, with the window's filter type.
int KvRunSetLimits(const CCashLimitRow& row, int kind, QWidget* parent = nullptr);
