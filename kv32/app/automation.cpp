#include "kv32/app/automation.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QFileInfo>

#include <memory>

#include "fw/core/codepage.h"
#include "kv32/logic/host/app_commands.h"
#include "kvcore/router/kv_trace.h"

namespace {

// A text from outside in the program's 8-bit form; false for a character it cannot hold.
bool ToProgramText(const QString& text, std::string& out)
{
    const QByteArray utf8 = text.toUtf8();
    fw::ToCp1250Result converted = fw::utf8ToCp1250(std::string_view(utf8.constData(), utf8.size()));
    if (!converted.ok())
        return false;
    out = std::move(converted.text);
    return true;
}

} // namespace

bool CKvAutomation::Register()
{
    // A desktop session names its bus; without one there is nothing to look for.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo::exists(runtime + "/bus"))) {
        KvTrace("automation: no session bus (DBUS_SESSION_BUS_ADDRESS is not set); the program runs without its "
                "automation interface");
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        KvTrace("automation: no session bus (" + bus.lastError().message().toStdString()
            + "); the program runs without its automation interface");
        return false;
    }
    if (!bus.registerObject(kObject, this, QDBusConnection::ExportAllSlots)) {
        KvTrace("automation: the object /Kv32 could not be registered; the program runs without it");
        return false;
    }
    if (!bus.registerService(kService)) {
        bus.unregisterObject(kObject);
        KvTrace("automation: the name org.vexa.Kv32 is taken (" + bus.lastError().message().toStdString()
            + "); the program runs without its automation interface");
        return false;
    }
    m_bRegistered = true;
    return true;
}

void CKvAutomation::Unregister()
{
    if (!m_bRegistered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kService);
    bus.unregisterObject(kObject);
    m_bRegistered = false;
}

bool CKvAutomation::SendOrder(const QString& account, double quantity, double price, double triggerPrice,
    double hiddenQuantity, const QString& side, const QString& security, const QString& board)
{
    CKvAutomationOrder order;
    order.quantity = quantity;
    order.price = price;
    order.triggerPrice = triggerPrice;
    order.hiddenQuantity = hiddenQuantity;
    const KvAutomationVerdictSink answer = AnswerWhenKnown("order");
    if (!ToProgramText(account, order.account) || !ToProgramText(side, order.side)
        || !ToProgramText(security, order.security) || !ToProgramText(board, order.board)) {
        if (answer)
            answer(false, false);
        return false;
    }
    return KvAutomationSendOrder(order, answer);
}

bool CKvAutomation::WithdrawOrder(qlonglong orderNumber)
{
    return KvAutomationWithdrawOrder(orderNumber, AnswerWhenKnown("withdrawal"));
}

KvAutomationVerdictSink CKvAutomation::AnswerWhenKnown(const char* what)
{
    if (!calledFromDBus())
        return {};
    // The reply leaves as soon as the verdict is known, not when the slot returns: the box
    // about it may stay open for as long as the person at the desk leaves it.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    const QString kind = QString::fromLatin1(what);
    auto answered = std::make_shared<bool>(false);
    return [call, bus, kind, answered](bool accepted, bool outcomeUnknown) mutable {
        if (*answered)
            return;
        *answered = true;
        // An unknown outcome is an error rather than false, so that a caller that retries on
        // false does not enter it twice.
        if (!accepted && outcomeUnknown) {
            bus.send(call.createErrorReply(QString::fromLatin1(kOutcomeUnknownError),
                QStringLiteral("The %1 was sent and the host did not answer: it may have been carried out. "
                               "Check the orders before sending it again.")
                    .arg(kind)));
        } else {
            bus.send(call.createReply(QVariant(accepted)));
        }
    };
}

bool CKvAutomation::LoggedOn()
{
    return KvAutomationLoggedOn();
}
