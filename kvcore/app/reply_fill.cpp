#include "kvcore/app/reply_fill.h"

#include "kvcore/router/cvorl.h"
#include "kvcore/router/vorl_target.h"

void KvReplyFill::Add(const tagTMSG& message)
{
    const size_t length = message.nLength > 0 ? static_cast<size_t>(message.nLength) : 0;
    m_nWireBytes += kMessageHeaderBytes + length;
    if (length > m_nLargest)
        m_nLargest = length;
}

bool KvReplyFill::IsFull() const
{
    // A reply of end messages only (or a lone one-byte record) has room by definition.
    if (m_nLargest <= 1)
        return false;
    return m_nWireBytes + kMessageHeaderBytes + m_nLargest > static_cast<size_t>(CVorl::kRecvBufferSize);
}
