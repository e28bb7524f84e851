#include "kvcore/ui/calculator_popup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "fw/ui/text.h"
#include "kvcore/controls/num_format.h"
#include "kvcore/values/intl_info.h"

#include <algorithm>

KvCalculatorPopup* KvCalculatorPopup::open(KvCurrencyEdit& engine, QWidget* anchor)
{
    auto* popup = new KvCalculatorPopup(engine, anchor);
    popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
    return popup;
}

KvCalculatorPopup::KvCalculatorPopup(KvCurrencyEdit& engine, QWidget* anchor)
    : QFrame(anchor, Qt::Popup)
    , m_engine(engine)
    , m_anchor(anchor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_display = new QLabel(this);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setMinimumWidth(anchor->width());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_display);
    refresh();
}

void KvCalculatorPopup::refresh()
{
    KvCalculator* calc = m_engine.Calculator();
    if (!calc)
        return;
    // In the user's number form, as the field will show the result.
    std::string shown = FixedText(calc->Display(), 6);
    std::replace(shown.begin(), shown.end(), '.', KvDecimalChar());
    m_display->setText(calc->HasError() ? QStringLiteral("E") : fw::toQt(shown));
}

void KvCalculatorPopup::finish(bool accept, bool backToField)
{
    if (m_done)
        return;
    m_done = true;
    // Closed by a key, the field has the focus again before the result goes in, so that its
    // note (a rounding, a refusal) stands under it where the user is; closed by a click
    // elsewhere, the focus stays where the click put it.
    if (isVisible())
        close();
    if (backToField && m_anchor) {
        m_anchor->activateWindow();
        m_anchor->setFocus(Qt::PopupFocusReason);
    }
    m_engine.CloseCalculator(accept);
    if (m_anchor)
        m_anchor->update();
}

void KvCalculatorPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        finish(false, true);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (KvCalculator* calc = m_engine.Calculator())
            calc->Key('=');
        finish(true, true);
        return;
    }
    const std::string typed = fw::fromQt(event->text());
    if (KvCalculator* calc = m_engine.Calculator(); calc && typed.size() == 1)
        calc->Key(typed[0] == ',' ? '.' : typed[0]);
    refresh();
}

void KvCalculatorPopup::hideEvent(QHideEvent* event)
{
    finish(false, false);
    QFrame::hideEvent(event);
}
