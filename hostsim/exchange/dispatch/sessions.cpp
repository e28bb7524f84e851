/*
 * Keeps one session per client slot in an ordered map. A logon replaces whatever the slot held; a
 * repeated logon carries over the user's stored transaction reply, broadcast flag and outbox,
 * moving them from another slot if needed. Presence is reported for each affected user after the
 * map changes.
 */
#include "dispatch/sessions.h"

namespace exchange {

Session* SessionTable::find(int clientSlot)
{
    const auto it = sessions_.find(clientSlot);
    return it == sessions_.end() ? nullptr : &it->second;
}

Session& SessionTable::logon(int clientSlot, const std::string& user, bool repeated)
{
    Session fresh;
    fresh.clientSlot = clientSlot;
    fresh.user = user;
    if (repeated) {
        // The slot's own session first, then any other slot the user held.
        Session* previous = find(clientSlot);
        // The fallback takes the lowest slot where the user has a stored transaction.
        if (previous == nullptr || previous->user != user) {
            previous = nullptr;
            for (auto& [slot, s] : sessions_) {
                if (s.user == user && s.lastTransactionSequence != 0) {
                    previous = &s;
                    break;
                }
            }
        }
        if (previous != nullptr) {
            fresh.lastTransactionSequence = previous->lastTransactionSequence;
            fresh.lastTransactionReply = previous->lastTransactionReply;
            fresh.broadcasts = previous->broadcasts;
            fresh.outbox = previous->outbox;
            // The old slot is erased without its own presence call; the same user is told below.
            if (previous->clientSlot != clientSlot)
                sessions_.erase(previous->clientSlot);
        }
    }
    Session& s = sessions_[clientSlot];
    const std::string replaced = s.user;
    s = std::move(fresh);
    // A different user displaced from this slot is told as well.
    if (!replaced.empty() && replaced != user)
        told(replaced);
    told(user);
    return sessions_[clientSlot];
}

void SessionTable::logoff(int clientSlot)
{
    const auto it = sessions_.find(clientSlot);
    // An unknown slot changes nothing and tells no one.
    if (it == sessions_.end())
        return;
    const std::string user = it->second.user;
    sessions_.erase(it);
    told(user);
}

bool SessionTable::loggedOn(const std::string& user) const
{
    for (const auto& [slot, s] : sessions_) {
        if (s.user == user)
            return true;
    }
    return false;
}

} // namespace exchange
