/*
 * Runs the file and colour dialogs, or hands each request to an installed hook, and counts live
 * wait cursors. filterPairs splits a filter into description and pattern pairs. qtFilterOf turns
 * those pairs into the Qt dialog's filter text, and fileTypeOf matches names against the patterns
 * so that FilterTypeNames can show the description as a file's type. getFileName converts the pick
 * to a file-system path and, when saving, adds the default extension of the chosen filter.
 */
#include "fw/ui/commondlg.h"

#include "fw/ui/app.h"
#include "fw/ui/gridmodel.h"
#include "fw/ui/paths.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace fw {

namespace {
// Empty until setFileDialogHook is called; while it is empty, getFileName shows the real dialog.
FileDialogHook& fileHook()
{
    static FileDialogHook h;
    return h;
}
ColorDialogHook& colorHook()
{
    static ColorDialogHook h;
    return h;
}
// Each WaitCursor raises it on construction and lowers it on destruction, with or without an
// application object.
int g_waitDepth = 0;

// "C:/out/report" with "txt" becomes "C:/out/report.txt"; "report.odl", an empty path or an empty
// ext is returned unchanged.
std::string withExtension(std::string path, const std::string& ext)
{
    if (ext.empty() || path.empty())
        return path;
    if (QFileInfo(pathToQt(path)).suffix().isEmpty())
        path += "." + ext;
    return path;
}
} // namespace

// "odl|txt" splits into {"odl", "txt"}: index 1 yields "txt", while -1 or 5 yields "odl". An empty
// defaultExt yields "", so nothing is appended.
std::string defaultExtensionFor(const std::string& defaultExt, int filterIndex)
{
    std::vector<std::string> extensions(1);
    for (char c : defaultExt) {
        if (c == '|')
            extensions.emplace_back();
        else
            extensions.back().push_back(c);
    }
    const bool known = filterIndex >= 0 && static_cast<std::size_t>(filterIndex) < extensions.size();
    return extensions[known ? static_cast<std::size_t>(filterIndex) : 0];
}

void setFileDialogHook(FileDialogHook hook)
{
    fileHook() = std::move(hook);
}
void setColorDialogHook(ColorDialogHook hook)
{
    colorHook() = std::move(hook);
}

namespace {
// The filter's "description|patterns" pairs; the patterns separated by ';'.
std::vector<std::pair<std::string, std::string>> filterPairs(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    std::vector<std::pair<std::string, std::string>> pairs;
    // Pairing stops at the first empty description, which is at the closing "||": "A|*.a|B|*.b||"
    // gives two pairs. A last description without patterns is dropped.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

// Shows the filter's names of the program's own file types in the dialog's type column.
class FilterTypeNames : public QFileIconProvider {
public:
    explicit FilterTypeNames(std::string filter)
        : filter_(std::move(filter))
    {
    }
    // Folders, and files that only an every-file pattern matches, keep the provider's own type
    // text.
    QString type(const QFileInfo& info) const override
    {
        if (info.isFile()) {
            // The patterns are ASCII: a letter of the name outside Windows-1250 cannot change a match.
            const std::string own = fileTypeOf(filter_, fromQt(info.fileName()));
            if (!own.empty())
                return toQt(own);
        }
        return QFileIconProvider::type(info);
    }

private:
    std::string filter_;
};
} // namespace

// The first matching pattern in the filter's order wins, and its description is cut before " (":
// "Workspace Files (*.wks)" gives "Workspace Files". "*" and "*.*" are skipped, so an all-files
// entry never names a type. Matching ignores case.
std::string fileTypeOf(const std::string& filter, const std::string& fileName)
{
    const QString name = toQt(fileName);
    for (const auto& [description, patterns] : filterPairs(filter)) {
        size_t start = 0;
        // The <= reads the pattern after the last ';': for "*.wks;*.wk1", end clamps to 11 on the
        // second pass and start becomes 12, which ends the loop.
        while (start <= patterns.size()) {
            const size_t end = std::min(patterns.find(';', start), patterns.size());
            const std::string pattern = patterns.substr(start, end - start);
            start = end + 1;
            if (pattern.empty() || pattern == "*" || pattern == "*.*")
                continue;
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(toQt(pattern)),
                QRegularExpression::CaseInsensitiveOption);
            if (match.match(name).hasMatch()) {
                const size_t bracket = description.find(" (");
                return bracket == std::string::npos ? description : description.substr(0, bracket);
            }
        }
    }
    return {};
}

// One entry per pair, joined by ";;" in the filter's order: "Text|*.txt;*.log|All (*.*)|*.*||"
// gives "Text (*.txt *.log);;All (*.*)".
std::string qtFilterOf(const std::string& filter)
{
    std::string out;
    for (const auto& [description, given] : filterPairs(filter)) {
        std::string desc = description;
        std::string patterns = given;
        // Patterns are separated by ';' there and by blanks here; "*.*" means every file.
        std::string qtPatterns;
        for (size_t k = 0; k < patterns.size(); ++k) {
            // "*.txt;*.*" becomes "*.txt *"; k += 2 plus the loop's own step skips all three
            // characters.
            if (patterns.compare(k, 3, "*.*") == 0) {
                qtPatterns.push_back('*');
                k += 2;
            } else {
                qtPatterns.push_back(patterns[k] == ';' ? ' ' : patterns[k]);
            }
        }
        patterns = qtPatterns;
        if (desc.find('(') == std::string::npos)
            desc += " (" + patterns + ")";
        if (!out.empty())
            out += ";;";
        out += desc;
    }
    return out;
}

std::optional<std::string> getFileName(const FileDialogRequest& request, QWidget* parent)
{
    App::ModalScope modal;
    std::optional<QString> picked;
    int filterIndex = -1; // a scripted answer names no filter
    if (fileHook()) {
        // A scripted answer is the name as the user picks it in the dialog, as UTF-8 text: from
        // there it goes the real dialog's way.
        if (const std::optional<std::string> answer = fileHook()(request))
            picked = QString::fromUtf8(answer->data(), static_cast<qsizetype>(answer->size()));
    } else {
        const QString filter = toQt(qtFilterOf(request.filter));
        QFileDialog dialog(parent, toQt(request.title), pathToQt(request.defaultName), filter);
        // The toolkit's own dialog, as only it takes the names of the program's file types.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FilterTypeNames types(request.filter);
        dialog.setIconProvider(&types);
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            picked = dialog.selectedFiles().front();
        // Position of the chosen entry in the ";;" list, or -1 if it is absent; it lines up with
        // defaultExt because qtFilterOf keeps the filter's order.
        filterIndex
            = static_cast<int>(filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter()));
    }
    // The path stays the file system's: a folder such as "Letöltések" is opened by these bytes.
    std::optional<std::string> chosen;
    if (picked)
        chosen = pathFromQt(*picked);
    // An empty name counts as a cancel, and only a saved name gets an extension.
    if (chosen && chosen->empty())
        chosen.reset();
    if (chosen && !request.open)
        chosen = withExtension(*chosen, defaultExtensionFor(request.defaultExt, filterIndex));
    return chosen;
}

namespace {
// Pure red gives 0x000000FF and pure blue gives 0x00FF0000; alpha is dropped.
uint32_t refOf(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8
        | static_cast<uint32_t>(c.blue()) << 16;
}
} // namespace

std::optional<uint32_t> chooseColor(uint32_t initial, QWidget* parent)
{
    // Starts from the dialog's current custom colours, so the overload writes the same set back.
    // The user's changes stay in the dialog's process-wide set, and this copy is dropped.
    CustomColors unchanged {};
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
        unchanged[static_cast<size_t>(i)] = refOf(QColorDialog::customColor(i));
    return chooseColor(initial, unchanged, parent);
}

std::optional<uint32_t> chooseColor(uint32_t initial, CustomColors& custom, QWidget* parent)
{
    App::ModalScope modal;
    // A hook sees only the initial colour; the custom colours are left untouched.
    if (colorHook())
        return colorHook()(initial);
    // The dialog's custom colours are process-wide; the caller's set is put in for this run.
    static_assert(std::tuple_size_v<CustomColors> == 16);
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
        QColorDialog::setCustomColor(i, colorFromRef(custom[static_cast<size_t>(i)]));
    QColor c = QColorDialog::getColor(colorFromRef(initial), parent);
    // Read back whatever the result, so colours mixed before a cancel reach the caller; getColor
    // returns an invalid colour on cancel.
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
        custom[static_cast<size_t>(i)] = refOf(QColorDialog::customColor(i));
    if (!c.isValid())
        return std::nullopt;
    return refOf(c);
}

WaitCursor::WaitCursor()
{
    ++g_waitDepth;
    // QApplication's override cursors stack, so nested instances each push one and their
    // destructors pop one.
    if (qApp)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    --g_waitDepth;
    if (qApp)
        QApplication::restoreOverrideCursor();
}

int WaitCursor::depth()
{
    return g_waitDepth;
}

} // namespace fw
