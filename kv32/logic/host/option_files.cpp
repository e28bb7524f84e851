/*
 * Turns the main frame's option-file commands into file dialogs and hands the outcome to the
 * data's owner. A fixed table binds each command id to a kind and a direction, KvOptionDialogOf
 * fills title, filter and default names from the kind, and KvRunOptionFileCommand shows the dialog
 * through the shared port, then calls the port's save or restore with the chosen path. Until a
 * dialog is installed in the port, every command does nothing.
 */
#include "kv32/logic/host/option_files.h"

#include "fw/core/msgbox.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/host/user_files.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"
#include "kvcore/session/workspace_commands.h"

namespace {

// The first six rows save and the last six restore, one row of each for every kind.
constexpr CKvOptionFileCommand kCommands[] = {
    { 33007, KvOptionKind::UserAlerts, true },
    { 33008, KvOptionKind::FirmAlerts, true },
    { 33009, KvOptionKind::SecurityAlerts, true },
    { 33192, KvOptionKind::OrderCountAlerts, true },
    { 33010, KvOptionKind::AlertLogs, true },
    { 33194, KvOptionKind::DefaultSelections, true },
    { 33011, KvOptionKind::UserAlerts, false },
    { 33012, KvOptionKind::FirmAlerts, false },
    { 33013, KvOptionKind::SecurityAlerts, false },
    { 33193, KvOptionKind::OrderCountAlerts, false },
    { 33014, KvOptionKind::AlertLogs, false },
    { 33195, KvOptionKind::DefaultSelections, false },
};

struct KindText {
    // Zero for the alert log and default selections, whose titles take no "%s".
    unsigned kindTitle; // the table title that fills "%s" of an alerts title; 0 none
    const char* saveName;
};

KindText TextOf(KvOptionKind kind)
{
    switch (kind) {
    case KvOptionKind::UserAlerts:
        return { 16, "users" };
    case KvOptionKind::FirmAlerts:
        return { 17, "firms" };
    case KvOptionKind::SecurityAlerts:
        return { 6, "secs" };
    case KvOptionKind::OrderCountAlerts:
        return { 40, "ordcount" };
    case KvOptionKind::AlertLogs:
        return { 0, "logs" };
    case KvOptionKind::DefaultSelections:
        // Default selections get no save name, so their save dialog starts empty.
        return { 0, "" };
    }
    // Reached only for a value outside the enumeration.
    return { 0, "" };
}

bool IsAlerts(KvOptionKind kind)
{
    // True for the four alert kinds, which share one title pattern, one filter pair and the "kva"
    // extension.
    return kind != KvOptionKind::AlertLogs && kind != KvOptionKind::DefaultSelections;
}

} // namespace

std::span<const CKvOptionFileCommand> KvOptionFileCommands()
{
    return kCommands;
}

CKvOptionFilesPort& KvOptionFilesPort()
{
    // One port for the whole program, made at first use.
    static CKvOptionFilesPort port;
    return port;
}

CKvOptionDialog KvOptionDialogOf(KvOptionKind kind, bool save)
{
    CKvOptionDialog d;
    d.save = save;
    d.folder = KvFileDialogFolder(KvUserFolder());
    const KindText text = TextOf(kind);
    if (IsAlerts(kind)) {
        d.title = KvFillText(Kv32ShellString(save ? IDS_SAVE_ALERTS_TITLE : IDS_RESTORE_ALERTS_TITLE),
            { Kv32ShellString(text.kindTitle) });
        d.filter = Kv32ShellString(save ? IDS_ALERTS_FILTER_SAVE : IDS_ALERTS_FILTER_RESTORE);
        // A save proposes the kind's name, such as "users" with extension "kva"; a restore offers
        // the pattern "*.kva" so the saved files are listed.
        d.defaultName = save ? text.saveName : "*.kva";
        d.defaultExt = "kva";
    } else if (kind == KvOptionKind::AlertLogs) {
        d.title = Kv32ShellString(save ? IDS_SAVE_LOGS_TITLE : IDS_RESTORE_LOGS_TITLE);
        d.filter = Kv32ShellString(save ? IDS_LOGS_FILTER_SAVE : IDS_LOGS_FILTER_RESTORE);
        d.defaultName = save ? "logs" : "*.kvl";
        d.defaultExt = "kvl";
    } else {
        d.title = Kv32ShellString(save ? IDS_SAVE_DEFAULTS_TITLE : IDS_RESTORE_DEFAULTS_TITLE);
        d.filter = Kv32ShellString(save ? IDS_DEFAULTS_FILTER_SAVE : IDS_DEFAULTS_FILTER_RESTORE);
        d.defaultName = save ? "" : "*.kvd";
        d.defaultExt = "kvd";
    }
    return d;
}

void KvRunOptionFileCommand(KvOptionKind kind, bool save)
{
    const CKvOptionFilesPort& port = KvOptionFilesPort();
    if (!port.fileDialog)
        return;
    std::string path;
    // The dialog writes the chosen path into path; only Ok reads it.
    switch (port.fileDialog(KvOptionDialogOf(kind, save), path)) {
    case KvDialogResult::Ok:
        // If the owner has not installed this call, an accepted dialog is silently dropped.
        if (const auto& run = save ? port.save : port.restore)
            run(kind, path);
        return;
    case KvDialogResult::Cancel:
        return;
    case KvDialogResult::Failed:
        break;
    }
    // The failure message is chosen by the same three groups as the dialog's texts.
    unsigned failed = 0;
    if (IsAlerts(kind))
        failed = save ? IDS_ALERTS_SAVE_FAILED : IDS_ALERTS_RESTORE_FAILED;
    else if (kind == KvOptionKind::AlertLogs)
        failed = save ? IDS_LOGS_SAVE_FAILED : IDS_LOGS_RESTORE_FAILED;
    else
        failed = save ? IDS_DEFAULTS_SAVE_FAILED : IDS_DEFAULTS_RESTORE_FAILED;
    KvMessageBox(Kv32ShellString(failed), fw::MB_ICONEXCLAMATION);
}
