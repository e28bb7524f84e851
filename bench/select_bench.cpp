// select_bench: the security selection dialog over a large day's 50,000 securities, as the user
// meets it: the dialog opens, "Securities" is chosen, every name in the chooser is marked (the
// available list fills with what matches), then "Add All", "Remove All", "Add All" again and
// once more with everything selected, each a click on its button followed by the event loop's
// layout and repaint, and OK. Reported: wall time per step (goal for "Add All" <= 0.5 s), and the
// process's CPU time for "Add All", which a busy machine does not stretch.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "fw/ui/app.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/alerts/alert_select_dlg.h"
#include "support/security_records.h"

namespace {

constexpr int kSecurities = 50000;

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

template <class Step> double Timed(Step&& step)
{
    const double start = Seconds();
    step();
    QCoreApplication::processEvents();
    return Seconds() - start;
}

void Click(fw::Dialog& dlg, uint32_t id)
{
    if (auto* button = dlg.itemAs<QAbstractButton>(id))
        button->click();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    fw::App app;
    CSecurityTable& table = SecurityTable();
    table.Free();
    kv32test::SecuritySpec spec;
    for (int i = 0; i < kSecurities; ++i) {
        char instrument[13], name[16];
        std::snprintf(instrument, sizeof instrument, "INS%09d", i);
        std::snprintf(name, sizeof name, "S%05d", i);
        spec.key = i + 1;
        spec.instrument = instrument;
        spec.shortName = name;
        table.DecodeSnapshot(kv32test::SecuritySnapshot(spec));
    }
    std::printf("security selection dialog: %d securities in the table\n", table.GetCount());

    std::vector<uint32_t> indices;
    CAlertSelectDlg dlg(IDS_SECURITIES_SELECTION, indices, IDD_ALERT_SELECT, nullptr, false);
    double open = Seconds(), mode = 0, choose = 0, addAll = 0, removeAll = 0, again = 0, twice = 0, ok = 0;
    double addAllCpu = 0;
    int available = 0, added = 0;
    QTimer::singleShot(0, &dlg, [&] {
        open = Seconds() - open;
        mode = Timed([&] { Click(dlg, IDC_SEL_SECURITIES); });
        auto* chooser = dlg.itemAs<QListWidget>(IDC_SEL_CHOOSER);
        choose = Timed([&] { chooser->selectAll(); });
        available = dlg.itemAs<QListWidget>(IDC_SEL_AVAILABLE)->count();
        const double cpu = CpuSeconds();
        addAll = Timed([&] { Click(dlg, IDC_SEL_ADD_ALL); });
        addAllCpu = CpuSeconds() - cpu;
        added = dlg.itemAs<QListWidget>(IDC_SEL_SELECTION)->count();
        removeAll = Timed([&] { Click(dlg, IDC_SEL_REMOVE_ALL); });
        again = Timed([&] { Click(dlg, IDC_SEL_ADD_ALL); });
        twice = Timed([&] { Click(dlg, IDC_SEL_ADD_ALL); });
        ok = Seconds();
        Click(dlg, fw::kIdOk);
    });
    const int result = dlg.doModal();
    ok = Seconds() - ok;
    std::printf("  the dialog opened                          %8.3f s\n", open);
    std::printf("  Securities: the chooser lists the names    %8.3f s\n", mode);
    std::printf("  every name marked, available list filled   %8.3f s (%d lines)\n", choose, available);
    std::printf("  Add All                                    %8.3f s (%.3f s CPU; %d lines selected; goal <= 0.5 s)\n",
        addAll, addAllCpu, added);
    std::printf("  Remove All                                 %8.3f s\n", removeAll);
    std::printf("  Add All again                              %8.3f s\n", again);
    std::printf("  Add All with everything already selected   %8.3f s\n", twice);
    std::printf("  OK, the dialog closed                      %8.3f s (%zu securities handed back)\n", ok,
        indices.size());
    table.Free();
    return result == fw::IDOK && added == kSecurities ? 0 : 1;
}
