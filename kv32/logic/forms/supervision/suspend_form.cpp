/*
 * Turns a suspend or unsuspend operation's kind (1 to 6) into what the dialog shows and sends:
 * caption, OK text, subject word, prepared reasons and selectable subjects. It reads these from
 * the supervision string resources and from the security and participant tables. SuspendNewStates
 * reads the current status's transition flags to list reachable states. SuspendOkEnabled decides
 * OK from a snapshot of the screen, and BuildSuspendRecord writes the operator record from a
 * CSuspendRequest.
 */
#include "kv32/logic/forms/supervision/suspend_form.h"

#include <cstring>
#include <string_view>

#include "kv32/logic/host/request_fields.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

// Field widths of the operator record: the user name is cut to 12, the subject code is padded to
// 12 and the time must be exactly 6 characters.
constexpr int kUserWidth = 12;
constexpr int kCodeWidth = 12;
constexpr int kTimeWidth = 6;

std::string S(unsigned id)
{
    return Kv32SupervisionAString(id);
}

bool IsSecurityKind(int kind)
{
    return kind == kSuspendSecurity || kind == kUnsuspendSecurity;
}

bool IsIssuerKind(int kind)
{
    return kind == kSuspendIssuer || kind == kUnsuspendIssuer;
}

} // namespace

bool SuspendKindValid(int kind)
{
    return kind >= kSuspendAll && kind <= kUnsuspendIssuer;
}

char SuspendOperatorCode(int kind)
{
    constexpr char kCodes[] = { 0, 44, 45, 9, 10, 12, 13 };
    // Indexed directly by the kind once it is checked to lie in 1..6, so a kind of 7 or -1 returns
    // 0 instead of reading past the table.
    return SuspendKindValid(kind) ? kCodes[kind] : 0;
}

unsigned SuspendCaptionId(int kind)
{
    // Relies on the six caption ids following IDS_SUSP_CAPTION_ALL in kind order: kind 5 gives
    // IDS_SUSP_CAPTION_ALL + 4.
    return SuspendKindValid(kind) ? IDS_SUSP_CAPTION_ALL + static_cast<unsigned>(kind - 1) : 0;
}

std::string SuspendSubjectWord(int kind)
{
    if (IsSecurityKind(kind))
        return S(IDS_SUSP_SECURITY);
    if (IsIssuerKind(kind))
        return S(IDS_SUSP_ISSUER);
    // Every kind outside the security and issuer pairs, an invalid one included, gets the news
    // strings' word for all.
    return Kv32NewsString(IDS_ALL);
}

std::string SuspendOkText(int kind, int mode)
{
    // The deletion confirmation wins over the kind: every kind, even an invalid one, gets the
    // delete text.
    if (mode == kSuspendModeDelete)
        return S(IDS_SUSP_OK_DELETE);
    // In view mode the suspend kinds and the issuer unsuspend return empty so the template's OK
    // stays, while the all and security unsuspend return the unsuspend text in every mode.
    switch (kind) {
    case kSuspendAll:
    case kSuspendSecurity:
    case kSuspendIssuer:
        return mode == kSuspendModeView ? std::string() : S(IDS_SUSP_OK_SUSPEND);
    case kUnsuspendAll:
    case kUnsuspendSecurity:
        return S(IDS_SUSP_OK_UNSUSPEND);
    case kUnsuspendIssuer:
        return mode == kSuspendModeView ? std::string() : S(IDS_SUSP_OK_UNSUSPEND);
    default:
        return {};
    }
}

int SuspendKindOfEvent(char eventType)
{
    switch (eventType) {
    case 'A':
        return kSuspendSecurity;
    case 'B':
        return kUnsuspendSecurity;
    case 'C':
        return kSuspendAll;
    case 'D':
        return kUnsuspendAll;
    case 'E':
        return kSuspendIssuer;
    case 'F':
        return kUnsuspendIssuer;
    default:
        return 0;
    }
}

int SuspendDisplayIndex(char letter)
{
    switch (letter) {
    case ' ':
        return 0;
    case 'P':
        return 1;
    case 'S':
        return 2;
    default:
        return 3;
    }
}

char SuspendDisplayLetter(int index)
{
    constexpr char kLetters[] = { ' ', 'P', 'S', 'N' };
    // Any index outside 0..3 is sent as 'N', the letter of the non-display radio; so
    // SuspendDisplayIndex('X') gives 3, which maps back to 'N'.
    return index >= 0 && index < 4 ? kLetters[index] : 'N';
}

std::vector<std::string> SuspendReasons(int kind, std::string_view subjectName)
{
    // For kind 3 and the name XYZ, each reason becomes the subject word, then " XYZ ", then the
    // reason text; the all and unsuspend kinds return before using this prefix.
    const std::string prefix = SuspendSubjectWord(kind) + " " + std::string(subjectName) + " ";
    std::vector<unsigned> ids;
    switch (kind) {
    case kSuspendAll:
        return { S(IDS_SUSP_TECHNICAL) };
    case kUnsuspendAll:
    case kUnsuspendSecurity:
    case kUnsuspendIssuer:
        // The unsuspend kinds offer a single reason, the same text SuspendPresetMessage puts into
        // the message.
        return { SuspendPresetMessage(kind, subjectName) };
    case kSuspendSecurity:
        ids = { IDS_SUSP_EXCHANGE_DECISION, IDS_SUSP_CERTI_KO, IDS_SUSP_REF_PRICE_HALT };
        break;
    case kSuspendIssuer:
        ids = { IDS_SUSP_HALT_INTERIM, IDS_SUSP_HALT_STATEMENT, IDS_SUSP_HALT_ANNOUNCEMENT,
            IDS_SUSP_EXCHANGE_DECISION, IDS_SUSP_COMPANY_REQUEST, IDS_SUSP_TECHNICAL, IDS_SUSP_CERTI_KO };
        break;
    default:
        return {};
    }
    std::vector<std::string> reasons;
    for (unsigned id : ids)
        reasons.push_back(prefix + S(id));
    return reasons;
}

std::string SuspendPresetMessage(int kind, std::string_view subjectName)
{
    if (kind == kUnsuspendAll)
        return Kv32NewsString(IDS_ALL) + " " + S(IDS_SUSP_TRADING) + " " + S(IDS_SUSP_UNSUSPENDED);
    if (kind == kUnsuspendSecurity || kind == kUnsuspendIssuer)
        return SuspendSubjectWord(kind) + " " + std::string(subjectName) + " " + S(IDS_SUSP_UNSUSPENDED);
    return {};
}

std::vector<CSuspendState> SuspendNewStates(int securityRow)
{
    CSecurityTable& securities = SecurityTable();
    if (securityRow < 0 || securityRow >= securities.GetCount())
        return {};
    CStatusTable& statuses = KvTables().statuses;
    // The security's state key names its current status row; an unknown key gives no states rather
    // than a guess.
    const int current = statuses.FindByName(securities.GetRec(securityRow)->szStateKey);
    if (current < 0)
        return {};
    const StatusRec& from = *statuses.GetRec(current);
    std::vector<CSuspendState> states;
    // Character i of the current status's text flags whether status row i is a target. The count
    // is held to the text's stated length and its room, and the loop also stops at the table's
    // size. Example: text "0110" over four statuses offers rows 1 and 2.
    const int flags = std::min<int>(from.nTextLen, CStatusTable::kTextRoom);
    for (int i = 0; i < flags && i < statuses.GetCount(); ++i) {
        if (from.szText[i] != '1')
            continue;
        const StatusRec& to = *statuses.GetRec(i);
        // Targets of kind 'A', or of the current status's own kind, are dropped, so the list never
        // offers staying in the same kind.
        if (to.cKind == 'A' || to.cKind == from.cKind)
            continue;
        states.push_back({ to.szName, to.cKind });
    }
    return states;
}

int SuspendPreferredState(const std::vector<CSuspendState>& states)
{
    // When several states share the letter 'S', the first one is chosen.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].letter == 'S')
            return static_cast<int>(i);
    return -1;
}

bool SuspendOkEnabled(const CSuspendScreen& s)
{
    if (!SuspendKindValid(s.kind))
        return false;
    // An event shown or a deletion confirmed sends nothing: OK only closes.
    if (s.mode != kSuspendModeNew)
        return true;
    if (s.messageEmpty)
        return false;
    if (s.kind == kSuspendAll || s.kind == kUnsuspendAll)
        return true;
    // A subject kind without its subject would send blanks, which the host
    // could read as every security.
    if (!s.subjectFound)
        return false;
    // Only security suspension sends a new state, so it alone needs a state enabled and chosen.
    if (s.kind == kSuspendSecurity)
        return s.newStateEnabled && s.stateChosen;
    return true;
}

std::vector<CSuspendSubject> SuspendSubjects(int kind)
{
    std::vector<CSuspendSubject> subjects;
    if (IsSecurityKind(kind)) {
        CSecurityTable& securities = SecurityTable();
        for (int row : securities.GetDistinctList())
            subjects.push_back({ securities.GetRec(row)->szShortName, row });
    } else if (IsIssuerKind(kind)) {
        // Only an issuer has securities to suspend with it; brokers and the exchange are no subject.
        CParticipantTable& parties = ParticipantTable();
        for (int row = 0; row < parties.GetCount(); ++row)
            if (std::string_view(parties.GetRec(row)->szType) == "ISSR")
                subjects.push_back({ parties.GetRec(row)->szName, row });
    }
    return subjects;
}

std::string SuspendSubjectCode(int kind, int row)
{
    if (IsSecurityKind(kind)) {
        CSecurityTable& securities = SecurityTable();
        if (row < 0 || row >= securities.GetCount())
            return {};
        const char* code = securities.GetRec(row)->szCode;
        // The code's first five characters are dropped: a 17-character code sends its last 12. A
        // code of five characters or fewer sends empty, which BuildSuspendRecord then refuses.
        return std::strlen(code) > 5 ? std::string(code + 5) : std::string();
    }
    if (IsIssuerKind(kind)) {
        CParticipantTable& parties = ParticipantTable();
        if (row < 0 || row >= parties.GetCount())
            return {};
        return parties.GetRec(row)->szCode;
    }
    return {};
}

std::string BuildSuspendRecord(std::string_view user, const CSuspendRequest& r)
{
    if (!SuspendKindValid(r.kind))
        return {};
    KvFieldWriter w;
    // The field order is fixed: user, operator code, subject code (kinds 3 to 6 only), time,
    // message, display letter and, for kind 3 alone, the new state letter.
    w.TextCut(user, kUserWidth).Char(SuspendOperatorCode(r.kind));
    if (r.kind != kSuspendAll && r.kind != kUnsuspendAll) {
        // A subject kind without a code is refused rather than sent with blanks.
        if (r.subjectCode.empty())
            return {};
        AppendPaddedField(w, kCodeWidth, r.subjectCode, false);
    }
    // The time must be exactly six characters; its digits are not checked here.
    if (r.time.size() != kTimeWidth)
        return {};
    AppendPaddedField(w, kTimeWidth, r.time, false);
    AppendPaddedField(w, kSuspendMessageWidth, r.message, false);
    w.Char(r.display);
    if (r.kind == kSuspendSecurity)
        w.Char(r.newState);
    return w.Str();
}
