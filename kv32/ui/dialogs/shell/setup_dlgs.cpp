/*
 * Edits the bench setup and shows the About box. On init, COptionsDlg copies the current KvSetup
 * and the session's custom colours into members and writes them to edits and buttons. It keeps OK
 * enabled only while SetupOkEnabled accepts the edits' text and the trading end time. onOK reads
 * the controls back into a copy, applies it with KvApplySetup and rereads the applied setup. It
 * then writes the custom colours back to the session. CAboutDlg builds the version text and a tree
 * of component versions.
 */
#include "kv32/ui/dialogs/shell/setup_dlgs.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QTreeWidget>

#include "fw/core/msgbox.h"
#include "fw/core/paths.h"
#include "fw/core/strings.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/icons.h"
#include "fw/ui/text.h"
#include "kv32/logic/host/component_check.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/version_info.h"
#include "kvcore/dialogs/get_color.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/ui/big_icon_button.h"
#include "kvcore/ui/plain_num_edit_widget.h"

namespace {

// String ids passed to fw::loadString for the first two lines of the About text.
constexpr unsigned kAppTitle = 57344;
constexpr unsigned kCoreAboutText = 30014;

struct Letter {
    uint32_t id;
    char letter;
};
// Maps each display-type radio button to the letter kept in KvSetup::displayType. onInitDialog and
// onOK both walk this table, so a new type needs only a row here.
constexpr Letter kDisplayTypes[] = {
    { IDC_SETUP_TE_DEFAULT, ' ' },
    { IDC_SETUP_URGENT, 'P' },
    { IDC_SETUP_REGULAR, 'S' },
    { IDC_SETUP_NON_DISPLAY, 'N' },
};

} // namespace

// ---- Bench Setup ----

COptionsDlg::COptionsDlg(QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_BENCH_SETUP), parent)
{
    for (uint32_t id : { IDC_SETUP_TIME_SLICE, IDC_SETUP_LOGO, IDC_SETUP_INFORM_BY, IDC_SETUP_BEEPS,
             IDC_SETUP_PRICE_SLICES, IDC_SETUP_ANY_SLICES, IDC_SETUP_PAGE_WIDTH, IDC_SETUP_FONT_SIZE })
        commands().onNotify(id, fw::Notify::Change, [this] { UpdateOk(); });
    commands().onNotify(IDC_SETUP_BUY_COLOR, fw::Notify::Clicked, [this] { ChooseColour(true); });
    commands().onNotify(IDC_SETUP_SELL_COLOR, fw::Notify::Clicked, [this] { ChooseColour(false); });
}

bool COptionsDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // Wraps m_priceSlices, limited to two characters, in the price slices control. The itemAs test
    // skips this when the control already is that widget.
    if (item(IDC_SETUP_PRICE_SLICES) != nullptr
        && itemAs<KvPlainNumEditWidget>(IDC_SETUP_PRICE_SLICES) == nullptr) {
        m_priceSlices.LimitText(2);
        setItemWidget(IDC_SETUP_PRICE_SLICES, std::make_unique<KvPlainNumEditWidget>(m_priceSlices));
    }
    m_setup = KvCurrentSetup();
    // The user's custom colours change with OK only, as the buy and sell colours do.
    if (const CSession* session = KvSession())
        for (size_t i = 0; i < m_custom.size(); ++i)
            m_custom[i] = session->m_settings.options.customColours[i].ref;
    const KvSetup& s = m_setup;
    // Values are shown in decimal through std::to_string, e.g. 15 as "15".
    auto number = [this](uint32_t id, int value) { setItemText(id, std::to_string(value)); };
    number(IDC_SETUP_TIME_SLICE, s.timeSlice);
    number(IDC_SETUP_HIGH_SPEED, s.highSpeedDelay);
    number(IDC_SETUP_INFORM_BY, s.informBy);
    number(IDC_SETUP_BEEPS, s.beeps);
    number(IDC_SETUP_LOGO, s.logoSeconds);
    number(IDC_SETUP_LAST_TRADES, s.lastTrades);
    number(IDC_SETUP_PRICE_SLICES, s.priceSlices);
    number(IDC_SETUP_ANY_SLICES, s.anySlices);
    number(IDC_SETUP_PAGE_WIDTH, s.pageWidth);
    number(IDC_SETUP_FONT_SIZE, s.fontSize);
    if (auto* end = itemAs<fw::DateTimeField>(IDC_SETUP_TRADING_END)) {
        // A negative endHour leaves the field unset. The date is only a carrier: onOK reads back
        // just the hour and minute.
        if (s.endHour >= 0)
            end->setValue(QDateTime(QDate(2000, 1, 1), QTime(s.endHour, s.endMinute, 0)));
        // Edits of the time rerun the OK rule, as the numeric edits wired in the constructor do.
        QObject::connect(end, &fw::DateTimeField::valueChanged, this, [this] { UpdateOk(); });
    }
    // colorMethod 0, 1 and -1 check background, foreground or none. Any other value checks none of
    // the three, and onOK then stores 0.
    checkButton(IDC_SETUP_COLOR_BACK, s.colorMethod == 0);
    checkButton(IDC_SETUP_COLOR_FORE, s.colorMethod == 1);
    checkButton(IDC_SETUP_COLOR_NONE, s.colorMethod == -1);
    checkButton(IDC_SETUP_ORDER_COLOR, s.orderColor != 0);
    checkButton(IDC_SETUP_ORDER_EXIT, s.orderExit != 0);
    checkButton(IDC_SETUP_CHANGE_TODAY, s.priceChangeMode == 0);
    checkButton(IDC_SETUP_CHANGE_LTP, s.priceChangeMode != 0);
    checkButton(IDC_SETUP_PRINT_LOG, s.printLog != 0);
    checkButton(IDC_SETUP_DIRECT_PRINT, s.directPrint != 0);
    // A displayType missing from the table checks no button, and onOK then keeps the old letter
    // because no button overwrites it.
    for (const Letter& l : kDisplayTypes)
        checkButton(l.id, s.displayType == l.letter);
    checkButton(IDC_SETUP_COPY_POSITION, s.copyWindowPos != 0);
    // Sets OK's state for the loaded values before any edit is made.
    UpdateOk();
    return true;
}

bool COptionsDlg::EndTimeValid() const
{
    auto* end = itemAs<fw::DateTimeField>(IDC_SETUP_TRADING_END);
    return end != nullptr && end->value().has_value() && end->value()->isValid();
}

void COptionsDlg::UpdateOk()
{
    // itemText is handed over as a reader so SetupOkEnabled can fetch each edit's text by id.
    enableItem(fw::kIdOk, SetupOkEnabled([this](uint32_t id) { return itemText(id); }, EndTimeValid()));
}

void COptionsDlg::ChooseColour(bool buy)
{
    // Only the member copy changes here; nothing reaches the program before onOK, so Cancel drops
    // the choice.
    fw::Color& colour = buy ? m_setup.buy : m_setup.sell;
    // The colour dialog edits the dialog's own copy of the custom colours.
    colour.ref = GetColor(m_custom.data(), colour.ref);
}

void COptionsDlg::onOK()
{
    KvSetup s = m_setup;
    // ReadSetupNumbers fills s and returns the id of a rejected edit, or 0 when all pass. Focus
    // then moves to that edit.
    const uint32_t invalid = ReadSetupNumbers([this](uint32_t id) { return itemText(id); }, s);
    if (invalid != 0) {
        KvMessageBox(Kv32ShellDialogString(IDS_INVALID_NUMBER), fw::MB_ICONSTOP);
        gotoItem(invalid);
        return;
    }
    int highSpeed = 0;
    // The high-speed delay is parsed apart with CheckSetupNumber's flag false. When the check
    // fails, the loaded value is kept instead of blocking OK.
    if (CheckSetupNumber(itemText(IDC_SETUP_HIGH_SPEED), false, highSpeed))
        s.highSpeedDelay = highSpeed;
    if (auto* end = itemAs<fw::DateTimeField>(IDC_SETUP_TRADING_END); end != nullptr && end->value()) {
        s.endHour = end->value()->time().hour();
        s.endMinute = end->value()->time().minute();
    }
    // None wins over foreground, and background is the fallback when neither is checked.
    s.colorMethod = isButtonChecked(IDC_SETUP_COLOR_NONE) ? -1
        : isButtonChecked(IDC_SETUP_COLOR_FORE)           ? 1
                                                          : 0;
    s.orderColor = isButtonChecked(IDC_SETUP_ORDER_COLOR) ? 1 : 0;
    s.orderExit = isButtonChecked(IDC_SETUP_ORDER_EXIT) ? 1 : 0;
    s.priceChangeMode = isButtonChecked(IDC_SETUP_CHANGE_LTP) ? 1 : 0;
    s.printLog = isButtonChecked(IDC_SETUP_PRINT_LOG) ? 1 : 0;
    s.directPrint = isButtonChecked(IDC_SETUP_DIRECT_PRINT) ? 1 : 0;
    for (const Letter& l : kDisplayTypes)
        if (isButtonChecked(l.id))
            s.displayType = l.letter;
    s.copyWindowPos = isButtonChecked(IDC_SETUP_COPY_POSITION) ? 1 : 0;
    KvApplySetup(s);
    // Reread so that Values() reports the setup as KvApplySetup stored it.
    m_setup = KvCurrentSetup();
    // The custom colours reach the session only through OK and only when a session exists.
    if (CSession* session = KvSession())
        for (size_t i = 0; i < m_custom.size(); ++i)
            session->m_settings.options.customColours[i].ref = m_custom[i];
    endDialog(fw::IDOK);
}

// ---- About ----

CAboutDlg::CAboutDlg(QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_ABOUT), parent)
{
}

bool CAboutDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // The program's icon at twice its size, as every message box shows it.
    auto icon = std::make_unique<CBigIcon>();
    // The window's icon ids differ from fw::kApplicationIconId, hence the explicit sizing from
    // that icon.
    icon->SizeToContent(fw::kApplicationIconId);
    setItemWidget(IDC_ABOUT_ICON, std::move(icon));
    const std::string version = KvProgramVersion();
    std::string text
        = fw::loadString(kAppTitle) + "\n" + fw::loadString(kCoreAboutText) + "\n Version " + version;
    // When the kv3userpath environment variable is set, a line showing that path is appended.
    if (const char* userPath = std::getenv("kv3userpath"))
        text += Kv32ShellDialogString(IDS_ABOUT_USER_SETTINGS) + fw::pathShown(userPath);
    setItemText(IDC_ABOUT_TEXT, text);
    // Falls back to a fixed string when no user name is available.
    if (ps != nullptr && !ps->m_sUser.empty())
        setItemText(IDC_TARGET_USER, ps->m_sUser);
    else
        setItemText(IDC_TARGET_USER, Kv32ShellDialogString(IDS_ABOUT_NO_USER));

    auto tree = std::make_unique<QTreeWidget>();
    tree->setHeaderHidden(true);
    // Builds a root line with the program version and two children: the core library's version and
    // the router library's version from InstalledComponentVersions. The router line is empty when
    // pvorl is null.
    auto* root = new QTreeWidgetItem(QStringList(fw::toQt("kv32 v" + version)));
    tree->addTopLevelItem(root);
    new QTreeWidgetItem(
        root, QStringList(fw::toQt("libkvcore.so v" + GetVersionInfo(GetCoreInstanceHandle()))));
    const std::string router
        = pvorl == nullptr ? std::string() : "libvorl.so v" + InstalledComponentVersions()("libvorl.so");
    new QTreeWidgetItem(root, QStringList(fw::toQt(router)));
    tree->expandAll();
    // Keeps all three lines visible after expandAll.
    tree->setMinimumHeight(90);
    setItemWidget(IDC_ABOUT_TREE, std::move(tree));
    return true;
}
