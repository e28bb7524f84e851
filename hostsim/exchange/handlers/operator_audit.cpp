/*
 * Turns an accepted operator action of transaction 142 into audit events. The action code picks a
 * row of a fixed table. The row gives the audit group and type, the text prefix and where the
 * subject lies in the request text. The subject decides whom the event is addressed to and which
 * user and firm it names. The event is recorded into the 'Y' stream for session actions or into
 * the other stream, and a cancelled trade between two firms is recorded a second time for the
 * selling firm.
 */
#include "handlers/operator_audit.h"

#include <array>

#include "handlers/notices.h"

namespace exchange {

namespace {

// What the request names at offset 13, and so whom the event concerns.
enum class Subject { None, Code, Security, Issuer, Firm, User, Account, Depository, Trade, LogonVerify };

// One row of the action table: the operator code, the audit group and type codes, the kind of
// subject, and the text put before the subject.
struct OperatorKind {
    int op;
    const char* group;
    const char* type;
    Subject subject;
    const char* what; // the event's text: "<what> <subject>"
};

// An operator code with no row here leaves no audit event.
constexpr std::array kKinds {
    OperatorKind { 1, "MRKT", "MSUS", Subject::Code, "Market suspended:" },
    OperatorKind { 2, "MRKT", "MRES", Subject::Code, "Market resumed:" },
    OperatorKind { 3, "MRKT", "ISUS", Subject::Code, "Instrument suspended:" },
    OperatorKind { 4, "MRKT", "IRES", Subject::Code, "Instrument resumed:" },
    OperatorKind { 5, "MRKT", "BSUS", Subject::Code, "Board suspended:" },
    OperatorKind { 6, "MRKT", "BRES", Subject::Code, "Board resumed:" },
    OperatorKind { 7, "MEMB", "ACCL", Subject::None, "Access level set." },
    OperatorKind { 8, "MRKT", "EVDL", Subject::None, "Pending trading event deleted." },
    OperatorKind { 9, "MRKT", "SSUS", Subject::Security, "Security suspended:" },
    OperatorKind { 10, "MRKT", "SRES", Subject::Security, "Security resumed:" },
    OperatorKind { 12, "MRKT", "ESUS", Subject::Issuer, "Issuer suspended:" },
    OperatorKind { 13, "MRKT", "ERES", Subject::Issuer, "Issuer resumed:" },
    OperatorKind { 25, "MEMB", "FSUS", Subject::Firm, "Firm suspended:" },
    OperatorKind { 26, "MEMB", "FRES", Subject::Firm, "Firm resumed:" },
    OperatorKind { 27, "MEMB", "PERS", Subject::None, "Trading permission set." },
    OperatorKind { 28, "MEMB", "PERD", Subject::None, "Trading permission deleted." },
    OperatorKind { 29, "SESS", "SUSP", Subject::User, "User suspended:" },
    OperatorKind { 30, "SESS", "URES", Subject::User, "User resumed:" },
    OperatorKind { 31, "SESS", "PASS", Subject::User, "Password set:" },
    OperatorKind { 32, "SESS", "ADDR", Subject::User, "Network addresses changed:" },
    OperatorKind { 33, "SESS", "ROLE", Subject::User, "Role changed:" },
    OperatorKind { 35, "SESS", "LOGF", Subject::User, "User logged out:" },
    OperatorKind { 36, "MEMB", "DEPS", Subject::Depository, "Depository account suspended:" },
    OperatorKind { 37, "MEMB", "DEPR", Subject::Depository, "Depository account resumed:" },
    OperatorKind { 38, "MEMB", "ACCS", Subject::Account, "Trading account suspended:" },
    OperatorKind { 39, "MEMB", "ACCR", Subject::Account, "Trading account resumed:" },
    OperatorKind { 42, "MRKT", "SCHA", Subject::None, "Trading event added." },
    OperatorKind { 43, "MRKT", "SCHR", Subject::None, "Trading event removed." },
    OperatorKind { 44, "MRKT", "TSUS", Subject::None, "All trading suspended." },
    OperatorKind { 45, "MRKT", "TRES", Subject::None, "All trading resumed." },
    OperatorKind { 53, "TRAD", "CANC", Subject::Trade, "Trade cancelled:" },
    OperatorKind { 54, "SESS", "LVER", Subject::LogonVerify, "Logon verification set:" },
    OperatorKind { 55, "MRKT", "REFP", Subject::Security, "Reference price set:" },
    OperatorKind { 57, "MRKT", "RPLY", Subject::None, "Market replay step." },
};

// Linear search over the table, returning null for a code with no row.
const OperatorKind* kindOf(int op)
{
    for (const OperatorKind& k : kKinds) {
        if (k.op == op)
            return &k;
    }
    return nullptr;
}

// Empty when the user is not a known trader.
std::string firmOf(Exchange& ex, const std::string& user)
{
    const Trader* t = ex.trader(user);
    return t != nullptr ? t->firm : std::string();
}

// Takes the event by value, so the caller can change the addressing and record the same event
// again. Fills in the stream, time, display and 256-character text limit as RecordAudit does, but
// keeps the addressing and board fields the caller set.
void record(Exchange& ex, AuditEvent a)
{
    a.stream = a.group == "SESS" ? 'Y' : 'N';
    a.time = ex.now();
    a.display = ' '; // the type's own display mode
    a.text = a.text.substr(0, 256);
    ex.data().auditEvents.push_back(a);
    Streams& s = ex.state().streams;
    (a.stream == 'Y' ? s.auditPrimary : s.auditOther)
        .add(ex.data().auditEvents.size() - 1, AuditFirms(ex.data(), ex.data().auditEvents.back()));
}

} // namespace

void RecordOperatorAudit(Exchange& ex, Call& call, int op, const Verdict& verdict)
{
    // An action with no row is not audited.
    const OperatorKind* kind = kindOf(op);
    if (kind == nullptr)
        return;
    const RequestText& t = call.text;
    AuditEvent a;
    a.group = kind->group;
    a.type = kind->type;
    // fromUser always stays the operator. The user and firm below are replaced when the subject is
    // a member.
    a.fromUser = call.session.user;
    // The operator acted; a member's record names the member instead.
    a.user = call.session.user;
    a.firm = firmOf(ex, call.session.user);
    std::string subject;
    std::vector<std::string> alsoToFirms;
    switch (kind->subject) {
    case Subject::None:
        break;
    case Subject::Code:
        subject = t.text(13, 4);
        break;
    case Subject::Security: {
        // Only the reference price (55) carries a 17-byte security key at 13. If that key finds
        // nothing, or for codes 9 and 10, the first kind '0' security whose instrument id matches
        // the 12 characters at 13 is used.
        const std::string key = op == 55 ? std::string(t.raw(13, 17).value_or("")) : std::string();
        const Security* s = op == 55 ? ex.security(key) : nullptr;
        for (std::size_t i = 0; s == nullptr && i < ex.data().securities.size(); ++i) {
            if (ex.data().securities[i].instrumentId == t.text(13, 12) && ex.data().securities[i].kind == '0')
                s = &ex.data().securities[i];
        }
        // An unknown security leaves the subject empty, so the text is just the prefix.
        if (s != nullptr) {
            a.board = s->board;
            a.instrumentId = s->instrumentId;
            subject = s->shortName;
        }
        break;
    }
    case Subject::Issuer:
    case Subject::Firm:
        // The event is addressed to the firm itself and names no user.
        subject = t.text(13, 12);
        a.toFirm = subject;
        a.user.clear();
        a.firm = subject;
        break;
    case Subject::User:
        // Addressed both to the user and to the user's firm, and it names that user and firm.
        subject = t.text(13, 12);
        a.toUser = subject;
        a.toFirm = firmOf(ex, subject);
        a.user = subject;
        a.firm = a.toFirm;
        break;
    case Subject::Account:
        // The request holds the firm at 13 and the account code at 25. The account code is the
        // subject.
        subject = t.text(25, 12);
        a.toFirm = t.text(13, 12);
        a.user.clear();
        a.firm = a.toFirm;
        break;
    case Subject::Depository:
        subject = t.text(13, 12);
        // The loop does not stop at a match, so the last account with the code and a user decides
        // the addressing. With no such account, the event is addressed to nobody.
        for (const DepositoryAccount& d : ex.data().depositories) {
            if (d.code == subject && !d.user.empty()) {
                a.toUser = d.user;
                a.toFirm = firmOf(ex, d.user);
            }
        }
        break;
    case Subject::Trade: {
        subject = t.text(13, 12);
        const auto number = t.number(13, 12);
        // A missing or unparsable number leaves the raw text as the subject and the event
        // unaddressed.
        const auto it = number ? ex.state().tradeByNumber.find(*number) : ex.state().tradeByNumber.end();
        if (it != ex.state().tradeByNumber.end()) {
            const Trade& trade = ex.data().trades[it->second];
            // The subject is rewritten from the stored trade number.
            subject = std::to_string(trade.number);
            a.toFirm = trade.buyFirm;
            // A trade between two accounts of one firm is recorded once.
            if (trade.sellFirm != trade.buyFirm)
                alsoToFirms.push_back(trade.sellFirm);
            if (const Security* s = ex.security(trade.securityKey)) {
                a.board = s->board;
                a.instrumentId = s->instrumentId;
            }
        }
        break;
    }
    case Subject::LogonVerify: {
        // Scope 'U' addresses a user and 'F' a firm. Any other scope, such as 'S' for the whole
        // system, leaves the event addressed to nobody.
        const char scope = t.at(14);
        subject = t.text(15, 12);
        if (scope == 'U') {
            a.toUser = subject;
            a.toFirm = firmOf(ex, subject);
        } else if (scope == 'F') {
            a.toFirm = subject;
        }
        break;
    }
    }
    a.text = kind->what;
    if (!subject.empty())
        a.text += " " + subject;
    // A plan says when it takes effect.
    if (verdict.text.rfind("Planned", 0) == 0)
        a.text += " " + verdict.text;
    record(ex, a);
    // An event concerns both firms of a trade: each is told in an event of its own.
    for (const std::string& firm : alsoToFirms) {
        a.toFirm = firm;
        record(ex, a);
    }
}

} // namespace exchange
