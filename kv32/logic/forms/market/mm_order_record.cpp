/*
 * Turns the form's two-sided market maker quote into one fixed-width record: user, security key, a
 * send letter and a '0', then a buy block and a sell block with the same layout. WriteBlock writes
 * each block and stops at the first field that does not fit, naming that field. The sell block is
 * tried only when the buy block succeeded. A final check of the writer and of the length against
 * kMMOrderLength catches any failure the blocks did not report.
 */
#include "kv32/logic/forms/market/mm_order_record.h"

#include "kv32/logic/forms/orders/order_record.h"
#include "kvcore/values/field_writer.h"
#include "kvcore/values/number_text.h"

namespace {

using R = KvOrderRecord;

// The top-up field's marker: the host tops the order up itself.
const std::string kTopUpMarker(R::kQuantityWidth, 'T');

// Leading blanks are skipped, so "  -5" counts as negative; an empty or all-blank text does not.
bool Negative(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '-';
}

class BlockWriter {
public:
    explicit BlockWriter(KvFieldWriter& w)
        : m_w(w)
    {
    }
    // Refuses a text that is too long instead of cutting it, so the caller can report which field
    // failed.
    bool Text(const std::string& text, int width)
    {
        if (static_cast<int>(text.size()) > width)
            return false;
        m_w.Text(text, width);
        return true;
    }
    bool Quantity(const std::string& text)
    {
        // Converted with zero decimals. The result must fill exactly kQuantityWidth characters,
        // and a negative text is refused whatever the conversion gives.
        const std::optional<std::string> digits = Cur2Str(text, R::kQuantityWidth, 0);
        if (Negative(text) || !digits || digits->size() != static_cast<size_t>(R::kQuantityWidth))
            return false;
        m_w.Raw(*digits);
        return true;
    }

private:
    KvFieldWriter& m_w;
};

KvMMField WriteBlock(KvFieldWriter& w, const KvMMSide& side, bool sent, bool buy, int priceDecimals, int yieldDecimals)
{
    BlockWriter b(w);
    // Picks the buy or sell member of each failure pair, so one routine serves both blocks.
    const auto field = [buy](KvMMField ifBuy, KvMMField ifSell) { return buy ? ifBuy : ifSell; };
    const std::string blanks(R::kPriceWidth, ' ');
    // The unsent side still takes its full width, so the other block stays at its fixed offset.
    if (!sent) {
        // The block not sent: nothing but the top-up marker survives.
        w.Text("", R::kAccountWidth);
        w.Raw(KvOrderFlags({}));
        w.Raw(blanks).Raw(blanks);
        w.Raw(std::string(R::kQuantityWidth, '0'));
        w.Raw(side.useTopUp ? kTopUpMarker : std::string(R::kQuantityWidth, '0'));
        w.Text("", R::kReferenceWidth);
        return KvMMField::None;
    }
    // Fields are checked in record order and the first failure returns. With a bad account and a
    // bad price, only the account is reported.
    if (!b.Text(side.account, R::kAccountWidth))
        return field(KvMMField::BuyAccount, KvMMField::SellAccount);
    w.Raw(KvMarketMakerFlags(side));
    // Yield and price each have their own number of decimals.
    const int decimals = side.yield ? yieldDecimals : priceDecimals;
    if (side.priceText.empty())
        w.Raw(blanks).Raw(blanks);
    else {
        const std::optional<std::string> digits = Cur2Str(side.priceText, R::kPriceWidth, decimals);
        if (!digits || digits->size() != blanks.size())
            return field(KvMMField::BuyPrice, KvMMField::SellPrice);
        // The converted number goes into the second price field for a yield and into the first for
        // a price; the other field stays blank.
        w.Raw(side.yield ? blanks : *digits).Raw(side.yield ? *digits : blanks);
    }
    if (!b.Quantity(side.quantityText))
        return field(KvMMField::BuyQuantity, KvMMField::SellQuantity);
    // With useTopUp, the marker replaces the top-up quantity and topUpText is not checked.
    if (side.useTopUp)
        w.Raw(kTopUpMarker);
    else if (!b.Quantity(side.topUpText))
        return field(KvMMField::BuyTopUp, KvMMField::SellTopUp);
    if (!b.Text(side.reference, R::kReferenceWidth))
        return field(KvMMField::BuyReference, KvMMField::SellReference);
    return KvMMField::None;
}

} // namespace

std::string KvMarketMakerFlags(const KvMMSide& side)
{
    std::string flags = KvOrderFlags({ kFlagLimit, kFlagMarketMaker });
    // kFlagHidden is set whenever a top-up text is given, even when useTopUp sends the marker
    // instead.
    const auto set = [&flags](int pos, bool on) { flags[static_cast<size_t>(pos)] = on ? '1' : '0'; };
    set(kFlagYield, side.yield);
    set(kFlagHidden, !side.topUpText.empty());
    set(kFlagSession, side.session);
    set(kFlagDay, side.day);
    return flags;
}

KvMMRecordResult BuildMarketMakerRecord(const KvMMOrder& order)
{
    if (order.securityKey.size() != static_cast<size_t>(R::kSecurityWidth))
        return { std::string(), KvMMField::Security };
    KvFieldWriter w;
    w.TextCut(order.user, R::kUserWidth);
    w.Text(order.securityKey, R::kSecurityWidth);
    // 'B' or 'S' names a single side, and '0' means both sides.
    w.Char(order.send == KvMMSend::Both ? '0' : (order.send == KvMMSend::Buy ? 'B' : 'S'));
    w.Char('0');
    const bool buySent = order.send != KvMMSend::Sell;
    const bool sellSent = order.send != KvMMSend::Buy;
    KvMMField failed = WriteBlock(w, order.buy, buySent, true, order.priceDecimals, order.yieldDecimals);
    if (failed == KvMMField::None)
        failed = WriteBlock(w, order.sell, sellSent, false, order.priceDecimals, order.yieldDecimals);
    if (failed != KvMMField::None)
        return { std::string(), failed };
    // A record of any other length is reported as a Security failure, the same as a key of the
    // wrong width.
    if (!w.Ok() || w.Size() != kMMOrderLength)
        return { std::string(), KvMMField::Security };
    return { w.Str(), KvMMField::None };
}
