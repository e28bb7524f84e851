/*
 * Reads the router settings from the profile, connects the router with the user and a password
 * digest, and then sends the client version transaction. A failure at either step leaves no
 * connection standing. KvWaitCursor shows the wait cursor for the length of the connect, through a
 * hook that the windowed layer installs with SetHook.
 */
#include "kvcore/app/logon.h"

#include "fw/core/profile.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/version_info.h"
#include "kvcore/res/app_ids.h"
#include "fw/core/strings.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/security/password.h"
#include "kvcore/values/field_writer.h"

namespace {

constexpr int kTrClientVersion = kTrClientVersionCode;
constexpr int kClientVersionLength = 35;

// Stays null until SetHook is called; until then the wait cursor does nothing.
KvWaitCursor::Hook g_waitHook = nullptr;

// Connect is given a null pointer, not an empty string, for each setting the profile leaves empty.
const char* OrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

KvVorlSettings KvVorlSettings::Read(const fw::Profile& profile)
{
    constexpr const char* kSection = "vorl";
    KvVorlSettings s;
    s.service = profile.getString(kSection, "Service");
    s.server = profile.getString(kSection, "Server");
    s.preferred = profile.getString(kSection, "Prefered");
    s.bcAddress = profile.getString(kSection, "BCAddress");
    s.bcHost = profile.getString(kSection, "BCHost");
    // The numeric settings default to 0 when the profile does not set them.
    s.timeout = profile.getInt(kSection, "Timeout", 0);
    s.connectTime = profile.getInt(kSection, "ConnectTime", 0);
    s.bufSize = profile.getInt(kSection, "BufSize", 0);
    return s;
}

std::string KvClientVersionText(const std::string& user, const std::string& version)
{
    KvFieldWriter w;
    // The fields are 12, 3 and 20 wide, so the version text is 35 characters long, as
    // kClientVersionLength expects.
    w.TextCut(user, 12).Text("Kv-", 3).Text(version, 20);
    return w.Str();
}

std::string& KvLastUser()
{
    // One user name shared by every caller for the program's run; callers may assign to it through
    // the returned reference.
    static std::string user;
    return user;
}

int LogonAndConnect(const std::string& user, const std::string& password)
{
    if (pvorl == nullptr)
        return 0;
    const KvVorlSettings s = KvVorlSettings::Read(fw::Profile(kKvAppProfile));
    const std::string version = KvProgramVersion();
    const std::string digest = PasswordDigest(password, user);
    KvWaitCursor wait;
    pvorl->Connect(OrNull(s.service), OrNull(s.server), user.c_str(), digest.c_str(), s.timeout, s.connectTime,
        nullptr, 0, OrNull(s.preferred), OrNull(s.bcAddress), s.bufSize, CVorl::kLogonMessageType,
        OrNull(s.bcHost));
    // A failed connect returns before any version text is built or sent.
    if (pvorl->IsError())
        return 0;
    // Built from the user name the router reports, not from the name that was typed.
    std::string text = KvClientVersionText(pvorl->User(), version);
    // A text of any other length is not sent; the logon then ends the same way as on a refusal,
    // with a disconnect.
    if (text.size() != kClientVersionLength
        || !VORLTransaction(kTrClientVersion, text.data(), kClientVersionLength, 1)) {
        // Only a refusal says that the version is too old; a host that did not answer, or a
        // router that failed, has been told of already.
        const CKvAppCoreBase* app = CKvAppCoreBase::Current();
        const bool unanswered = app != nullptr && app->IsOutcomeUnknown();
        if (!unanswered && !pvorl->IsError())
            KvMessageBox(fw::loadString(IDS_CLIENT_VERSION_REFUSED), fw::MB_OK);
        pvorl->Disconnect();
        return 0;
    }
    // Even after the transaction succeeds, a router error that has come up since then fails the
    // logon.
    return pvorl->IsError() ? 0 : 1;
}

KvWaitCursor::KvWaitCursor()
{
    if (g_waitHook != nullptr)
        g_waitHook(true);
}

KvWaitCursor::~KvWaitCursor()
{
    if (g_waitHook != nullptr)
        g_waitHook(false);
}

void KvWaitCursor::SetHook(Hook hook)
{
    g_waitHook = hook;
}
