/*
 * A dialog that reads no reply and lets OK through, by button or by accept, only when
 * KvSendableFields approves its fields.
 */
#include "kvcore/gridview/dialog_vorl.h"

#include "kvcore/ui/sendable_text.h"

CTDialogVorl::CTDialogVorl(uint32_t templateId, QWidget* parent) : fw::Dialog(templateId, parent) { }

CTDialogVorl::~CTDialogVorl() = default;

int CTDialogVorl::Decode(CRecordReader&) { return 0; }

void CTDialogVorl::onNotify(uint32_t id, fw::Notify code)
{
    // Returning here swallows the OK click; accept applies the same check for Enter.
    if (code == fw::Notify::Clicked && id == fw::kIdOk && !KvSendableFields(*this))
        return;
    fw::Dialog::onNotify(id, code);
}

void CTDialogVorl::accept()
{
    if (KvSendableFields(*this))
        fw::Dialog::accept();
}
