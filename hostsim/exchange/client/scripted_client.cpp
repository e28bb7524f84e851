/*
 * Drives one router client handle the way scripts need it. The constructor logs on with the
 * 12-character user field and the password digest, and it keeps the handle only when every step
 * succeeded. send builds one packet, waits for its reply and copies each message out. transaction
 * and request pick messages from that reply, and snapshot repeats request with resume keys cut
 * from each page's last record. One receive buffer is allocated on the first reply and reused
 * afterwards.
 */
#include "client/scripted_client.h"

#include <algorithm>

#include "kvcore/security/password.h"

namespace exchange::client {

namespace {

constexpr int kLogon = 129;

int acceptLogon(int type, const void*, int, int)
{
    // The logon is accepted only when the reply message has type 193; anything else refuses it.
    return type == 193 ? 0 : -1;
}

// Where a snapshot record keeps its last-record flag and its resume key.
std::size_t flagOffset(int code, const std::string& record)
{
    return code == 115 ? 52 : record.size() - 1;
}

} // namespace

std::string ScriptedClient::UserField(const std::string& user)
{
    // "AB" becomes "AB" followed by ten spaces, and longer ids are cut to 12 characters.
    std::string u = user.substr(0, 12);
    u.resize(12, ' ');
    return u;
}

ScriptedClient::ScriptedClient(
    const std::string& config, const std::string& user, const std::string& password, bool repeated)
    : user_(user)
{
    std::string logon = UserField(user) + PasswordDigest(password, user);
    if (repeated)
        logon += 'R';
    VORLHANDLE h = nullptr;
    // On any failure handle_ stays null, so ok() is false and send returns an empty reply.
    if (VORLCreate(&h, config.c_str(), nullptr, nullptr) != VORL_OK)
        return;
    if (VORLSetLogonMessage(h, kLogon, logon.data(), static_cast<unsigned>(logon.size()), 0, acceptLogon)
            != VORL_OK
        || VORLConnect(h) != VORL_OK) {
        VORLDisconnect(h);
        return;
    }
    // A reconnection inside the router logs on again as a repeated logon.
    const std::string again = UserField(user) + PasswordDigest(password, user) + "R";
    // From here on, every logon the router repeats carries the 'R', even when the first logon did
    // not.
    VORLSetLogonMessage(h, kLogon, again.data(), static_cast<unsigned>(again.size()), 0, acceptLogon);
    handle_ = h;
}

ScriptedClient::~ScriptedClient()
{
    if (handle_ != nullptr)
        VORLDisconnect(handle_);
}

std::vector<Message> ScriptedClient::send(const std::vector<std::pair<int, std::string>>& messages)
{
    std::vector<Message> out;
    if (handle_ == nullptr || messages.empty())
        return out;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto& [type, text] = messages[i];
        const int length = static_cast<int>(text.size());
        // The first message starts the packet and the rest are added to it. Any failure resets the
        // packet so no half-built one stays in the handle.
        const int rc = i == 0 ? VORLStartPacket(handle_, type, text.data(), length, 0, 0)
                              : VORLAddMessage(handle_, type, text.data(), length, 0);
        if (rc != VORL_OK) {
            VORLResetPacket(handle_);
            return out;
        }
    }
    if (VORLEndPacket(handle_) != VORL_OK || VORLRecv(handle_, 30) != VORL_OK)
        return out;
    int count = 0;
    VORLNumMessages(handle_, &count);
    // One room for the largest message, left unfilled: each message's text takes only the bytes
    // the host sent (a zero-filled 30 KB string per message cost a large day more than its reading).
    if (!receiveRoom_)
        receiveRoom_ = std::make_unique_for_overwrite<char[]>(kReceiveBuffer);
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Message m;
        int length = 0, value = 0;
        // One bad or oversized message discards the whole reply: the caller gets an empty vector,
        // never a partial one.
        if (VORLGetMessage(handle_, i, &m.type, receiveRoom_.get(), kReceiveBuffer, &length, &value)
                != VORL_OK
            || length < 0 || length > kReceiveBuffer)
            return {};
        m.data.assign(receiveRoom_.get(), static_cast<std::size_t>(length));
        out.push_back(std::move(m));
    }
    return out;
}

Message ScriptedClient::transaction(int code, const std::string& fields)
{
    const auto reply = send({ { code, UserField(user_) + fields } });
    for (auto it = reply.rbegin(); it != reply.rend(); ++it) {
        // The scan runs from the end, so the last message of type 192 or 193 is taken as the
        // verdict.
        if (it->type == 192 || it->type == 193)
            return *it;
    }
    return { -1, {} };
}

std::vector<std::string> ScriptedClient::request(int code, const std::string& fields)
{
    std::vector<std::string> data;
    for (const Message& m : send({ { code, UserField(user_) + fields } })) {
        // Type 0 ends the reply. Messages of other types before it are skipped.
        if (m.type == 0)
            break;
        if (m.type == code)
            data.push_back(m.data);
    }
    return data;
}

std::vector<std::string> ScriptedClient::snapshot(int code, const std::string& trailing)
{
    std::vector<std::string> all;
    std::string key = code == 93 ? "000000" : code == 66 ? "0000000000" : "00000000";
    // Bounded: a table never has more records than this many pages of one.
    for (int page = 0; page < 1000000; ++page) {
        const auto records = request(code, key + trailing);
        if (records.empty())
            break;
        all.insert(all.end(), records.begin(), records.end());
        const std::string& last = records.back();
        if (last.empty() || last[flagOffset(code, last)] == '1')
            break;
        key = last.substr(0, code == 93 ? 6 : 8);
    }
    return all;
}

} // namespace exchange::client
