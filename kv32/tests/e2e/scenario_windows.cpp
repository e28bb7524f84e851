// The player's steps on windows that are not the scenario's own modal
// dialogs: the pages of a property sheet, reached by clicking their tabs, and
// a window that shows itself and goes by itself (the start-up window).
#include <QApplication>
#include <QTabWidget>

#include "fw/ui/dialog.h"
#include "fw/ui/propertysheet.h"
#include "scenario_player.h"

namespace {

// A visible window of the dialog template that no scenario step runs.
fw::Dialog* ShownWindow(uint32_t templateId)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<fw::Dialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() && dialog->templateId() == templateId)
            return dialog;
    }
    return nullptr;
}

} // namespace

fw::Dialog& CScenarioPlayer::ControlOwner(fw::Dialog& dialog, uint32_t id)
{
    auto* sheet = dynamic_cast<fw::PropertySheet*>(&dialog);
    if (sheet == nullptr || dialog.item(id) != nullptr)
        return dialog;
    fw::PropertyPage* page = sheet->page(sheet->activeIndex());
    return page != nullptr && page->item(id) != nullptr ? *page : dialog;
}

void CScenarioPlayer::ShowPage(const ScenarioStep& step, fw::Dialog& dialog)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    auto* sheet = dynamic_cast<fw::PropertySheet*>(&dialog);
    if (sheet == nullptr)
        return Fail(step, "dialog " + std::to_string(dialog.templateId()) + " is no property sheet");
    std::string pages;
    for (int i = 0; i < sheet->pageCount(); ++i) {
        if (sheet->page(i)->templateId() != *id) {
            pages += " " + std::to_string(sheet->page(i)->templateId());
            continue;
        }
        // The tab's click: the sheet asks the page in front whether it may be left.
        if (auto* tabs = sheet->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
            tabs->setCurrentIndex(i);
        if (sheet->activeIndex() != i)
            return Fail(step, "page " + step.args[0] + " did not come to the front");
        Cover("dialog " + step.args[0] + " shown");
        return;
    }
    Fail(step, "the property sheet has no page " + step.args[0] + "; its pages:" + pages);
}

void CScenarioPlayer::ExpectShown(const ScenarioStep& step)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    fw::Dialog* window = nullptr;
    if (!WaitFor([&] { return (window = ShownWindow(*id)) != nullptr; }))
        return Fail(step, "no window of dialog " + step.args[0] + " is shown");
    m_shownWindow = window;
    Cover("dialog " + step.args[0] + " shown");
    Cover("event dialog " + step.args[0]);
}

void CScenarioPlayer::ExpectClosed(const ScenarioStep& step)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    if (!WaitFor([&] { return ShownWindow(*id) == nullptr; }))
        return Fail(step, "the window of dialog " + step.args[0] + " is still shown");
    m_shownWindow = nullptr;
    Cover("dialog " + step.args[0] + " closed");
}
