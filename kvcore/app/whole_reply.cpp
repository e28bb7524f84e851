#include "kvcore/app/whole_reply.h"

#include <algorithm>
#include <cstddef>

#include "kvcore/router/cvorl.h"

KvWholeReply KvReadWholeReply(int count)
{
    KvWholeReply reply;
    if (pvorl == nullptr)
        return reply;
    // Every message is read from the router once (its plug-ins count each read).
    std::vector<size_t> starts;
    starts.reserve(static_cast<size_t>(std::max(count, 0)));
    reply.messages.reserve(starts.capacity());
    // The pages of a snapshot come alike: room for as many bytes as the reply before took, so
    // that a page is copied once rather than again at each doubling. The next page is asked for
    // only once this reply is read.
    thread_local size_t bytesBefore = 0;
    reply.bytes.reserve(bytesBefore);
    tagTMSG message;
    for (int i = 0; i < count; ++i) {
        if (pvorl->Message(i, &message, nullptr) != 0) {
            reply.whole = false;
            break;
        }
        starts.push_back(reply.bytes.size());
        const auto* text = reinterpret_cast<const char*>(message.pText);
        if (text != nullptr && message.nLength > 0)
            reply.bytes.insert(reply.bytes.end(), text, text + message.nLength);
        reply.bytes.push_back('\0');
        reply.messages.push_back(message);
    }
    bytesBefore = reply.bytes.size();
    // Pointed only once the bytes stop growing.
    for (size_t i = 0; i < reply.messages.size(); ++i)
        reply.messages[i].pText = reinterpret_cast<unsigned char*>(reply.bytes.data() + starts[i]);
    reply.whole = reply.whole && !pvorl->IsError();
    return reply;
}
