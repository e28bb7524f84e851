/*
 * The selection dialog drives a KvAlertSelectForm over three list ports: the chooser, the
 * available securities and the selection. Every button and list notification goes through the act
 * wrapper, which runs a form step and then ShowState to refresh the button states. The template's
 * selection control is replaced by a CAlertSelectionList, whose Delete key sends removeRequested.
 * The caller's index vector is held by reference and given to the form, which writes it through
 * Accept on OK.
 */
#include "kv32/ui/dialogs/alerts/alert_select_dlg.h"

#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>

#include "fw/ui/text.h"
#include "kv32/logic/res/shell_strings.h"
#include "kvcore/ui/list_widget_port.h"

// Only an unmodified Delete removes; Delete with any modifier, and every other key, goes to the
// drag list.
void CAlertSelectionList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit removeRequested();
        return;
    }
    CDnDListBox::keyPressEvent(event);
}

CAlertSelectDlg::CAlertSelectDlg(unsigned captionId, std::vector<uint32_t>& indices, uint32_t templateId,
    QWidget* parent, bool singleChoice)
    : CKvDialog(Kv32AlertDialog(templateId), parent)
    , m_nCaptionId(captionId)
    , m_indices(indices)
    , m_bSingleChoice(singleChoice)
{
    fw::CommandMap& map = commands();
    // m_form stays null until onInitDialog creates it, so notifications that arrive earlier are
    // ignored rather than reaching a missing form.
    const auto act = [this](auto step) {
        return [this, step] {
            if (m_form) {
                step(*m_form);
                ShowState();
            }
        };
    };
    map.onNotify(IDC_SEL_BOARDS, fw::Notify::Clicked,
        act([](KvAlertSelectForm& f) { f.SetMode(KvChooserMode::Boards); }));
    map.onNotify(IDC_SEL_SECURITIES, fw::Notify::Clicked,
        act([](KvAlertSelectForm& f) { f.SetMode(KvChooserMode::Securities); }));
    map.onNotify(
        IDC_SEL_CHOOSER, fw::Notify::SelChange, act([](KvAlertSelectForm& f) { f.ChooserChanged(); }));
    // These steps do nothing to the form; they only refresh the buttons when a list's marking
    // changes.
    map.onNotify(IDC_SEL_AVAILABLE, fw::Notify::SelChange, act([](KvAlertSelectForm&) {}));
    map.onNotify(IDC_SEL_SELECTION, fw::Notify::SelChange, act([](KvAlertSelectForm&) {}));
    map.onNotify(IDC_SEL_ADD, fw::Notify::Clicked, act([](KvAlertSelectForm& f) { f.Add(); }));
    map.onNotify(IDC_SEL_ADD_ALL, fw::Notify::Clicked, act([](KvAlertSelectForm& f) { f.AddAll(); }));
    map.onNotify(IDC_SEL_REMOVE, fw::Notify::Clicked, act([](KvAlertSelectForm& f) { f.Remove(); }));
    // After everything is removed, the focus returns to the available list.
    map.onNotify(IDC_SEL_REMOVE_ALL, fw::Notify::Clicked, act([this](KvAlertSelectForm& f) {
        f.RemoveAll();
        gotoItem(IDC_SEL_AVAILABLE);
    }));
    map.onNotify(IDC_SEL_UNSELECT_CHOOSER, fw::Notify::Clicked,
        act([](KvAlertSelectForm& f) { f.UnselectChooser(); }));
    map.onNotify(IDC_SEL_UNSELECT_AVAILABLE, fw::Notify::Clicked,
        act([](KvAlertSelectForm& f) { f.UnselectAvailable(); }));
    // With single choice, a double click adds just the line under the caret; otherwise it adds the
    // marked lines, like Add.
    map.onNotify(IDC_SEL_AVAILABLE, fw::Notify::DblClk, act([this](KvAlertSelectForm& f) {
        if (m_bSingleChoice)
            f.AddLine(caretIndex(IDC_SEL_AVAILABLE));
        else
            f.Add();
    }));
    map.onNotify(IDC_SEL_SELECTION, fw::Notify::DblClk, act([](KvAlertSelectForm& f) { f.Remove(); }));
    // The default button follows the list that has the focus.
    map.onNotify(IDC_SEL_AVAILABLE, fw::Notify::SetFocus, [this] { setDefaultItem(IDC_SEL_ADD); });
    map.onNotify(IDC_SEL_SELECTION, fw::Notify::SetFocus, [this] { setDefaultItem(IDC_SEL_REMOVE); });
}

CAlertSelectDlg::~CAlertSelectDlg() = default;

// The order matters here. The ports wrap the template's lists, the new selection list replaces its
// control, and the form is built on all three ports and the index vector before Init and ShowState
// run.
bool CAlertSelectDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    setWindowTitle(fw::toQt(Kv32ShellString(m_nCaptionId)));
    m_chooser = std::make_unique<KvListWidgetPort>(*itemAs<QListWidget>(IDC_SEL_CHOOSER));
    m_available = std::make_unique<KvListWidgetPort>(*itemAs<QListWidget>(IDC_SEL_AVAILABLE));
    auto selection = std::make_unique<CAlertSelectionList>();
    m_selection = selection.get();
    // As wide as the available list, whose lines it takes.
    QWidget* available = item(IDC_SEL_AVAILABLE);
    // The width is the larger of the available list's minimum width and its preferred width.
    selection->setMinimumWidth(std::max(available->minimumWidth(), available->sizeHint().width()));
    setItemWidget(IDC_SEL_SELECTION, std::move(selection));
    connect(m_selection, &CAlertSelectionList::removeRequested, this, [this] {
        m_form->Remove();
        ShowState();
    });
    m_form = std::make_unique<KvAlertSelectForm>(
        *m_chooser, *m_available, m_selection->Port(), m_indices, m_bSingleChoice);
    m_form->Init();
    // The Boards choice starts checked.
    checkButton(IDC_SEL_BOARDS, 1);
    // With single choice, the three bulk buttons are hidden.
    if (m_bSingleChoice) {
        for (uint32_t id : { IDC_SEL_ADD_ALL, IDC_SEL_REMOVE_ALL, IDC_SEL_UNSELECT_AVAILABLE })
            showItem(id, false);
    }
    ShowState();
    gotoItem(IDC_SEL_CHOOSER);
    return false;
}

void CAlertSelectDlg::ShowState()
{
    const KvSelectButtons b = m_form->Buttons();
    enableItem(fw::kIdOk, b.ok);
    enableItem(IDC_SEL_ADD, b.add);
    enableItem(IDC_SEL_ADD_ALL, b.addAll);
    enableItem(IDC_SEL_REMOVE, b.remove);
    enableItem(IDC_SEL_REMOVE_ALL, b.removeAll);
    enableItem(IDC_SEL_UNSELECT_CHOOSER, b.unselectChooser);
    enableItem(IDC_SEL_UNSELECT_AVAILABLE, b.unselectAvailable);
}

// OK does nothing while the form's ok flag is false; only Accept writes the chosen indices into
// the caller's vector.
void CAlertSelectDlg::onOK()
{
    if (!m_form->Buttons().ok)
        return;
    m_form->Accept();
    endDialog(fw::IDOK);
}
