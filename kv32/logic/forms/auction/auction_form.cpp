/*
 * Drives the two auction calculation dialogs through one form whose traits pick the caption,
 * request codes, sign rule and titles. Choosing a board fills the securities list, and choosing a
 * security resets the form and requests the auction summary. The summary reply is decoded in
 * Decode by the remembered message type; it enables the edits and the yield box. Calculate checks
 * the limit and the size range, then sends result requests carrying a continuation key, and each
 * decoded row goes through TakeRow into the result table. A reply marking the market as changed
 * makes the form fetch the summary again and restore the user's edits.
 */
#include "kv32/logic/forms/auction/auction_form.h"

#include <charconv>
#include <cstring>

#include "fw/core/codepage.h"
#include "fw/core/command.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/values/cdouble.h"
#include "kvcore/values/field_writer.h"
#include "kvcore/values/number_text.h"

namespace {

// The two kinds differ only here. The primary auction keeps the template's caption (id 0) and lets
// the limit be negative; the buy-back auction sets its own caption and refuses a negative limit.
// The remaining fields give each kind its request codes, titles, side, command and permission
// type.
constexpr KvAuctionTraits kPrimary { 0, 120, 121, true, IDS_AU_PRIMARY_TITLE, kDealSell, 33169, 136 };
constexpr KvAuctionTraits kBuyBack { IDS_AU_BUYBACK_CAPTION, 173, 174, false, IDS_AU_BUYBACK_TITLE, kDealBuy, 33186,
    179 };

// Field widths of the host's fixed-width request and reply records; every key built and every
// reply decoded below depends on them.
constexpr int kSecurityCodeWidth = 17;
constexpr int kAuctionIdWidth = 10;
constexpr int kKeyWidth = 16;
constexpr int kCountWidth = 16;
constexpr int kFigureWidth = 9;

constexpr uint32_t kEdits[] = { IDC_AU_MIN, IDC_AU_MAX, IDC_AU_INCREMENT, IDC_AU_PRICE };
constexpr uint32_t kSizeEdits[] = { IDC_AU_MIN, IDC_AU_MAX, IDC_AU_INCREMENT };

// Drops trailing spaces only, since the auction id arrives space-filled to its width.
std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The digits of an edit as a whole number; nullopt beyond the edit's 16 digits.
std::optional<uint64_t> SizeValue(std::string_view text)
{
    // Text that IsSoundlyGrouped refuses is not a number; in accepted text every non-digit
    // character is skipped, so only the digits build the value.
    if (!IsSoundlyGrouped(text))
        return std::nullopt;
    uint64_t value = 0;
    int digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        // Sixteen digits at most keep the value below 10^16, far under the uint64_t limit, so the
        // multiply and add cannot overflow.
        if (++digits > kAuctionSizeDigits)
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// The index of the first item equal to the text, ignoring case under code page 1250; -1 when none
// matches.
int FindExact(const std::vector<std::string>& items, const std::string& text)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (fw::cp1250EqualNoCase(items[i], text))
            return static_cast<int>(i);
    return -1;
}

// The security of this short name on the named board; -1 none.
int SecurityOnBoard(const std::string& shortName, const std::string& boardName)
{
    CBoardTable& boards = BoardTable();
    const int board = boardName.empty() ? -1 : boards.FindByName(boardName.c_str());
    // An unknown or empty board name and an empty short name both give -1 before the table is
    // searched.
    if (board < 0 || shortName.empty())
        return -1;
    const char* code = boards.GetRec(board)->szCode;
    CSecurityTable& securities = SecurityTable();
    for (int i = 0; i < securities.GetCount(); ++i) {
        const SecurityRec* rec = securities.GetRec(i);
        // The first security listed on the board whose short name matches exactly (case counts
        // here) is returned.
        if (CSecurityTable::CodeHasBoard(rec->szCode, code) && shortName == rec->szShortName)
            return i;
    }
    return -1;
}

} // namespace

const KvAuctionTraits& AuctionTraits(KvAuctionKind kind)
{
    return kind == KvAuctionKind::Primary ? kPrimary : kBuyBack;
}

void KvBindAuctionCommands(fw::CommandMap& map, std::function<void(KvAuctionKind kind)> run)
{
    // Each kind binds its own command id; the lambdas capture id, kind and run by value so they
    // outlive this call.
    for (const KvAuctionKind kind : { KvAuctionKind::Primary, KvAuctionKind::BuyBack }) {
        const unsigned id = AuctionTraits(kind).commandId;
        map.onCommand(id, [id, kind, run] {
            // Runs only while ps is set and the session allows the command; an empty run is
            // ignored. The update handler applies the same test, so the menu item is greyed
            // whenever a click would do nothing.
            if (ps != nullptr && IsCommandAllowed(id) && run)
                run(kind);
        });
        map.onUpdate(id, [id](fw::CmdUI& ui) { ui.enable(ps != nullptr && IsCommandAllowed(id)); });
    }
}

std::string BuildAuctionSummaryKey(std::string_view securityCode)
{
    // The user field, then the security code padded to 17 characters.
    KvFieldWriter w;
    AppendUserField(w);
    w.Text(securityCode, kSecurityCodeWidth);
    return w.Str();
}

std::string BuildAuctionResultKey(const KvAuctionResultRequest& r)
{
    KvFieldWriter w;
    AppendUserField(w);
    // Fields in wire order: user, security code, minimum and maximum size as 16 digits each, the
    // continuation key, the increment, the 9-character limit, 'Y' for a yield or 'P' for a price,
    // and the auction id.
    w.Text(r.securityCode, kSecurityCodeWidth)
        .Unsigned(r.minimum, kAuctionSizeDigits)
        .Unsigned(r.maximum, kAuctionSizeDigits);
    // The key and the auction id are texts filled with '0' on the left.
    if (r.key.size() > static_cast<size_t>(kKeyWidth) || r.auctionId.size() > static_cast<size_t>(kAuctionIdWidth)
        || r.limit.size() != static_cast<size_t>(kAuctionLimitWidth))
        return {};
    // For example, key "42" is sent as fourteen '0' then "42". The width checks above keep
    // kKeyWidth minus the size from going below zero, which as size_t would wrap.
    w.Raw(std::string(kKeyWidth - r.key.size(), '0') + r.key)
        .Unsigned(r.increment, kAuctionSizeDigits)
        .Raw(r.limit)
        .Char(r.yield ? 'Y' : 'P')
        .Raw(std::string(kAuctionIdWidth - r.auctionId.size(), '0') + r.auctionId);
    return w.Str();
}

std::optional<KvAuctionSummary> DecodeAuctionSummary(CRecordReader& reader)
{
    KvAuctionSummary s;
    // The reply begins with the 17-character security code, which is skipped; then come the
    // auction id and three whole counts of 16 characters each.
    reader.Skip(kSecurityCodeWidth);
    s.auctionId = Trimmed(reader.TextNoStrip(kAuctionIdWidth));
    s.orders = reader.Decimal(kCountWidth, 0);
    s.bidQuantity = reader.Decimal(kCountWidth, 0);
    s.marketQuantity = reader.Decimal(kCountWidth, 0);
    // One Ok test after all reads: any failed read gives nullopt rather than a partly filled
    // summary.
    if (!reader.Ok())
        return std::nullopt;
    return s;
}

std::optional<KvAuctionRowReply> DecodeAuctionRow(CRecordReader& reader, unsigned priceDecimals, unsigned yieldDecimals)
{
    KvAuctionRowReply row;
    reader.Skip(kSecurityCodeWidth);
    // After the security code comes a one-character mark: 'Y' means a result row follows, anything
    // else that the market has changed.
    const char mark = reader.Char();
    if (!reader.Ok())
        return std::nullopt;
    // A row with valid false and no figures; Decode turns it into the market-changed flag.
    if (mark != 'Y')
        return row;
    row.valid = true;
    const int pd = static_cast<int>(priceDecimals);
    const int yd = static_cast<int>(yieldDecimals);
    row.key = reader.TextNoStrip(kKeyWidth);
    // Reply order differs from the table's column order (market size precedes limit size); TakeRow
    // puts them in column order. Price figures carry the security's price decimals, yield figures
    // its yield decimals, and sizes and value none.
    row.averagePrice = reader.Decimal(kFigureWidth, pd);
    row.averageYield = reader.Decimal(kFigureWidth, yd);
    row.marketSize = reader.Decimal(kCountWidth, 0);
    row.limitSize = reader.Decimal(kCountWidth, 0);
    row.totalValue = reader.Decimal(kCountWidth, 0);
    row.priceReached = reader.Decimal(kFigureWidth, pd);
    row.yieldReached = reader.Decimal(kFigureWidth, yd);
    if (!reader.Ok())
        return std::nullopt;
    return row;
}

KvAuctionRangeCheck CheckAuctionRange(std::string_view minimum, std::string_view maximum, std::string_view increment)
{
    KvAuctionRangeCheck check;
    // Records the message and focus in check and returns a copy, so each refusal is one return
    // statement.
    const auto refuse = [&check](uint32_t focus, uint32_t messageId = IDS_AU_INVALID_VALUE) {
        check.messageId = messageId;
        check.focusId = focus;
        return check;
    };
    const std::optional<uint64_t> lo = SizeValue(minimum);
    const std::optional<uint64_t> hi = SizeValue(maximum);
    const std::optional<uint64_t> step = SizeValue(increment);
    // The minimum must be at least 1 and not above the maximum; a failure here, including
    // unreadable text, focuses the minimum edit.
    if (!lo || !hi || *lo == 0 || *lo > *hi)
        return refuse(IDC_AU_MIN);
    const uint64_t span = *hi - *lo;
    // A zero increment, or one larger than the span, leaves nothing to step over; since the span
    // is 0 when minimum equals maximum, such a range is always refused here.
    if (!step || *step == 0 || *step > span)
        return refuse(IDC_AU_INCREMENT);
    // More sizes than anyone reads; also bounds the rows and requests.
    if (span / *step >= static_cast<uint64_t>(kAuctionMaxSizes))
        return refuse(IDC_AU_INCREMENT, IDS_AU_TOO_MANY_SIZES);
    // Example: 100 to 1000 by 100 gives span 900, 9 steps and 10 sizes. A step that does not
    // divide the span drops the remainder, so 100 to 1050 by 100 also gives 10 sizes ending at
    // 1000. The check above keeps sizes at most 10000, so the int cast holds.
    check.range = { *lo, *hi, *step, static_cast<int>(span / *step) + 1 };
    return check;
}

CAuctionForm::CAuctionForm(KvAuctionKind kind)
    : m_kind(kind)
    , m_traits(AuctionTraits(kind))
{
    // C inserts a default control for each id, so the map knows every control; Type ignores ids
    // not inserted here.
    for (uint32_t id : { IDC_AU_BOARD, IDC_AU_SECURITY, IDC_AU_ORDERS, IDC_AU_BID_QTY, IDC_AU_MKT_QTY,
             IDC_AU_PRICE_LABEL, IDC_AU_CONVERTED_LABEL, IDC_AU_CONVERTED, IDC_AU_MOF, IDC_AU_EXPORT, IDC_AU_CLOSE })
        C(id);
    // The edits, the yield box and Calculate stay disabled until a summary arrives.
    for (uint32_t id : { IDC_AU_MIN, IDC_AU_MAX, IDC_AU_INCREMENT, IDC_AU_PRICE, IDC_AU_YIELD, IDC_AU_CALCULATE })
        C(id).enabled = false;
    m_cells.Init(kAuctionInitialRows, kAuctionColumns, m_traits.firstTitleId);
}

const KvFormControl& CAuctionForm::Control(uint32_t id) const
{
    // An unknown id gets a shared empty control instead of an insertion, which keeps this method
    // const.
    static const KvFormControl kNone;
    const auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second : kNone;
}

std::string CAuctionForm::Caption() const
{
    return m_traits.captionId != 0 ? Kv32AuctionString(m_traits.captionId) : std::string();
}

std::string CAuctionForm::Selected(uint32_t id) const
{
    const KvFormControl& c = Control(id);
    return c.sel >= 0 && c.sel < static_cast<int>(c.items.size()) ? c.items[static_cast<size_t>(c.sel)] : std::string();
}

int CAuctionForm::LimitDecimals() const
{
    return static_cast<int>(Control(IDC_AU_YIELD).checked ? YieldDecimals() : PriceDecimals());
}

unsigned CAuctionForm::PriceDecimals() const
{
    const SecurityRec* rec = m_nSecurity >= 0 && m_nSecurity < SecurityTable().GetCount()
        ? SecurityTable().GetRec(m_nSecurity)
        : nullptr;
    return rec != nullptr && rec->nPriceDec > 0 ? static_cast<unsigned>(rec->nPriceDec) : 0;
}

unsigned CAuctionForm::YieldDecimals() const
{
    const SecurityRec* rec = m_nSecurity >= 0 && m_nSecurity < SecurityTable().GetCount()
        ? SecurityTable().GetRec(m_nSecurity)
        : nullptr;
    return rec != nullptr && rec->nYieldDec > 0 ? static_cast<unsigned>(rec->nYieldDec) : 0;
}

void CAuctionForm::Refuse(uint32_t messageId, uint32_t focusId)
{
    std::string text = Kv32AuctionString(messageId);
    // The limit in the user's own number form.
    if (messageId == IDS_AU_TOO_MANY_SIZES) {
        const std::string limit = CDouble(kAuctionMaxSizes, 0).Format(1, 0);
        const std::size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, limit);
    }
    // A separator out of place is named, not lost in "invalid value".
    if (messageId == IDS_AU_INVALID_VALUE)
        for (uint32_t number : { IDC_AU_MIN, IDC_AU_MAX, IDC_AU_INCREMENT, IDC_AU_PRICE })
            if (number == focusId)
                text = NumberRefusalText(Control(number).text, text);
    // The focus id is kept for TakeFocus, which hands it over once and then resets it to 0.
    KvMessageBox(text, fw::MB_ICONSTOP);
    m_nFocus = focusId;
}

void CAuctionForm::Init()
{
    // The boards list starts with no selection; its data is zero for each board, since only the
    // securities list uses data to hold table indexes.
    KvFormControl& boards = C(IDC_AU_BOARD);
    boards.items = BoardTable().FillList();
    boards.data.assign(boards.items.size(), 0);
    boards.sel = -1;
    const KvActiveRow* active = KvActiveListRow();
    if (active != nullptr && active->TableId() == kListSecurities) {
        const int index = active->RecordIndex();
        if (index >= 0 && index < SecurityTable().GetCount()) {
            const SecurityRec* rec = SecurityTable().GetRec(index);
            // This first BoardChanged fills the securities of the preselected board so that the
            // short name can be found among them.
            boards.sel = FindExact(boards.items, rec->szBoardName);
            BoardChanged();
            KvFormControl& securities = C(IDC_AU_SECURITY);
            securities.sel = FindExact(securities.items, rec->szShortName);
        }
    }
    // Runs in every case. With a security preselected, its name is remembered, found again, and
    // SecurityChanged fetches its summary. Without one, the list is filled for the chosen board,
    // or left empty when no board is chosen.
    BoardChanged();
}

void CAuctionForm::SelectBoard(int index)
{
    KvFormControl& boards = C(IDC_AU_BOARD);
    // An index outside the list clears the selection.
    boards.sel = index >= 0 && index < static_cast<int>(boards.items.size()) ? index : -1;
    BoardChanged();
}

void CAuctionForm::SelectSecurity(int index)
{
    KvFormControl& securities = C(IDC_AU_SECURITY);
    securities.sel = index >= 0 && index < static_cast<int>(securities.items.size()) ? index : -1;
    SecurityChanged();
}

void CAuctionForm::BoardChanged()
{
    // The chosen security's name is read before the list is cleared, so it can be chosen again
    // when the new board lists it.
    const std::string remembered = Selected(IDC_AU_SECURITY);
    KvFormControl& securities = C(IDC_AU_SECURITY);
    securities.items.clear();
    securities.data.clear();
    securities.sel = -1;
    CBoardTable& boards = BoardTable();
    const std::string boardName = Selected(IDC_AU_BOARD);
    const int board = boardName.empty() ? -1 : boards.FindByName(boardName.c_str());
    if (board >= 0) {
        const std::string code = boards.GetRec(board)->szCode;
        CSecurityTable& table = SecurityTable();
        for (int i = 0; i < table.GetCount(); ++i) {
            const SecurityRec* rec = table.GetRec(i);
            if (CSecurityTable::CodeHasBoard(rec->szCode, code.c_str())) {
                // items and data stay parallel: data holds the security table index behind each
                // listed name.
                securities.items.emplace_back(rec->szShortName);
                securities.data.push_back(i);
            }
        }
    }
    // When the remembered name is not listed on the new board, the selection stays empty and
    // SecurityChanged is not called, so m_nSecurity keeps its earlier value.
    if (!remembered.empty()) {
        securities.sel = FindExact(securities.items, remembered);
        if (securities.sel >= 0)
            SecurityChanged();
    }
}

void CAuctionForm::SecurityChanged()
{
    const KvFormControl& securities = Control(IDC_AU_SECURITY);
    const int index = securities.sel >= 0 && securities.sel < static_cast<int>(securities.data.size())
        ? securities.data[static_cast<size_t>(securities.sel)]
        : -1;
    // Choosing the same security again keeps the form and its results as they are; MarketChanged
    // sets m_nSecurity to -1 to get past this test.
    if (index == m_nSecurity)
        return;
    Reset();
    m_nSecurity = index;
    // Clearing the selection after a security was chosen also lands here: the form is reset and
    // the user is told the security is invalid.
    if (index < 0 || index >= SecurityTable().GetCount()) {
        m_nSecurity = -1;
        Refuse(IDS_AU_INVALID_SECURITY, IDC_AU_SECURITY);
        return;
    }
    m_sSecurityCode = SecurityTable().GetRec(index)->szCode;
    // The summary reply comes back through StoreDataItem and Decode with this form as target.
    const std::string key = BuildAuctionSummaryKey(m_sSecurityCode);
    if (!key.empty())
        VORLInfoReq(m_traits.summaryCode, key.data(), static_cast<int>(key.size()), this);
}

void CAuctionForm::Reset()
{
    // Empties and disables all figures and edits, so nothing from the earlier security can be
    // sent; SizeChanged then disables Calculate because the size edits are empty.
    for (uint32_t id : { IDC_AU_ORDERS, IDC_AU_BID_QTY, IDC_AU_MKT_QTY, IDC_AU_CONVERTED })
        C(id).text.clear();
    for (uint32_t id : kEdits) {
        C(id).text.clear();
        C(id).enabled = false;
    }
    C(IDC_AU_YIELD).checked = false;
    C(IDC_AU_YIELD).enabled = false;
    m_sAuctionId.clear();
    m_cells.ClearValues();
    SizeChanged();
}

void CAuctionForm::SizeChanged()
{
    bool filled = true;
    for (uint32_t id : kSizeEdits)
        filled = filled && !Control(id).text.empty();
    // Calculate and the MOF button need all three size edits filled; the price may be empty, since
    // Calculate sends "0" in that case.
    C(IDC_AU_CALCULATE).enabled = filled;
    C(IDC_AU_MOF).enabled = filled;
    // Emptying a size edit drops results that no longer match the range.
    if (!filled)
        m_cells.ClearValues();
}

void CAuctionForm::Type(uint32_t id, const std::string& text)
{
    // Ids unknown to the form are ignored; C would otherwise insert them.
    if (m_controls.count(id) == 0)
        return;
    C(id).text = text;
    if (id == IDC_AU_MIN || id == IDC_AU_MAX || id == IDC_AU_INCREMENT) {
        SizeChanged();
    } else if (id == IDC_AU_PRICE) {
        SizeChanged();
        // The converted value belonged to the old text, so it is dropped; Leave converts anew.
        C(IDC_AU_CONVERTED).text.clear();
    }
}

void CAuctionForm::Leave(uint32_t id)
{
    if (id == IDC_AU_PRICE)
        Convert();
}

void CAuctionForm::Click(uint32_t id)
{
    // Disabled controls ignore clicks.
    if (id == IDC_AU_YIELD && Control(id).enabled) {
        C(id).checked = !C(id).checked;
        YieldSwitch();
    } else if (id == IDC_AU_CALCULATE && Control(id).enabled) {
        Calculate();
    }
}

void CAuctionForm::ShowSummary(const KvAuctionSummary& s)
{
    // The auction id is kept for every result request made under this summary.
    m_sAuctionId = s.auctionId;
    C(IDC_AU_ORDERS).text = s.orders.Format(0, 0);
    C(IDC_AU_BID_QTY).text = s.bidQuantity.Format(0, 0);
    C(IDC_AU_MKT_QTY).text = s.marketQuantity.Format(0, 0);
    for (uint32_t id : kEdits)
        C(id).enabled = true;
    // The yield box is offered, and ticked, only for a security whose yield flag is '1'.
    const bool yield = m_nSecurity >= 0 && SecurityTable().GetRec(m_nSecurity)->cYieldFlag == '1';
    C(IDC_AU_YIELD).enabled = yield;
    C(IDC_AU_YIELD).checked = yield;
    YieldSwitch();
}

void CAuctionForm::YieldSwitch()
{
    const bool yield = Control(IDC_AU_YIELD).checked;
    const std::string price = Kv32AuctionString(IDS_AU_PRICE) + ":";
    const std::string yieldText = Kv32AuctionString(IDS_AU_YIELD) + ":";
    C(IDC_AU_PRICE_LABEL).text = yield ? yieldText : price;
    C(IDC_AU_CONVERTED_LABEL).text = yield ? price : yieldText;
    // The price edit takes the text m_swap.Toggle gives from the current price and converted
    // texts; the labels above swap with the box.
    C(IDC_AU_PRICE).text = m_swap.Toggle(yield, Control(IDC_AU_PRICE).text, Control(IDC_AU_CONVERTED).text);
    SizeChanged();
    Convert();
}

void CAuctionForm::Convert()
{
    // Without the yield box there is nothing to convert to.
    if (!Control(IDC_AU_YIELD).enabled)
        return;
    C(IDC_AU_CONVERTED).text.clear();
    const std::string text = Control(IDC_AU_PRICE).text;
    if (text.empty())
        return;
    // The security is looked up again by the names shown, not taken from m_nSecurity.
    const int security = SecurityOnBoard(Selected(IDC_AU_SECURITY), Selected(IDC_AU_BOARD));
    if (security < 0) {
        Refuse(IDS_AU_INVALID_SECURITY, IDC_AU_SECURITY);
        return;
    }
    const SecurityRec* rec = SecurityTable().GetRec(security);
    const bool yield = Control(IDC_AU_YIELD).checked;
    const unsigned priceDecimals = rec->nPriceDec > 0 ? static_cast<unsigned>(rec->nPriceDec) : 0;
    const unsigned yieldDecimals = rec->nYieldDec > 0 ? static_cast<unsigned>(rec->nYieldDec) : 0;
    const unsigned decimals = yield ? yieldDecimals : priceDecimals;
    const std::optional<std::string> wire = Cur2Str(text, kAuctionLimitWidth, static_cast<int>(decimals));
    int64_t units = 0;
    // The limit must become a 9-character wire text holding a whole number of units; for kinds
    // that refuse negative limits, a negative value is refused as well.
    if (!wire || std::from_chars(wire->data(), wire->data() + wire->size(), units).ec != std::errc()
        || (!m_traits.signedPrice && units < 0)) {
        Refuse(IDS_AU_INVALID_VALUE, IDC_AU_PRICE);
        return;
    }
    PriceYieldInput input;
    input.yieldEntered = yield;
    input.securityKey = rec->szCode;
    input.board = Selected(IDC_AU_BOARD);
    // The value is the units scaled down by CDouble::Multiplier for the decimals of the entered
    // figure.
    input.value = CDouble(static_cast<double>(units) / CDouble::Multiplier(decimals), decimals);
    input.priceDecimals = priceDecimals;
    input.yieldDecimals = yieldDecimals;
    CDouble converted;
    // The routine skips a repeated question; the dialog always asks, as it emptied the value.
    ResetPriceYieldConversion();
    // Only a Converted result fills the converted edit; an empty convert function or any other
    // result leaves it empty.
    if (convert && convert(input, converted) == PriceYieldResult::Converted)
        C(IDC_AU_CONVERTED).text = converted.Format(1, 0);
}

void CAuctionForm::Calculate()
{
    const bool yield = Control(IDC_AU_YIELD).checked;
    const std::string& price = Control(IDC_AU_PRICE).text;
    // An empty price is sent as a limit of zero, with the decimals of the figure the yield box
    // selects.
    const std::optional<std::string> limit = Cur2Str(price.empty() ? std::string("0") : price, kAuctionLimitWidth,
        static_cast<int>(yield ? YieldDecimals() : PriceDecimals()));
    // Here the sign is found as a '-' in the wire text rather than by parsing it.
    if (!limit || (!m_traits.signedPrice && limit->find('-') != std::string::npos)) {
        Refuse(IDS_AU_INVALID_VALUE, IDC_AU_PRICE);
        return;
    }
    const KvAuctionRangeCheck check
        = CheckAuctionRange(Control(IDC_AU_MIN).text, Control(IDC_AU_MAX).text, Control(IDC_AU_INCREMENT).text);
    if (check.messageId != 0) {
        Refuse(check.messageId, check.focusId);
        return;
    }
    m_range = check.range;
    // One row more than the sizes, so an empty row follows the last size as SetRow expects.
    // Resizing keeps earlier texts, hence the ClearValues below.
    m_cells.SetRowCount(m_range.sizes + 1);
    // The continuation key starts as sixteen '0', asking for the first rows.
    m_sKey.assign(kKeyWidth, '0');
    // fLastRec is reset here; the loop ends once it becomes nonzero.
    fLastRec = 0;
    m_nRows = 0;
    m_bMarketChanged = false;
    m_bStop = false;
    m_cells.ClearValues();
    // The poll's last call (its reply not there yet) is no fault of these requests.
    if (pvorl != nullptr && !pvorl->IsCriticalError())
        pvorl->ForgetLastResult();
    // Each request brings at least one new row or ends the loop, so the range bounds it.
    for (int round = 0; round <= m_range.sizes && fLastRec == 0; ++round) {
        // A market change or a router error found before a request ends the calculation.
        if (m_bMarketChanged || (pvorl != nullptr && pvorl->IsError()))
            break;
        const std::string key = BuildAuctionResultKey({ m_sSecurityCode, m_range.minimum, m_range.maximum, m_sKey,
            m_range.increment, *limit, yield, m_sAuctionId });
        // An empty key means a field did not fit its width, such as an auction id longer than 10
        // characters.
        if (key.empty())
            break;
        const int before = m_nRows;
        if (!VORLInfoReq(m_traits.resultCode, key.data(), static_cast<int>(key.size()), this))
            break;
        // The row count is compared before and after each request. A request that added nothing
        // and reported no market change would only repeat, so it ends the loop, as do the stop
        // flag and a full range.
        if (m_bStop || (m_nRows == before && !m_bMarketChanged) || m_nRows >= m_range.sizes)
            break;
    }
    // The flag set while decoding is acted on here, once, after the requests have stopped.
    if (m_bMarketChanged)
        MarketChanged();
}

void CAuctionForm::TakeRow(const KvAuctionRowReply& row)
{
    // A row beyond the range, or one repeating the last key, sets the stop flag and is not
    // written.
    if (m_nRows >= m_range.sizes || row.key == m_sKey) {
        m_bStop = true;
        return;
    }
    m_sKey = row.key;
    // Sizes are derived rather than read: minimum 100, increment 50 and two rows already taken
    // give 200 for the third row.
    const double size = static_cast<double>(m_range.minimum + m_range.increment * static_cast<uint64_t>(m_nRows));
    const double limit = row.limitSize;
    const double market = row.marketSize;
    const double sum = limit + market;
    // Limit and market shares are percentages of their sum: limit 300 and market 100 give 75.00
    // and 25.00. A zero sum shows empty cells instead of dividing by zero.
    const KvAuctionValues values { CDouble(size, 0), row.averagePrice, row.averageYield, row.priceReached,
        row.yieldReached, row.totalValue, row.limitSize, row.marketSize,
        sum == 0 ? AuctionNoValue(2) : CDouble(limit / sum * 100.0, 2),
        sum == 0 ? AuctionNoValue(2) : CDouble(market / sum * 100.0, 2) };
    ++m_nRows;
    // Rows are 1-based, so the count after the increment is the row to write.
    m_cells.SetRow(m_nRows, values);
}

void CAuctionForm::MarketChanged()
{
    KvMessageBox(Kv32AuctionString(IDS_AU_MARKET_CHANGED), fw::MB_OK);
    // Setting m_nSecurity to -1 makes SecurityChanged reset the form and ask for the summary
    // again, even for the same security.
    m_nSecurity = -1;
    m_bMarketChanged = false;
    std::map<uint32_t, std::string> saved;
    // Reset empties the edits, so their texts are saved first.
    for (uint32_t id : kEdits)
        saved[id] = Control(id).text;
    SecurityChanged();
    // Restored through Type, so Calculate and MOF are enabled again as the texts require.
    for (uint32_t id : kEdits)
        Type(id, saved[id]);
}

std::optional<KvAuctionOrderPreset> CAuctionForm::RowOrder(int row) const
{
    return AuctionRowOrder(m_cells, row, Selected(IDC_AU_BOARD), Selected(IDC_AU_SECURITY),
        Control(IDC_AU_YIELD).checked);
}

int CAuctionForm::StoreDataItem(tagTMSG* message)
{
    // The message type is kept for Decode, which uses it to tell a summary reply from a result
    // reply; a null message stores 0, which matches neither.
    m_nType = message != nullptr ? message->nType : 0;
    CVorlTarget::StoreDataItem(message);
    return 1;
}

int CAuctionForm::Decode(CRecordReader& reader)
{
    // Returns 0 for an unreadable record or any other type, and 1 when the reply was used.
    if (m_nType == m_traits.summaryCode) {
        const std::optional<KvAuctionSummary> summary = DecodeAuctionSummary(reader);
        if (!summary)
            return 0;
        ShowSummary(*summary);
        return 1;
    }
    if (m_nType == m_traits.resultCode) {
        const std::optional<KvAuctionRowReply> row = DecodeAuctionRow(reader, PriceDecimals(), YieldDecimals());
        if (!row)
            return 0;
        // A row without figures only sets the flag; Calculate stops at its next check and calls
        // MarketChanged after the loop.
        if (!row->valid)
            m_bMarketChanged = true;
        else
            TakeRow(*row);
        return 1;
    }
    return 0;
}
