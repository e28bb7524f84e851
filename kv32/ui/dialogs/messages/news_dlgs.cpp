/*
 * News dialogs: publishing a news item, reading one item, and showing the title of the latest
 * urgent item. CNewsDlg fills its controls from CNewsForm. On OK it collects them back and runs
 * the form's checks. It then checks that the attached file can be read, asks for confirmation,
 * uploads the file through CNewsLocation and only then builds and sends the record. CNewsItemDlg
 * may fetch an item's body before showing it, and CNewsRecvDlg searches the news table for the
 * newest urgent item.
 */
#include "kv32/ui/dialogs/messages/news_dlgs.h"

#include <QDateTime>
#include <QTimer>

#include "fw/core/file_reader.h"
#include "fw/core/msgbox.h"
#include "fw/core/paths.h"
#include "fw/core/profile.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/text.h"
#include "kv32/logic/forms/messages/message_send_form.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kv32/ui/dialogs/messages/news_location.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"
#include "kvcore/ui/sendable_text.h"

namespace {

// The index in this array is the form's m_nDisplay value, in the same order as the message
// dialog's radios.
constexpr uint32_t kDisplayRadios[] = { IDC_NEWS_URGENT, IDC_NEWS_REGULAR, IDC_NEWS_NON_DISPLAY };

// A path that names no readable regular file: a folder, a pipe, a file without read rights or
// one whose reading fails is refused as a file that cannot be opened, never taken as empty.
void TellCannotOpen(const std::string& path)
{
    KvMessageBox(
        Kv32MessageDialogString(IDS_NEWS_CANNOT_OPEN_FILE) + " " + fw::pathShown(path), fw::MB_ICONSTOP);
}

// The names are added after whatever the list already holds, and `selected` is taken as given,
// with no range check.
void FillList(fw::Dialog& d, uint32_t id, const NewsList& list, int selected)
{
    for (const std::string& name : list.names)
        d.addString(id, name);
    d.setCurSel(id, selected);
}

} // namespace

// ---- News ----

CNewsDlg::CNewsDlg(QWidget* parent)
    : CKvDialog(Kv32MessageDialog(IDD_NEWS), parent)
{
    commands().onNotify(IDC_NEWS_OPEN, fw::Notify::Clicked, [this] { OpenFile(); });
    commands().onNotify(IDC_NEWS_GET_HEADER, fw::Notify::Clicked, [this] { GetHeader(); });
    commands().onNotify(IDC_NEWS_VIEW, fw::Notify::Clicked, [this] { View(); });
}

bool CNewsDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // Indexed by the form's OpenResult. Result 1 reports no issuers, 2 no types and 3 no
    // languages.
    static constexpr uint32_t kMissing[]
        = { 0, IDS_NEWS_NO_ISSUERS, IDS_NEWS_NO_TYPES, IDS_NEWS_NO_LANGUAGES };
    const CNewsForm::OpenResult opened = m_form.Open(m_nMode, m_nRow, CDateTime::GetTickCount());
    if (opened != CNewsForm::kOpened) {
        KvMessageBox(Kv32MessageDialogString(kMissing[opened]), fw::MB_ICONSTOP);
        // Ended once its modal loop runs: an end before that would be undone by the loop's start.
        QTimer::singleShot(0, this, [this] { endDialog(fw::IDCANCEL); });
        return false;
    }
    // Each combo is filled from the form's list, with the form's chosen index selected.
    FillList(*this, IDC_NEWS_ISSUER, m_form.m_issuers, m_form.m_nIssuer);
    FillList(*this, IDC_NEWS_TYPE, m_form.m_types, m_form.m_nType);
    FillList(*this, IDC_NEWS_LANGUAGE, m_form.m_languages, m_form.m_nLanguage);
    FillList(*this, IDC_NEWS_SECURITY, m_form.m_securities, m_form.m_nSecurity);
    // Only the time of day of m_time is shown, on a fixed date. Collect puts back the date the
    // form already had.
    const CDateTime& t = m_form.m_time;
    m_time.Logic().SetDateTime(t);
    m_time.AttachTimeCtrl(IDC_NEWS_TIME, *this);
    if (fw::DateTimeField* field = m_time.Field())
        field->setValue(QDateTime(QDate(2000, 1, 1), QTime(t.GetHour(), t.GetMinute(), t.GetSecond())));
    setItemText(IDC_NEWS_TITLE, m_form.m_sTitle);
    // The stored text may be longer than kNewsTypedChars. Trust right before setItemText keeps it
    // from being undone.
    m_limit.Attach(*this, IDC_NEWS_TEXT, kNewsTypedChars);
    m_limit.Trust();
    setItemText(IDC_NEWS_TEXT, m_form.m_sText);
    checkButton(IDC_NEWS_FLASH, m_form.m_bFlash ? 1 : 0);
    checkButton(IDC_NEWS_INFO_FEED, m_form.m_bInfoFeed ? 1 : 0);
    for (size_t i = 0; i < std::size(kDisplayRadios); ++i)
        checkButton(kDisplayRadios[i], m_form.m_nDisplay == static_cast<int>(i) ? 1 : 0);
    // True, because this path sets no focus of its own, unlike the failure path and the other
    // dialogs here.
    return true;
}

void CNewsDlg::OpenFile()
{
    fw::Profile profile(kKvAppProfile);
    fw::FileDialogRequest request;
    const std::string last = profile.getString("NEWS", "LastFilePath");
    // The trailing '/' makes the remembered folder the dialog's starting place. With nothing
    // remembered, the dialog uses its own default.
    request.defaultName = last.empty() ? std::string() : last + "/";
    const std::optional<std::string> chosen = fw::getFileName(request, this);
    if (!chosen)
        return;
    setItemText(IDC_NEWS_PATH, *chosen);
    // Only the folder is remembered. Example: "/home/a/x.pdf" stores "/home/a". A chosen path with
    // no '/' leaves the profile as it was.
    const size_t slash = chosen->rfind('/');
    if (slash != std::string::npos)
        profile.writeString("NEWS", "LastFilePath", chosen->substr(0, slash));
}

void CNewsDlg::GetHeader()
{
    // The header is read from whatever path the field holds now, whether it was typed or chosen.
    const std::string path = itemText(IDC_NEWS_PATH);
    std::string text;
    char32_t unsendable = 0;
    switch (KvReadNewsHeader(path, text, &unsendable)) {
    case NewsHeaderResult::Ok:
        // A file's head may pass what can be typed; the record carries up to its own limit.
        m_limit.Trust();
        setItemText(IDC_NEWS_TEXT, MsgTextLf(text));
        break;
    case NewsHeaderResult::CannotOpen:
        TellCannotOpen(path);
        break;
    case NewsHeaderResult::NotSendable:
        // The file stays as it is; the user learns which character keeps it out of the news.
        KvMessageBox(KvUnsendableMessage(unsendable), fw::MB_ICONSTOP);
        break;
    }
}

void CNewsDlg::View()
{
    KvOpenNewsDocument(itemText(IDC_NEWS_PATH));
}

bool CNewsDlg::Collect()
{
    // Every field is copied into the form before any check. A refusal below therefore still leaves
    // the form holding these values.
    m_form.m_nIssuer = curSel(IDC_NEWS_ISSUER);
    m_form.m_nType = curSel(IDC_NEWS_TYPE);
    m_form.m_nLanguage = curSel(IDC_NEWS_LANGUAGE);
    m_form.m_nSecurity = curSel(IDC_NEWS_SECURITY);
    m_form.m_sTitle = itemText(IDC_NEWS_TITLE);
    m_form.m_sPath = itemText(IDC_NEWS_PATH);
    m_form.m_bFlash = isButtonChecked(IDC_NEWS_FLASH) != 0;
    m_form.m_bInfoFeed = isButtonChecked(IDC_NEWS_INFO_FEED) != 0;
    // If no radio is checked, m_nDisplay keeps its earlier value.
    for (size_t i = 0; i < std::size(kDisplayRadios); ++i)
        if (isButtonChecked(kDisplayRadios[i]))
            m_form.m_nDisplay = static_cast<int>(i);
    const std::string time = m_time.FormatTimeVORL();
    // A six-digit time is split into hour, minute and second, and the form's date is kept, or
    // 2000-01-01 when that date is invalid. Example: "143005" sets 14:30:05 on the form's date.
    if (time.size() == 6) {
        const CDateTime& t = m_form.m_time;
        m_form.m_time = CDateTime(t.IsValid() ? t.GetYear() : 2000, t.IsValid() ? t.GetMonth() : 1,
            t.IsValid() ? t.GetDay() : 1, std::stoi(time.substr(0, 2)), std::stoi(time.substr(2, 2)),
            std::stoi(time.substr(4, 2)));
    }
    // The title is checked and stored first. If the text then fails, the title is already in the
    // form.
    for (const uint32_t id : { IDC_NEWS_TITLE, IDC_NEWS_TEXT }) {
        std::string text;
        if (!KvSendableText(*this, id, text))
            return false;
        (id == IDC_NEWS_TEXT ? m_form.m_sText : m_form.m_sTitle) = text;
    }
    return SendableFileName();
}

bool CNewsDlg::SendableFileName()
{
    // The folder stays on this machine; the file's name goes with the news in the host's code
    // page, and is refused before anything is uploaded when it cannot be.
    const fw::UserText name = fw::pathToCp1250(KvBaseName(itemText(IDC_NEWS_PATH)));
    if (!name.ok()) {
        KvMessageBox(KvUnsendableMessage(name.unmappable), fw::MB_ICONSTOP);
        gotoItem(IDC_NEWS_PATH);
        return false;
    }
    return true;
}

void CNewsDlg::onOK()
{
    if (!Collect())
        return;
    static constexpr uint32_t kFocus[]
        = { 0, IDC_NEWS_ISSUER, IDC_NEWS_TYPE, IDC_NEWS_LANGUAGE, IDC_NEWS_TITLE, IDC_NEWS_TEXT };
    // The refusal's field chooses the focus: 1 issuer, 2 type, 3 language, 4 title, 5 text.
    const CNewsForm::Refusal refusal = m_form.Check();
    if (refusal.field != CNewsForm::kNoField) {
        KvMessageBox(refusal.text, refusal.icon);
        gotoItem(kFocus[refusal.field]);
        return;
    }
    // An empty path means the news goes out without a file; only a path that was given must be
    // readable.
    if (!m_form.m_sPath.empty() && !fw::isReadableFile(m_form.m_sPath)) {
        TellCannotOpen(m_form.m_sPath);
        gotoItem(IDC_NEWS_PATH);
        return;
    }
    // The confirmation comes after every local check, so a refused field never asks first.
    if (AreYouShure(0u) != fw::IDYES)
        return;
    std::string fileName;
    // The upload comes before the record is built. If it does not return 1, nothing is sent and
    // the dialog stays open.
    if (!m_form.m_sPath.empty()) {
        // The record carries the name in the host's code page; SendableFileName made sure it can.
        fileName = fw::pathToCp1250(KvBaseName(m_form.m_sPath)).text;
        CNewsLocation where;
        if (where.Upload(m_form.m_sPath) != 1)
            return;
    }
    int code = 0;
    std::string record = m_form.BuildRecord(fileName, code);
    if (record.empty())
        return;
    // The dialog closes only when the transaction returns 1; otherwise the user can try again.
    if (VORLTransaction(code, record.data(), static_cast<int>(record.size()), 1) == 1)
        endDialog(fw::IDOK);
}

// ---- News item ----

CNewsItemDlg::CNewsItemDlg(int row, QWidget* parent)
    : CKvDialog(Kv32MessageDialog(IDD_NEWS_ITEM), parent)
    , m_nRow(row)
{
}

bool CNewsItemDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    CNewsTable& news = NewsTable();
    if (m_nRow >= 0 && m_nRow < news.GetCount()) {
        // The id is read before any fetch because the row number may no longer point at the same
        // item afterwards.
        const int32_t id = news.GetRec(m_nRow)->nNewsId;
        if (!news.GetRec(m_nRow)->body)
            KvFetchNewsText(m_nRow);
        // The fetch may have moved rows; the item is the one with its id.
        int row = -1;
        for (int i = 0; i < news.GetCount() && row < 0; ++i)
            if (news.GetRec(i)->nNewsId == id)
                row = i;
        // If no row has the id any more, every field stays empty.
        if (row >= 0) {
            const NewsRec& rec = *news.GetRec(row);
            setWindowTitle(fw::toQt(rec.szTitle));
            setItemText(IDC_ITEM_TITLE, rec.szTitle);
            setItemText(IDC_ITEM_TYPE, rec.szType);
            setItemText(IDC_ITEM_ISSUER, rec.szIssuer);
            setItemText(IDC_ITEM_SECURITY, rec.szSecurity);
            setItemText(IDC_ITEM_DATE, rec.dateTime.IsValid() ? rec.dateTime.FormatDate() : std::string());
            setItemText(IDC_ITEM_TIME, rec.dateTime.IsValid() ? rec.dateTime.FormatTime() : std::string());
            setItemText(IDC_ITEM_TEXT, rec.body ? MsgTextLf(*rec.body) : std::string());
        }
    }
    gotoItem(fw::kIdOk);
    return false;
}

// ---- Received News ----

CNewsRecvDlg::CNewsRecvDlg(QWidget* parent)
    : CKvDialog(Kv32MessageDialog(IDD_RECEIVED_NEWS), parent)
{
}

bool CNewsRecvDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    CNewsTable& news = NewsTable();
    // The table is searched from its last row back, so the first record with display mode 'P' is
    // the newest. With none, the title stays empty.
    for (int i = news.GetCount() - 1; i >= 0; --i)
        if (news.GetRec(i)->cDisplayMode == 'P') {
            setItemText(IDC_RECV_NEWS_TITLE, news.GetRec(i)->szTitle);
            break;
        }
    gotoItem(fw::kIdOk);
    return false;
}
