#include "fw/ui/dialog.h"

#include "fw/core/paths.h"
#include "fw/ui/access_keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/digits_field.h"
#include "fw/ui/entry_combo.h"
#include "fw/ui/focus_reason.h"
#include "fw/ui/gridview.h"
#include "fw/ui/icons.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/paths.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace fw {

namespace {
Dialog::ModalHook& modalHook()
{
    static Dialog::ModalHook hook;
    return hook;
}

Dialog::OpenGate& openGate()
{
    static Dialog::OpenGate gate;
    return gate;
}

std::string caption(const ControlDef& c)
{
    if (!c.en && !c.hu)
        return {};
    return resourceText(c.en, c.hu);
}

// The control a group box's access key gives the focus to (a property of the box).
constexpr const char* kBoxKeyTarget = "fwKeyTarget";
// The control the focus was in when the dialog lost the activation.
constexpr const char* kAwayByActivation = "fwFocusAwayByActivation";

// "&&" stands for one '&'; any other '&' only marks the next letter.
QString withoutMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}
} // namespace

Dialog::Dialog(uint32_t templateId, QWidget* parent)
    : QDialog(parent)
    , templateId_(templateId)
{
    if (QApplication::windowIcon().isNull())
        installApplicationIcon();
    if (const DialogTemplate* t = findDialog(templateId))
        build(*t);
}

Dialog::Dialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent)
    , templateId_(tmpl.id)
{
    if (QApplication::windowIcon().isNull())
        installApplicationIcon();
    build(tmpl);
}

Dialog::~Dialog() = default;

void Dialog::setModalHook(ModalHook hook)
{
    modalHook() = std::move(hook);
}

void Dialog::setOpenGate(OpenGate gate)
{
    openGate() = std::move(gate);
}

void Dialog::build(const DialogTemplate& tmpl)
{
    setWindowTitle(toQt(resourceText(tmpl.titleEn, tmpl.titleHu)));
    auto* grid = new QGridLayout(this);
    QButtonGroup* group = nullptr;
    // Group boxes go first so that the controls in their cells paint above them.
    std::vector<const ControlDef*> order;
    for (const ControlDef& c : tmpl.controls)
        if (c.kind == ControlKind::GroupBox)
            order.push_back(&c);
    for (const ControlDef& c : tmpl.controls)
        if (c.kind != ControlKind::GroupBox)
            order.push_back(&c);
    std::map<const ControlDef*, QWidget*> widgetOf;
    for (const ControlDef* cp : order) {
        const ControlDef& c = *cp;
        QWidget* w = makeControl(c, group);
        if (c.kind != ControlKind::RadioButton)
            group = c.kind == ControlKind::GroupBox ? group : nullptr;
        if (c.width > 0)
            w->setMinimumWidth(w->fontMetrics().averageCharWidth() * c.width);
        if (c.style & StyleDisabled)
            w->setEnabled(false);
        if (c.style & StyleNoTab)
            w->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(w, c.row, c.col, std::max(c.rowSpan, 1), std::max(c.colSpan, 1));
        if (c.style & StyleHidden)
            w->hide();
        widgetOf[cp] = w;
        if (c.id != kStaticId) {
            items_[c.id] = w;
            ids_[w] = c.id;
            connectNotifications(c.id, w);
        }
    }
    linkMnemonics(tmpl, widgetOf);
    // The layout made the group boxes first; Tab follows the template.
    for (const ControlDef& c : tmpl.controls)
        tabOrder_.push_back(widgetOf[&c]);
    relinkTabOrder();
}

QWidget* Dialog::makeControl(const ControlDef& c, QButtonGroup*& group)
{
    QString text = toQt(caption(c));
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::Picture:
        return new QLabel(text, this);
    case ControlKind::Edit:
        if (c.style & StyleMultiline) {
            auto* e = new QPlainTextEdit(this);
            e->setPlainText(text);
            // Tab leaves the field as in every other control of the dialog.
            e->setTabChangesFocus(true);
            e->setReadOnly(c.style & StyleReadOnly);
            return e;
        } else {
            // A digits field keeps its limit itself: a paste is not cut to fit.
            auto* e = (c.style & StyleNumber) ? new DigitsEdit(text, c.limit, this) : new QLineEdit(text, this);
            e->setReadOnly(c.style & StyleReadOnly);
            if (c.style & StylePassword)
                e->setEchoMode(QLineEdit::Password);
            if (c.style & StyleRight)
                e->setAlignment(Qt::AlignRight);
            if (isPathField(templateId_, c.id))
                e->setProperty(kPathProperty, true);
            if (c.limit > 0 && !(c.style & StyleNumber)) {
                e->setMaxLength(c.limit);
                limits_[c.id] = c.limit;
            }
            return e;
        }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* b = new QPushButton(text, this);
        // The dialog itself decides which button Enter presses (dialog_keys.cpp).
        b->setAutoDefault(false);
        b->setDefault(c.kind == ControlKind::DefaultButton);
        if (c.kind == ControlKind::DefaultButton)
            defaultId_ = c.id;
        return b;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, this);
    case ControlKind::RadioButton: {
        if (!group || (c.style & StyleGroup)) {
            group = new QButtonGroup(this);
            radioGroups_.push_back(group);
        }
        auto* r = new QRadioButton(text, this);
        group->addButton(r);
        return r;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, this);
    case ControlKind::ComboList:
    case ControlKind::ComboEdit: {
        auto* cb = new EntryCombo(this);
        cb->setEditable(c.kind == ControlKind::ComboEdit);
        // No inline completion: it would take the first Enter to accept what it completed, and
        // only the second would reach the default button. The list and the arrows choose.
        if (cb->isEditable())
            cb->setCompleter(nullptr);
        cb->setProperty("fwSorted", bool(c.style & StyleSorted)); // addString keeps the order
        if (cb->lineEdit() && c.limit > 0) {
            cb->lineEdit()->setMaxLength(c.limit);
            limits_[c.id] = c.limit;
        }
        return cb;
    }
    case ControlKind::ListBox: {
        auto* l = new QListWidget(this);
        l->setSelectionMode(c.style & StyleMultiSelect ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
        l->setSortingEnabled(c.style & StyleSorted);
        // A list box's lines are one line of text each: the list need not measure every one of
        // tens of thousands to lay itself out.
        l->setUniformItemSizes(true);
        return l;
    }
    case ControlKind::DateTime: {
        auto* d = new DateTimeField(
            c.style & StyleTime ? DateTimeField::Kind::Time : DateTimeField::Kind::Date, this);
        d->setBlankAllowed(c.style & StyleAllowBlank);
        return d;
    }
    case ControlKind::Grid: {
        // A grid on a dialog: live at once, it shows rows as soon as the code sets a source.
        auto* g = new GridView(this);
        g->onInitialUpdate();
        return g;
    }
    case ControlKind::Custom:
        break;
    }
    return new QWidget(this);
}

// A label's '&' names the key that moves the focus to the control after it in the template
// (the label is the control's caption). A group box's key does the same for the first control
// in it: the box's controls sit in the dialog's grid, not inside the box, so Qt's own handling
// would find nothing to focus. A caption with no such control shows its text without the
// marker, since a literal '&' would only be noise.
void Dialog::linkMnemonics(const DialogTemplate& tmpl, std::map<const ControlDef*, QWidget*>& widgetOf)
{
    const auto& defs = tmpl.controls;
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].kind != ControlKind::Label && defs[i].kind != ControlKind::GroupBox)
            continue;
        auto* label = qobject_cast<QLabel*>(widgetOf[&defs[i]]);
        auto* box = qobject_cast<QGroupBox*>(widgetOf[&defs[i]]);
        const QString text = label ? label->text() : box ? box->title() : QString();
        if (!text.contains(u'&'))
            continue;
        QWidget* buddy = nullptr;
        for (size_t k = i + 1; k < defs.size() && !buddy; ++k) {
            ControlKind kind = defs[k].kind;
            if (kind == ControlKind::Label || kind == ControlKind::GroupBox || kind == ControlKind::Picture)
                continue;
            buddy = widgetOf[&defs[k]];
        }
        if (buddy && label) {
            label->setBuddy(buddy);
            label->installEventFilter(this);
        } else if (buddy && box) {
            box->setProperty(kBoxKeyTarget, QVariant::fromValue<QObject*>(buddy));
            box->installEventFilter(this);
        } else if (label)
            label->setText(withoutMnemonic(text));
        else if (box)
            box->setTitle(withoutMnemonic(text));
    }
}

void Dialog::connectNotifications(uint32_t id, QWidget* w)
{
    watchFocus(w);
    auto changed = [this, id] {
        if (!settingText_)
            notify(id, Notify::Change);
    };
    if (auto* e = qobject_cast<QLineEdit*>(w))
        connect(e, &QLineEdit::textChanged, this, changed);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        connect(e, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        connect(b, &QAbstractButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        connect(cb, &QComboBox::activated, this, [this, id] { notify(id, Notify::SelChange); });
        if (cb->lineEdit())
            connect(cb->lineEdit(), &QLineEdit::textEdited, this, [this, id] { notify(id, Notify::Change); });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::itemSelectionChanged, this, [this, id] { notify(id, Notify::SelChange); });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, id] { notify(id, Notify::DblClk); });
    } else if (auto* d = qobject_cast<DateTimeField*>(w))
        connect(d, &DateTimeField::valueChanged, this, [this, id] { notify(id, Notify::Change); });
}

void Dialog::registerItem(uint32_t id, QWidget* w)
{
    items_[id] = w;
    ids_[w] = id;
    connectNotifications(id, w);
}

void Dialog::notify(uint32_t id, Notify code)
{
    if (silent_)
        return;
    // A button's command acts on what the fields hold: the entry under way ends first, and a
    // refused one stops the command. Cancel takes nothing, so it has nothing to refuse.
    if (code == Notify::Clicked && id == kIdCancel)
        dropFocusedEntry();
    if (code == Notify::Clicked && id != kIdCancel && qobject_cast<QAbstractButton*>(item(id))
        && (refusedEntry_ || !endFocusedEntry()))
        return;
    onNotify(id, code);
}

bool Dialog::notifyFromControl(QWidget* control, Notify code)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        auto* dlg = qobject_cast<Dialog*>(w->parentWidget());
        if (!dlg)
            continue;
        auto it = dlg->ids_.find(w);
        if (it == dlg->ids_.end())
            return false;
        dlg->notify(it->second, code);
        return true;
    }
    return false;
}

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (endedKey(*windowDialog(), *event))
        return true;
    // An access key acts on the fields as they will stand: an entry left waiting is judged first,
    // and a refused one stops the key.
    if (event->type() == QEvent::Shortcut && !windowDialog()->judgeWaitingEntry())
        return true;
    if (event->type() == QEvent::Shortcut && qobject_cast<QGroupBox*>(watched)) {
        auto* target = qobject_cast<QWidget*>(watched->property(kBoxKeyTarget).value<QObject*>());
        if (target && target->isEnabled())
            target->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    // A button's key presses it now, so that the key typed next meets the dialog as it left it.
    if (pressAccessKeyNow(watched, event,
            [this] { return refusedEntry_.isNull() && windowDialog()->refusedEntry_.isNull(); }))
        return true;
    if (event->type() == QEvent::Shortcut && ownAccessKey(watched))
        return true;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (in)
            focusArrived(watched, reason);
        if (const auto it = ids_.find(watched); it != ids_.end()) {
            // A box, a popup or another program taking the activation is not the user leaving the
            // control, and its return is not the user arriving: the dialog hears of neither, so
            // what it does as a field is left (taking the field's text, putting its own copy
            // back) never runs under a box.
            const QPointer<QObject> away = property(kAwayByActivation).value<QPointer<QObject>>();
            if (!in && focusFollowsActivation(reason)) {
                setProperty(kAwayByActivation, QVariant::fromValue(QPointer<QObject>(watched)));
            } else if (!in) {
                notify(it->second, Notify::KillFocus);
            } else {
                setProperty(kAwayByActivation, QVariant());
                if (away != watched || !focusFollowsActivation(reason)) {
                    // The focus moved on while the dialog was not active: the control it was in
                    // is left now.
                    if (away && away != watched)
                        if (const auto left = ids_.find(away.data()); left != ids_.end())
                            notify(left->second, Notify::KillFocus);
                    notify(it->second, Notify::SetFocus);
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::onNotify(uint32_t id, Notify code)
{
    if (const auto* h = commands().findNotify(id, code)) {
        auto handler = *h;
        handler();
        return;
    }
    if (code != Notify::Clicked)
        return;
    if (id == kIdOk)
        onOK();
    else if (id == kIdCancel)
        onCancel();
    else if (qobject_cast<QPushButton*>(item(id)))
        routeCommand(id);
}

void Dialog::initialize()
{
    if (initialised_)
        return;
    initialised_ = true;
    onInitDialog();
}

int Dialog::doModal()
{
    App::ModalScope modal;
    // A dialog without an owner belongs to the main window while it runs, so it stays above it
    // and is centred on it (only while: the dialog object's lifetime stays its creator's).
    bool borrowed = false;
    if (!parentWidget() && App::instance() && App::instance()->mainFrame()) {
        setParent(App::instance()->mainFrame(), windowFlags());
        borrowed = true;
    }
    initialize();
    if (openGate() && !openGate()(*this)) {
        if (borrowed)
            setParent(nullptr, windowFlags());
        return IDCANCEL;
    }
    if (modalHook()) {
        auto hook = modalHook();
        QTimer::singleShot(0, this, [this, hook] { hook(*this); });
    }
    int result = exec();
    // A dialog that ends over another modal window (a box, a dialog) leaves the user in that
    // window: a desktop gives it the activation back. A platform without a window manager
    // (offscreen) leaves that to the program, and would otherwise leave no window active, the
    // keys reaching nobody. Asked even when that window looks active already: the activation
    // this dialog got may still be on its way.
    QWidget* left = QApplication::activeModalWidget();
    if (left != nullptr && left != this && left->isVisible())
        left->activateWindow();
    if (borrowed)
        setParent(nullptr, windowFlags());
    return result;
}

void Dialog::endDialog(int result)
{
    done(result);
}

void Dialog::done(int result)
{
    markEnded(*this, true);
    closing_ = true;
    QDialog::done(result);
    closing_ = false;
}

bool Dialog::onInitDialog()
{
    updateData(false);
    return true;
}

void Dialog::onOK()
{
    if (updateData(true))
        endDialog(IDOK);
}

void Dialog::onCancel()
{
    endDialog(IDCANCEL);
}

// Code that accepts or rejects the dialog as QDialog does, and Escape (through QDialog), act like
// the OK and Cancel buttons.
void Dialog::accept()
{
    // A greyed default button is not there to press, by Enter or otherwise.
    if (const uint32_t def = defaultItem(); def != 0 && !isItemEnabled(def))
        return;
    if (endFocusedEntry())
        onOK();
}

void Dialog::reject()
{
    dropFocusedEntry();
    onCancel();
}

void Dialog::doDataExchange(DataExchange&) { }

bool Dialog::updateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    try {
        doDataExchange(dx);
    } catch (const DataExchangeFailure& f) {
        gotoItem(f.control());
        return false;
    }
    return true;
}

} // namespace fw
