/*
 * Routes each request packet by its first message. A sequence-0 logon goes to the logon handler. A
 * transaction code goes to the handler registered for it, and its single verdict is stored on the
 * session so that a resend with the same sequence gets that reply again. Any other code is
 * answered message by message through the information handlers. Accepted logons and transactions
 * are reported to the carried-out observer. Outbox messages are added only to polled information
 * replies. A delivered logged-out notice removes the session and is reported to the logged-out
 * observer.
 */
#include "dispatch/dispatcher.h"

#include <algorithm>
#include <array>

namespace exchange {

namespace {

// Any one of these codes makes even a single-message packet count as polled.
constexpr std::array kPollOnlyCodes { 27, 30, 31, 33, 35, 36, 40, 41, 42, 43, 44, 45, 46, 52, 54, 57, 58, 64,
    70, 72, 85, 86, 90, 118, 126 };

ReplyPacket single(const Verdict& verdict)
{
    return { VerdictMessage(verdict) };
}

} // namespace

bool Dispatcher::isTransactionCode(int code)
{
    // 129 and 182 are transactions, while 128, 173 and 174 are not; every code above 182 also
    // counts as a transaction.
    return code >= 129 && code != 173 && code != 174;
}

bool Dispatcher::isPollOnlyCode(int code)
{
    return std::find(kPollOnlyCodes.begin(), kPollOnlyCodes.end(), code) != kPollOnlyCodes.end();
}

ReplyPacket Dispatcher::handle(const RequestPacket& packet)
{
    // An empty packet still gets a reply: a single end-of-reply message.
    if (packet.messages.empty())
        return { ReplyMessage { kEndOfReply, {} } };
    const int first = packet.messages.front().type;
    // A logon code with a nonzero sequence is classified like any other code.
    if (packet.sequence == 0 && first == kLogon)
        return handleLogon(packet);
    if (isTransactionCode(first))
        return handleTransaction(packet);
    return handleInfo(packet);
}

ReplyPacket Dispatcher::handleLogon(const RequestPacket& packet)
{
    const RequestText text(packet.messages.front().data);
    if (!logon_)
        return single(Refuse("Logon is not served.", 0));
    const Verdict verdict = logon_(packet.clientSlot, text);
    // Only accepted logons are reported to the observer, and so kept in the journal.
    if (verdict.accepted && carriedOut_)
        carriedOut_(packet);
    return single(verdict);
}

Verdict Dispatcher::runTransaction(Session* session, const RequestMessage& message)
{
    // The checks run in order: a session must exist, the text must hold a user field, that user
    // must be the session's user, and the code must be registered.
    if (session == nullptr)
        return Refuse("Not logged on.", 0);
    const RequestText text(message.data);
    if (!text.has(0, kUserWidth))
        return Refuse("Request too short.", 0);
    if (text.user() != session->user)
        return Refuse("The request names another user.", 0);
    const auto it = transactions_.find(message.type);
    if (it == transactions_.end())
        return Refuse("Unknown transaction " + std::to_string(message.type) + ".", 0);
    Call call { *session, text, message.type };
    return it->second(call);
}

ReplyPacket Dispatcher::handleTransaction(const RequestPacket& packet)
{
    Session* session = sessions_.find(packet.clientSlot);
    // Sequence 0 is never matched, so such a packet is run every time it arrives.
    if (session != nullptr && packet.sequence != 0 && packet.sequence == session->lastTransactionSequence)
        return session->lastTransactionReply;
    // The workstation sends a transaction alone in its packet: only the first counts.
    const Verdict verdict = runTransaction(session, packet.messages.front());
    if (verdict.accepted && carriedOut_)
        carriedOut_(packet);
    ReplyPacket reply = single(verdict);
    // The handler may have ended or replaced the session (logoff).
    session = sessions_.find(packet.clientSlot);
    // If the handler logged the session off, no reply is stored.
    if (session != nullptr && packet.sequence != 0) {
        session->lastTransactionSequence = packet.sequence;
        session->lastTransactionReply = reply;
    }
    return reply;
}

ReplyPacket Dispatcher::handleInfo(const RequestPacket& packet)
{
    Session* session = sessions_.find(packet.clientSlot);
    ReplyBuilder reply;
    reply.reserveEnds(packet.messages.size());
    // A packet with more than one message counts as polled; a single message counts only if its
    // code is poll-only.
    bool polled = packet.messages.size() > 1;
    for (const RequestMessage& message : packet.messages) {
        polled = polled || isPollOnlyCode(message.type);
        const RequestText text(message.data);
        const auto it = info_.find(message.type);
        // An unknown session, an unregistered code, a short text or another user's name adds no
        // data, but the end-of-reply below still keeps one end per request.
        if (session != nullptr && it != info_.end() && text.has(0, kUserWidth)
            && text.user() == session->user) {
            Call call { *session, text, message.type };
            it->second(call, reply);
        }
        reply.addEnd();
    }
    if (polled && session != nullptr)
        deliverOutbox(*session, reply);
    return reply.take();
}

void Dispatcher::deliverOutbox(Session& session, ReplyBuilder& reply)
{
    bool loggedOut = false;
    // Messages leave in queue order and delivery stops at the first one that does not fit, so the
    // rest wait in order for the next poll.
    while (!session.outbox.empty() && reply.fits(session.outbox.front().data.size())) {
        ReplyMessage& m = session.outbox.front();
        loggedOut = loggedOut || m.type == kRefused;
        reply.add(m.type, std::move(m.data));
        session.outbox.pop_front();
    }
    // The logged-out notice ends the session: nothing more reaches it.
    if (loggedOut) {
        // The slot is copied first, because logoff erases the entry that `session` refers to.
        const int slot = session.clientSlot;
        sessions_.logoff(slot);
        if (loggedOut_)
            loggedOut_(slot);
    }
}

} // namespace exchange
