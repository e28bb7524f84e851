/*
 * Runs the logon checks and the session messages as transactions or requests keyed by the user's
 * 12-column field. The dialogs they open live in one installed set, and an unset dialog counts as
 * cancelled. QuerySecurityCheck reads the host's reply from its own request buffer. It repeats
 * transaction 152 after each password change that succeeds, for at most eight rounds.
 */
#include "kvcore/app/logon_checks.h"

#include <cstring>
#include <utility>
#include <vector>

#include "kvcore/app/app_core_base.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/values/field_writer.h"

namespace {

KvLogonDialogs& Dialogs()
{
    static KvLogonDialogs dialogs;
    return dialogs;
}

enum : int {
    kTrLogoff = 130,
    kTrSecurityQuery = 152,
    kTrSecurityCode = 153,
    kReqResetLogPrinting = 68,
};

// Attempts of the password change before the session is refused: the host keeps
// answering "PW" only if the change did not take.
constexpr int kMaxPasswordRounds = 8;

// The user's name is cut to a 12-column field, the key for every message in this file.
std::string UserKey(const std::string& user)
{
    return KvFieldWriter().TextCut(user, 12).Str();
}

// Without a router object the key is built from an empty name.
std::string SessionUser()
{
    return pvorl == nullptr ? std::string() : pvorl->User();
}

} // namespace

void KvSetLogonDialogs(KvLogonDialogs dialogs)
{
    Dialogs() = std::move(dialogs);
}

bool KvRunPasswordChange(bool expired)
{
    const auto& change = Dialogs().passwordChange;
    return change && change(expired);
}

int QuerySecurityCheck()
{
    for (int round = 0; round < kMaxPasswordRounds; ++round) {
        // The application's receive step writes the host's reply text over the request
        // text (at most its length, ended by a zero byte when shorter).
        const std::string key = UserKey(SessionUser());
        std::vector<char> buffer(key.begin(), key.end());
        // The extra zero byte lets strnlen stop inside the buffer when the reply fills the whole
        // key length.
        buffer.resize(key.size() + 1, '\0');
        if (!VORLTransaction(kTrSecurityQuery, buffer.data(), static_cast<int>(key.size()), 1))
            return KV_SECURITY_ASK_CODE;
        // Trailing blanks are trimmed, so a reply of "YES" padded with spaces reads as "YES". Any
        // other word, such as "NO", lets the session start.
        std::string reply(buffer.data(), strnlen(buffer.data(), key.size()));
        while (!reply.empty() && reply.back() == ' ')
            reply.pop_back();
        if (reply == "PW") {
            const auto& change = Dialogs().passwordChange;
            if (!change || !change(true))
                return KV_SECURITY_REFUSED;
            continue;
        }
        return reply == "YES" ? KV_SECURITY_ASK_CODE : KV_SECURITY_START;
    }
    // Eight "PW" answers in a row, each after a change that succeeded, refuse the session.
    return KV_SECURITY_REFUSED;
}

int CheckSecurityCode()
{
    std::string code;
    const auto& dialog = Dialogs().securityCode;
    if (!dialog || !dialog(code))
        return 0;
    KvFieldWriter w;
    w.TextCut(SessionUser(), 12).Text(code, 20);
    // When the writer reports a failure, nothing is sent and the check counts as failed.
    if (!w.Ok())
        return 0;
    std::string text = w.Str();
    return VORLTransaction(kTrSecurityCode, text.data(), static_cast<int>(text.size()), 1);
}

int RequestResetLogPrinting()
{
    const std::string key = UserKey(SessionUser());
    // The request has no target, so any data in its reply goes nowhere.
    return VORLInfoReq(kReqResetLogPrinting, key.c_str(), static_cast<int>(key.size()), nullptr);
}

int SendUserLogoff(const std::string& user, bool showReply)
{
    std::string key = UserKey(user);
    // showReply becomes the transaction's flag: 1 when true, 0 when false.
    return VORLTransaction(kTrLogoff, key.data(), static_cast<int>(key.size()), showReply ? 1 : 0);
}
