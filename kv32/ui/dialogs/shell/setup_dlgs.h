// The Bench Setup dialog and the About box.
#pragma once

#include <array>
#include <cstdint>

#include "kv32/logic/forms/shell/setup_rules.h"
#include "kv32/ui/dialogs/kv_dialog.h"
#include "kvcore/dialogs/plain_num_edit.h"

class COptionsDlg : public CKvDialog {
    Q_OBJECT
public:
    explicit COptionsDlg(QWidget* parent = nullptr);
    bool onInitDialog() override;
    void onOK() override;

    const KvSetup& Values() const { return m_setup; }

private:
    void UpdateOk();
    bool EndTimeValid() const;
    void ChooseColour(bool buy);
    KvSetup m_setup;
    // The colour dialog's sixteen custom colours while the dialog is open.
    std::array<uint32_t, 16> m_custom {};
    // "Show Price Changes" alone may be negative (a colour held for good): digits with a sign.
    CSignNumEdit m_priceSlices;
};

class CAboutDlg : public CKvDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    bool onInitDialog() override;
};
