// The font, page setup and print setup dialogs, built from templates like every other dialog.
#include "fw/core/gridprops.h"
#include "fw/core/resources.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/dialog.h"
#include "fw/ui/printing.h"
#include "fw/ui/text.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

namespace fw {

namespace {

using K = ControlKind;

// Control ids used in the templates below and in each dialog's notifications and data exchange.
enum : uint32_t { kFace = 10, kSize = 11, kBold = 12, kItalic = 13, kSample = 14 };
enum : uint32_t { kLeft = 20, kTop = 21, kRight = 22, kBottom = 23, kPortrait = 24, kLandscape = 25,
                  kHeader = 26, kFooter = 27 };
enum : uint32_t { kPrinter = 30, kPaper = 31 };

// The font dialog's controls with their English and Hungarian texts; kSample shows its text in the
// font being chosen, which showSample refreshes.
constexpr ControlDef kFontControls[] = {
    { kStaticId, K::Label, 0, 0, "&Font:", "&Betűtípus:" },
    { kFace, K::ComboList, 0, 1, nullptr, nullptr, 1, 2, StyleSorted, 24 },
    { kStaticId, K::Label, 1, 0, "&Size:", "&Méret:" },
    { kSize, K::ComboEdit, 1, 1, nullptr, nullptr, 1, 1, StyleNone, 6, 2 },
    { kBold, K::CheckBox, 2, 1, "&Bold", "&Félkövér" },
    { kItalic, K::CheckBox, 2, 2, "&Italic", "&Dőlt" },
    { kSample, K::Label, 3, 0, "AaBbÁáŐőŰű 0123", "AaBbÁáŐőŰű 0123", 1, 3 },
    { kIdOk, K::DefaultButton, 4, 1, "OK", "OK" },
    { kIdCancel, K::Button, 4, 2, "Cancel", "Mégse" },
};

// Margins are exchanged as whole numbers from 0 to kMaxMargin. "&&" shows a literal "&", so the
// note reads "&p". dx.radio reads the orientation pair from kPortrait, as 0 for portrait and 1 for
// landscape.
constexpr ControlDef kPageControls[] = {
    { kStaticId, K::Label, 0, 0, "Margins in millimetres", "Margók milliméterben", 1, 4 },
    { kStaticId, K::Label, 1, 0, "&Left:", "&Bal:" },
    { kLeft, K::Edit, 1, 1, nullptr, nullptr, 1, 1, StyleRight, 5, 3 },
    { kStaticId, K::Label, 1, 2, "&Top:", "&Felső:" },
    { kTop, K::Edit, 1, 3, nullptr, nullptr, 1, 1, StyleRight, 5, 3 },
    { kStaticId, K::Label, 2, 0, "&Right:", "&Jobb:" },
    { kRight, K::Edit, 2, 1, nullptr, nullptr, 1, 1, StyleRight, 5, 3 },
    { kStaticId, K::Label, 2, 2, "B&ottom:", "&Alsó:" },
    { kBottom, K::Edit, 2, 3, nullptr, nullptr, 1, 1, StyleRight, 5, 3 },
    { kPortrait, K::RadioButton, 3, 0, "&Portrait", "Á&lló", 1, 2, StyleGroup },
    { kLandscape, K::RadioButton, 3, 2, "La&ndscape", "Fe&kvő", 1, 2 },
    { kStaticId, K::Label, 4, 0, "&Header:", "&Élőfej:" },
    { kHeader, K::Edit, 4, 1, nullptr, nullptr, 1, 3, StyleNone, 30, 255 },
    { kStaticId, K::Label, 5, 0, "&Footer:", "Élől&áb:" },
    { kFooter, K::Edit, 5, 1, nullptr, nullptr, 1, 3, StyleNone, 30, 255 },
    { kStaticId, K::Label, 6, 1, "&&p stands for the page number.", "A &&p helyére az oldalszám kerül.", 1, 3 },
    { kIdOk, K::DefaultButton, 7, 2, "OK", "OK" },
    { kIdCancel, K::Button, 7, 3, "Cancel", "Mégse" },
};

constexpr ControlDef kPrintSetupControls[] = {
    { kStaticId, K::Label, 0, 0, "&Printer:", "&Nyomtató:" },
    { kPrinter, K::ComboList, 0, 1, nullptr, nullptr, 1, 2, StyleNone, 30 },
    { kStaticId, K::Label, 1, 0, "Paper &size:", "&Papírméret:" },
    { kPaper, K::ComboList, 1, 1, nullptr, nullptr, 1, 2, StyleNone, 30 },
    { kIdOk, K::DefaultButton, 2, 1, "OK", "OK" },
    { kIdCancel, K::Button, 2, 2, "Cancel", "Mégse" },
};

// Looked up by id through templateOf, and published through kSet by commonDialogResources.
constexpr DialogTemplate kTemplates[] = {
    { kFontDialogId, "Font", "Betűtípus", kFontControls },
    { kPageSetupDialogId, "Page Setup", "Oldalbeállítás", kPageControls },
    { kPrintSetupDialogId, "Print Setup", "Nyomtatóbeállítás", kPrintSetupControls },
};

// The first printer entry stands for the system's default printer.
constexpr struct {
    const char* en;
    const char* hu;
} kDefaultPrinter { "(default printer)", "(alapértelmezett nyomtató)" };

// The paper list shows these rows in this order; PrintSetupDialog turns a list index into a Paper
// only through this table.
constexpr struct {
    Paper paper;
    const char* en;
    const char* hu;
} kPapers[] = {
    { Paper::A4, "A4 (210 × 297 mm)", "A4 (210 × 297 mm)" },
    { Paper::A3, "A3 (297 × 420 mm)", "A3 (297 × 420 mm)" },
    { Paper::A5, "A5 (148 × 210 mm)", "A5 (148 × 210 mm)" },
    { Paper::B5, "B5 (176 × 250 mm)", "B5 (176 × 250 mm)" },
    { Paper::Letter, "Letter (8.5 × 11 in)", "Letter (8,5 × 11 hüvelyk)" },
    { Paper::Legal, "Legal (8.5 × 14 in)", "Legal (8,5 × 14 hüvelyk)" },
    { Paper::Executive, "Executive (7.25 × 10.5 in)", "Executive (7,25 × 10,5 hüvelyk)" },
};

// A text of the tables above in the language of the interface, in Windows-1250.
std::string inLanguage(const char* en, const char* hu)
{
    // The tables hold UTF-8 literals, which are decoded here before the conversion; language()
    // picks which of the two is used.
    return fromQt(QString::fromUtf8(language() == Language::Hungarian ? hu : en));
}

const ResourceSet kSet { "fw", {}, kTemplates };

// Callers here pass only ids present in kTemplates.
const DialogTemplate& templateOf(uint32_t id)
{
    return *std::find_if(std::begin(kTemplates), std::end(kTemplates), [id](const DialogTemplate& t) { return t.id == id; });
}

class FontDialog : public Dialog {
public:
    // An out-of-range initial size is clamped, so 200 opens at kMaxFontPoints. Each change of
    // face, size (typed or picked), bold or italic then redraws the sample.
    explicit FontDialog(FontChoice choice, QWidget* parent) : Dialog(templateOf(kFontDialogId), parent), choice_(std::move(choice))
    {
        choice_.pointSize = std::clamp(choice_.pointSize, kMinFontPoints, kMaxFontPoints);
        commands().onNotify(kSize, Notify::Change, [this] { showSample(); });
        commands().onNotify(kSize, Notify::SelChange, [this] { showSample(); });
        commands().onNotify(kFace, Notify::SelChange, [this] { showSample(); });
        commands().onNotify(kBold, Notify::Clicked, [this] { showSample(); });
        commands().onNotify(kItalic, Notify::Clicked, [this] { showSample(); });
    }
    const FontChoice& choice() const { return choice_; }

    // The lists are filled before the base call, because doDataExchange finds the initial face
    // only among kFace's entries. Private families are left out, and redraw is off while the names
    // go in. The size list is a fixed set, but other sizes can still be typed.
    bool onInitDialog() override
    {
        setRedraw(kFace, false);
        for (const QString& family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family))
                addString(kFace, fromQt(family));
        setRedraw(kFace, true);
        for (int pt : { 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24 })
            addString(kSize, std::to_string(pt));
        return Dialog::onInitDialog();
    }

    // When loading, a face not in the list gives index -1; when saving, only a real selection
    // replaces choice_.face, so no selection keeps the old name. The size must lie in
    // kMinFontPoints..kMaxFontPoints, and the check boxes go through ints. The sample is drawn
    // once loading is done.
    void doDataExchange(DataExchange& dx) override
    {
        int face = findStringExact(kFace, -1, choice_.face);
        dx.listIndex(kFace, face);
        if (dx.saving() && face >= 0)
            choice_.face = itemString(kFace, face);
        dx.integer(kSize, choice_.pointSize, kMinFontPoints, kMaxFontPoints);
        int bold = choice_.bold, italic = choice_.italic;
        dx.check(kBold, bold);
        dx.check(kItalic, italic);
        choice_.bold = bold;
        choice_.italic = italic;
        if (!dx.saving())
            showSample();
    }

private:
    // Reads the controls rather than choice_, so it shows unsaved edits. With no selection, the
    // face falls back to choice_.face. The size text goes through atoi: "12" gives 12, "abc" gives
    // 0 and falls back to choice_.pointSize, and "99" is clamped to kMaxFontPoints. Returns early
    // when there is no sample label.
    void showSample()
    {
        auto* sample = itemAs<QLabel>(kSample);
        if (!sample)
            return;
        int face = curSel(kFace);
        QFont f(toQt(face >= 0 ? itemString(kFace, face) : choice_.face));
        int pt = std::atoi(itemText(kSize).c_str());
        f.setPointSize(std::clamp(pt > 0 ? pt : choice_.pointSize, kMinFontPoints, kMaxFontPoints));
        f.setBold(isButtonChecked(kBold));
        f.setItalic(isButtonChecked(kItalic));
        sample->setFont(f);
    }

    FontChoice choice_;
};

// Edits a copy, so pageSetupDialog changes the caller's setup only after OK.
class PageSetupDialog : public Dialog {
public:
    PageSetupDialog(const PageSetup& setup, QWidget* parent) : Dialog(templateOf(kPageSetupDialogId), parent), setup_(setup) {}
    const PageSetup& setup() const { return setup_; }

    void doDataExchange(DataExchange& dx) override
    {
        // Each margin is in millimetres, from 0 to kMaxMargin.
        dx.integer(kLeft, setup_.marginLeft, 0, kMaxMargin);
        dx.integer(kTop, setup_.marginTop, 0, kMaxMargin);
        dx.integer(kRight, setup_.marginRight, 0, kMaxMargin);
        dx.integer(kBottom, setup_.marginBottom, 0, kMaxMargin);
        int orientation = setup_.landscape ? 1 : 0;
        dx.radio(kPortrait, orientation);
        setup_.landscape = orientation == 1;
        // Header and footer texts are limited to 255 characters.
        dx.text(kHeader, setup_.header, 255);
        dx.text(kFooter, setup_.footer, 255);
    }

private:
    PageSetup setup_;
};

// Printers are listed once, when the dialog is made; list entry 0 is the default printer and entry
// i + 1 is printers_[i].
class PrintSetupDialog : public Dialog {
public:
    PrintSetupDialog(const PrinterSetup& setup, QWidget* parent)
        : Dialog(templateOf(kPrintSetupDialogId), parent), setup_(setup), printers_(systemPrinters())
    {
    }
    const PrinterSetup& setup() const { return setup_; }

    bool onInitDialog() override
    {
        addString(kPrinter, inLanguage(kDefaultPrinter.en, kDefaultPrinter.hu));
        for (const std::string& name : printers_)
            addString(kPrinter, name);
        for (const auto& p : kPapers)
            addString(kPaper, inLanguage(p.en, p.hu));
        return Dialog::onInitDialog();
    }

    void doDataExchange(DataExchange& dx) override
    {
        // A printer that has gone since it was chosen shows as the default.
        const auto chosen = std::find(printers_.begin(), printers_.end(), setup_.printer);
        // With printers_ {"A", "B"}, a saved "B" selects entry 2; an empty or vanished name
        // selects 0.
        int printer = setup_.printer.empty() || chosen == printers_.end() ? 0 : int(chosen - printers_.begin()) + 1;
        dx.listIndex(kPrinter, printer);
        const auto paperAt = std::find_if(std::begin(kPapers), std::end(kPapers),
                                          [this](const auto& p) { return p.paper == setup_.paper; });
        // A paper not in kPapers shows as the first row, A4.
        int paper = paperAt == std::end(kPapers) ? 0 : int(paperAt - std::begin(kPapers));
        dx.listIndex(kPaper, paper);
        // Loading ends here; the rest maps the selections back.
        if (!dx.saving())
            return;
        // Entry 0, or no valid selection, stores an empty name, which means the default printer. A
        // paper index out of range, such as -1 for no selection, keeps the old paper.
        const bool named = printer > 0 && printer <= int(printers_.size());
        setup_.printer = named ? printers_[size_t(printer) - 1] : std::string();
        if (paper >= 0 && paper < int(std::size(kPapers)))
            setup_.paper = kPapers[paper].paper;
    }

private:
    PrinterSetup setup_;
    std::vector<std::string> printers_;
};

// Empty until setFontDialogHook is called; while it is empty, chooseFont shows FontDialog.
FontDialogHook& fontHook()
{
    static FontDialogHook h;
    return h;
}

} // namespace

void setFontDialogHook(FontDialogHook hook)
{
    fontHook() = std::move(hook);
}

const ResourceSet& commonDialogResources()
{
    return kSet;
}

// Cancel gives nothing; a hook answers in the dialog's place inside the same modal scope.
std::optional<FontChoice> chooseFont(const FontChoice& initial, QWidget* parent)
{
    App::ModalScope modal;
    if (fontHook())
        return fontHook()(initial);
    FontDialog dlg(initial, parent);
    if (dlg.doModal() != IDOK)
        return std::nullopt;
    return dlg.choice();
}

// Starts from the current printer setup and stores the edited copy only after OK.
bool printSetupDialog(QWidget* parent)
{
    PrintSetupDialog dlg(printerSetup(), parent);
    if (dlg.doModal() != IDOK)
        return false;
    setPrinterSetup(dlg.setup());
    return true;
}

// Copies the result back to setup only on OK.
bool pageSetupDialog(PageSetup& setup, QWidget* parent)
{
    PageSetupDialog dlg(setup, parent);
    if (dlg.doModal() != IDOK)
        return false;
    setup = dlg.setup();
    return true;
}

} // namespace fw
