// The bases of the program's own dialogs: plain dialogs, property sheets and
// the pages of the options sheet. They give every dialog of the program a
// class identity of its own (metaObject()->className()), so code can tell the
// program's dialogs apart, and one place for behaviour all of them share.
// Dialogs that talk to the host derive from kvcore's dialog instead.
#pragma once

#include <cstdint>
#include <string>

#include "fw/ui/dialog.h"
#include "fw/ui/propertysheet.h"

class CKvDialog : public fw::Dialog {
    Q_OBJECT
public:
    explicit CKvDialog(uint32_t templateId, QWidget* parent = nullptr);
    ~CKvDialog() override;

    // Every typed text field of the template that is shown and open to typing and goes to the
    // host (kv32/logic/res/local_texts.h) holds only characters the host's code page carries;
    // otherwise false, the user told which character of which field (the first) cannot be sent,
    // and that field given the focus. A text kept in a Windows-1250 file of the user's instead is
    // refused the same way, as a character that cannot be kept. OK and Enter ask this before the dialog's own OK runs; a
    // button that sends otherwise asks it first.
    bool SendableFields();

    void onNotify(uint32_t id, fw::Notify code) override;

protected:
    void accept() override;
};

class CKvPropertySheet : public fw::PropertySheet {
    Q_OBJECT
public:
    explicit CKvPropertySheet(const std::string& caption, QWidget* parent = nullptr);
    ~CKvPropertySheet() override;
};

class CTPropertyPage : public fw::PropertyPage {
    Q_OBJECT
public:
    explicit CTPropertyPage(uint32_t templateId);
    ~CTPropertyPage() override;
};
