/*
 * Keeps the print-log printer as a program-wide raw pointer that KvPrintLogLine writes through.
 * The object behind it is owned either by the application or, when the setup switch made it, by a
 * file-local unique_ptr. KvOpenPrintLog and KvSwitchPrintLog make printers through a factory. A
 * failed open clears bPrintLog. A failed line also clears it and raises a one-shot failure flag,
 * which KvTakePrintLogFailure reads and clears.
 */
#include "kv32/logic/host/print_log.h"

#include <utility>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/host/app_settings.h"
#include "kvcore/app/message_box.h"

namespace {

class CNoLinePrint : public CLinePrint {
public:
    // Never finds a default printer, so KvOpenPrintLog with this factory always shows the
    // no-printer message and turns PrintLog off.
    bool OpenDefaultPrinter(bool /*directPrint*/, int /*fontSize*/) override { return false; }
    bool PrintLine(const std::string& /*line*/) override { return true; }
};

bool& PrintLogFailed()
{
    static bool failed = false;
    return failed;
}

} // namespace

CLinePrint*& KvPrintLog()
{
    static CLinePrint* printer = nullptr;
    return printer;
}

bool KvPrintLogLine(const std::string& line)
{
    CLinePrint* printer = KvPrintLog();
    if (printer == nullptr || KvAppSettings().bPrintLog == 0)
        return false;
    if (printer->PrintLine(line))
        return true;
    // With the flag off, later lines return false at once instead of trying the same printer
    // again.
    KvAppSettings().bPrintLog = 0;
    PrintLogFailed() = true;
    return false;
}

bool KvTakePrintLogFailure()
{
    return std::exchange(PrintLogFailed(), false);
}

LinePrinterFactory NoLinePrinter()
{
    return [] { return std::make_unique<CNoLinePrint>(); };
}

LinePrinterFactory& KvLinePrinterFactory()
{
    static LinePrinterFactory factory;
    return factory;
}

namespace {
// The printer the setup dialog made; the application keeps the one of start-up.
std::unique_ptr<CLinePrint>& SwitchedPrinter()
{
    static std::unique_ptr<CLinePrint> printer;
    return printer;
}
} // namespace

int KvSwitchPrintLog(CKvAppSettings& settings, bool on)
{
    settings.bPrintLog = on ? 1 : 0;
    if (on && KvPrintLog() == nullptr) {
        std::unique_ptr<CLinePrint> printer = KvOpenPrintLog(settings, KvLinePrinterFactory());
        KvPrintLog() = printer.get();
        SwitchedPrinter() = std::move(printer);
    } else if (!on && KvPrintLog() != nullptr) {
        KvPrintLog()->EndDocument();
        KvPrintLog() = nullptr;
        // Deletes only a printer this switch made. When the application's start-up printer was
        // installed, this holder is empty, so the reset deletes nothing and the application keeps
        // ownership.
        SwitchedPrinter().reset();
    }
    return settings.bPrintLog;
}

std::unique_ptr<CLinePrint> KvOpenPrintLog(CKvAppSettings& settings, const LinePrinterFactory& factory)
{
    if (settings.bPrintLog == 0)
        return nullptr;
    // An empty factory, which is what KvLinePrinterFactory holds until one is installed, gives no
    // printer and ends in the same message as a failed open.
    std::unique_ptr<CLinePrint> printer = factory ? factory() : nullptr;
    if (printer && printer->OpenDefaultPrinter(settings.bDirectPrint != 0, settings.nLogFontSize))
        return printer;
    KvMessageBox(Kv32LoadString(IDS_NO_DEFAULT_PRINTER), fw::MB_ICONEXCLAMATION);
    settings.bPrintLog = 0;
    return nullptr;
}
