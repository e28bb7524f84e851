/*
 * Implements the program's dialog bases. Only the plain dialog adds behaviour: it holds back OK,
 * Enter and accept() until SendableFields() passes. The sheet and page constructors and
 * destructors just pass their arguments to the framework.
 */
#include "kv32/ui/dialogs/kv_dialog.h"

#include "kv32/logic/res/local_texts.h"
#include "kvcore/ui/sendable_text.h"

CKvDialog::CKvDialog(uint32_t templateId, QWidget* parent)
    : fw::Dialog(templateId, parent)
{
}

CKvDialog::~CKvDialog() = default;

bool CKvDialog::SendableFields()
{
    // The kept-text check runs only once every host-bound field is sendable, so the user is told
    // of one refused character at a time.
    return KvSendableFields(*this, Kv32LocalTextIds(templateId()))
        && KvKeepableFields(*this, Kv32FileKeptTextIds(templateId()));
}

void CKvDialog::onNotify(uint32_t id, fw::Notify code)
{
    // An OK click that fails the check ends here, so the base never sees it; every other
    // notification goes on to the base.
    if (code == fw::Notify::Clicked && id == fw::kIdOk && !SendableFields())
        return;
    fw::Dialog::onNotify(id, code);
}

void CKvDialog::accept()
{
    if (SendableFields())
        fw::Dialog::accept();
}

CKvPropertySheet::CKvPropertySheet(const std::string& caption, QWidget* parent)
    : fw::PropertySheet(caption, parent)
{
}

CKvPropertySheet::~CKvPropertySheet() = default;

CTPropertyPage::CTPropertyPage(uint32_t templateId)
    : fw::PropertyPage(templateId)
{
}

CTPropertyPage::~CTPropertyPage() = default;
