// Logon (129), client version (182), logon checks (152, 153), password change
// (131), logoff (130), host time (32) and the log-printing reset (68).
#include "core/exchange.h"
#include "handlers/notices.h"

namespace exchange {

namespace {

constexpr std::size_t kDigestWidth = 64;
constexpr int kHostTime = 32;

// Accepts exactly 64 characters of digits and upper-case A–F. Lower-case hex is refused.
bool isDigest(std::string_view text)
{
    return text.size() == kDigestWidth
        && text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

Verdict logon(Exchange& ex, int clientSlot, const RequestText& text)
{
    // The password digest follows the user id. A text too short to hold it is refused before the
    // user is looked up.
    const auto digest = text.raw(kUserWidth, kDigestWidth);
    if (!digest)
        return Refuse("The logon text is too short.");
    Trader* t = ex.trader(text.user());
    // One text for an unknown user and a wrong password: nothing to probe.
    if (t == nullptr || *digest != t->digest)
        return Refuse("Unknown user or wrong password.");
    if (t->status == 'S')
        return Refuse("The user is suspended.");
    // A firm that is not found does not block the logon; only a suspended one does.
    const Firm* f = ex.firm(t->firm);
    if (f != nullptr && f->status == 'S')
        return Refuse("The user's firm is suspended.");
    // The byte after the digest is 'R' for a repeated logon. It is passed to the sessions and
    // changes the audit text.
    const bool repeated = text.at(kUserWidth + kDigestWidth) == 'R';
    ex.sessions().logon(clientSlot, t->user, repeated);
    // Group "SESS" puts the logon into the 'Y' audit stream.
    RecordAudit(ex, t->user, "SESS", "LOGN", t->user + (repeated ? " logged on again." : " logged on."));
    return Accept("Logged on.");
}

Verdict clientVersion(Call& call)
{
    const auto product = call.text.raw(12, 3);
    // The workstation names its product at 12 ("Kv-") and a version at 15, and both must be
    // present.
    if (!product || *product != "Kv-" || call.text.text(15, 20).empty())
        return Refuse("This workstation version is not accepted; please install the current version.");
    // The workstation shows an acceptance's text in a box at every logon: a
    // host that accepts the version has nothing to tell the user.
    return Accept("");
}

Verdict logonCheck(Exchange& ex, Call& call)
{
    const Trader* t = ex.trader(call.session.user);
    if (t == nullptr)
        return Refuse("Unknown user.");
    // The accepted text is the trader's check setting, the same field that securityCode and
    // passwordChange read ("YES", "PW").
    return Accept(t->check);
}

Verdict securityCode(Exchange& ex, Call& call)
{
    const Trader* t = ex.trader(call.session.user);
    const auto code = call.text.raw(12, 20);
    if (t == nullptr || !code)
        return Refuse("The security code is missing.");
    // A code is accepted only when the trader's check is "YES".
    if (t->check != "YES" || call.text.text(12, 20) != t->securityCode)
        return Refuse("Wrong security code.");
    return Accept("Security code accepted.");
}

Verdict passwordChange(Exchange& ex, Call& call)
{
    Trader* t = ex.trader(call.session.user);
    const auto current = call.text.raw(12, kDigestWidth);
    const auto next = call.text.raw(12 + kDigestWidth, kDigestWidth);
    // Only the new digest is checked for form. The current one is just compared with the stored
    // digest.
    if (t == nullptr || !current || !next || !isDigest(*next))
        return Refuse("The password change text is malformed.");
    if (*current != t->digest)
        return Refuse("The current password is wrong.");
    if (*next == t->digest)
        return Refuse("The new password must differ from the current one.");
    t->digest = std::string(*next);
    // A user held to a password change ("PW") is released from that check once the password is
    // changed.
    if (t->check == "PW")
        t->check = "NO";
    return Accept("Password changed.");
}

void hostTime(Exchange& ex, Call&, ReplyBuilder& reply)
{
    // The reply is one record: the current time followed directly by the trading date.
    reply.add(kHostTime, ex.now() + ex.data().tradingDate);
}

} // namespace

void RegisterSessionHandlers(Exchange& ex)
{
    Dispatcher& d = ex.dispatcher();
    // Logon takes the client slot and raw text rather than a Call. The session is set up inside
    // logon.
    d.onLogon([&ex](int slot, const RequestText& text) { return logon(ex, slot, text); });
    d.onTransaction(182, clientVersion);
    d.onTransaction(152, [&ex](Call& call) { return logonCheck(ex, call); });
    d.onTransaction(153, [&ex](Call& call) { return securityCode(ex, call); });
    d.onTransaction(131, [&ex](Call& call) { return passwordChange(ex, call); });
    d.onTransaction(130, [&ex](Call& call) {
        ex.sessions().logoff(call.session.clientSlot);
        return Accept("Logged off.");
    });
    d.onInfo(kHostTime, [&ex](Call& call, ReplyBuilder& reply) { hostTime(ex, call, reply); });
    // Request 68 is answered with no records.
    d.onInfo(68, [](Call&, ReplyBuilder&) {});
}

} // namespace exchange
