/*
 * Each alert dialog acts as a view over one KvAlertForm. The constructor routes every control
 * notification to a form call, followed by either ShowAll or ShowCriterion. ShowAll refills the
 * board list (security kind only), the subject, criterion and operator lists and the enable
 * states, then calls ShowCriterion. ShowCriterion refreshes the criterion marks, the operator and
 * the value or percent field. m_bShowing is set while the dialog writes its own controls, so
 * ValueTyped ignores the change notifications those writes cause. Cancel runs onOK, so the form is
 * closed and the dialog returns IDOK on every way out.
 */
#include "kv32/ui/dialogs/alerts/alert_def_dlgs.h"

#include <memory>

#include "kv32/logic/res/alert_dialog_ids.h"
#include "kvcore/ui/plain_num_edit_widget.h"

// subjectRow is only stored here; onInitDialog hands it to the form's Open once the controls
// exist.
CAlertDefDlg::CAlertDefDlg(KvAlertKind kind, uint32_t templateId, int subjectRow, QWidget* parent)
    : CKvDialog(Kv32AlertDialog(templateId), parent)
    , m_form(kind)
    , m_nSubjectRow(subjectRow)
{
    fw::CommandMap& map = commands();
    // A new board or subject can change every list below it, so both handlers redraw everything
    // with ShowAll.
    map.onNotify(IDC_ALERT_BOARD, fw::Notify::SelChange, [this] {
        m_form.ChooseBoard(curSel(IDC_ALERT_BOARD));
        ShowAll();
    });
    map.onNotify(IDC_ALERT_SUBJECT, fw::Notify::SelChange, [this] {
        m_form.ChooseSubject(curSel(IDC_ALERT_SUBJECT));
        ShowAll();
    });
    // Criterion and operator changes leave the board and subject lists alone, so only the
    // criterion part is refreshed.
    map.onNotify(IDC_ALERT_CRITERION, fw::Notify::SelChange, [this] {
        m_form.ChooseCriterion(curSel(IDC_ALERT_CRITERION));
        ShowCriterion();
    });
    map.onNotify(IDC_ALERT_OPERATOR, fw::Notify::SelChange, [this] {
        m_form.ChooseOperator(curSel(IDC_ALERT_OPERATOR));
        ShowCriterion();
    });
    // Both value fields go through ValueTyped, which drops the notifications the dialog causes
    // when it writes the field itself.
    map.onNotify(IDC_ALERT_VALUE, fw::Notify::Change, [this] { ValueTyped(IDC_ALERT_VALUE); });
    map.onNotify(IDC_ALERT_PERCENT, fw::Notify::Change, [this] { ValueTyped(IDC_ALERT_PERCENT); });
    // Create can switch editing on, which changes the lists and enable states, so the whole dialog
    // is redrawn.
    map.onNotify(IDC_ALERT_CREATE, fw::Notify::Clicked, [this] {
        m_form.Create();
        ShowAll();
    });
    map.onNotify(IDC_ALERT_CLEAR, fw::Notify::Clicked, [this] {
        m_form.Clear();
        ShowCriterion();
    });
    // Redraw of the criterion list is off while ClearAll runs and ShowCriterion rewrites the
    // changed lines, then turned back on.
    map.onNotify(IDC_ALERT_CLEAR_ALL, fw::Notify::Clicked, [this] {
        setRedraw(IDC_ALERT_CRITERION, false);
        m_form.ClearAll();
        ShowCriterion();
        setRedraw(IDC_ALERT_CRITERION, true);
    });
}

// The text limits are set before the edits are wrapped in number widgets. The percent widget
// exists only for the security kind. Open runs after the widgets are in place so that ShowAll can
// fill them. The method returns false because the focus has already been placed on the subject
// list.
bool CAlertDefDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    m_value.LimitText(kAlertValueLimit);
    m_percent.LimitText(kAlertValueLimit);
    setItemWidget(IDC_ALERT_VALUE, std::make_unique<KvPlainNumEditWidget>(m_value));
    if (m_form.Kind() == KvAlertKind::Security)
        setItemWidget(IDC_ALERT_PERCENT, std::make_unique<KvPlainNumEditWidget>(m_percent));
    m_form.Open(m_nSubjectRow);
    ShowAll();
    gotoItem(IDC_ALERT_SUBJECT);
    return false;
}

// The board and subject lists are emptied and refilled on every call. When editing is off, the
// criterion and operator lists stay empty and the editing controls are disabled. Create has its
// own enable rule.
void CAlertDefDlg::ShowAll()
{
    m_bShowing = true;
    if (m_form.Kind() == KvAlertKind::Security) {
        resetContent(IDC_ALERT_BOARD);
        for (const std::string& board : m_form.Boards())
            addString(IDC_ALERT_BOARD, board);
        setCurSel(IDC_ALERT_BOARD, m_form.Board());
    }
    resetContent(IDC_ALERT_SUBJECT);
    for (const std::string& subject : m_form.Subjects())
        addString(IDC_ALERT_SUBJECT, subject);
    setCurSel(IDC_ALERT_SUBJECT, m_form.Subject());

    const bool editing = m_form.EditingEnabled();
    resetContent(IDC_ALERT_CRITERION);
    resetContent(IDC_ALERT_OPERATOR);
    if (editing) {
        for (const std::string& line : m_form.CriterionLines())
            addString(IDC_ALERT_CRITERION, line);
        for (const std::string& op : KvAlertForm::OperatorTexts())
            addString(IDC_ALERT_OPERATOR, op);
    }
    for (uint32_t id : { IDC_ALERT_CRITERION, IDC_ALERT_OPERATOR, IDC_ALERT_VALUE, IDC_ALERT_PERCENT,
             IDC_ALERT_CLEAR, IDC_ALERT_CLEAR_ALL })
        enableItem(id, editing);
    enableItem(IDC_ALERT_CREATE, m_form.CreateEnabled());
    // m_bShowing is cleared before the call because ShowCriterion sets and clears it itself.
    m_bShowing = false;
    ShowCriterion();
}

// Only the first min(form lines, list items) entries are compared. For example, with five lines
// where only the third line's mark changed, just index 2 is deleted and reinserted. The selection
// is set again afterwards because deleting the selected line can drop it.
void CAlertDefDlg::RewriteLines()
{
    // Lines whose mark changed are written again in their place.
    const std::vector<std::string>& lines = m_form.CriterionLines();
    for (int i = 0; i < static_cast<int>(lines.size()) && i < itemCount(IDC_ALERT_CRITERION); ++i) {
        if (itemString(IDC_ALERT_CRITERION, i) != lines[static_cast<size_t>(i)]) {
            deleteString(IDC_ALERT_CRITERION, i);
            insertString(IDC_ALERT_CRITERION, i, lines[static_cast<size_t>(i)]);
        }
    }
    setCurSel(IDC_ALERT_CRITERION, m_form.Criterion());
}

// For the security kind, a percent criterion hides the operator and value controls and shows the
// percent field and its explanation. The other kinds use only the value field.
void CAlertDefDlg::ShowCriterion()
{
    m_bShowing = true;
    RewriteLines();
    setCurSel(IDC_ALERT_OPERATOR, m_form.OperatorPosition());

    const bool percent = m_form.PercentKind();
    if (m_form.Kind() == KvAlertKind::Security) {
        for (uint32_t id :
            { IDC_ALERT_OPERATOR_LABEL, IDC_ALERT_OPERATOR, IDC_ALERT_VALUE_LABEL, IDC_ALERT_VALUE })
            showItem(id, !percent);
        showItem(IDC_ALERT_PERCENT, percent);
        showItem(IDC_ALERT_EXPLANATION, percent);
        setItemText(IDC_ALERT_EXPLANATION, m_form.Explanation());
    }
    // The active field takes the form's number of decimals. Its text is written only when it
    // differs from the form's text.
    CDecEdit& field = percent ? m_percent : m_value;
    field.SetDecMax(m_form.ValueDecimals());
    const uint32_t fieldId = percent ? IDC_ALERT_PERCENT : IDC_ALERT_VALUE;
    if (itemText(fieldId) != m_form.ValueText())
        setItemText(fieldId, m_form.ValueText());
    m_bShowing = false;
}

// The form takes the typed text, and only the criterion lines are redrawn; the field itself is not
// written back.
void CAlertDefDlg::ValueTyped(uint32_t id)
{
    if (m_bShowing)
        return;
    m_form.TypeValue(itemText(id));
    // A percent criterion's mark follows the number; the text typed stays as it is.
    RewriteLines();
}

// Openers retest the changed alerts only on IDOK, which this always returns after closing the
// form.
void CAlertDefDlg::onOK()
{
    m_form.Close();
    endDialog(fw::IDOK);
}

void CAlertDefDlg::onCancel()
{
    // Every change is already in the alert record: the windows must hear of it.
    onOK();
}

// The three subclasses only fix the alert kind and the dialog template.
CTraderAlertDlg::CTraderAlertDlg(int userRow, QWidget* parent)
    : CAlertDefDlg(KvAlertKind::User, IDD_TRADER_ALERT, userRow, parent)
{
}

CFirmAlertDlg::CFirmAlertDlg(int firmRow, QWidget* parent)
    : CAlertDefDlg(KvAlertKind::Firm, IDD_FIRM_ALERT, firmRow, parent)
{
}

CSecAlertDlg::CSecAlertDlg(int securityRow, QWidget* parent)
    : CAlertDefDlg(KvAlertKind::Security, IDD_SEC_ALERT, securityRow, parent)
{
}
