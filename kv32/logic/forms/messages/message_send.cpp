/*
 * Builds the text of a message send, change or withdrawal and sends it as the matching
 * transaction. BuildMsgType144Text picks the layout and the transaction code from the mode.
 * SendMsgType144Request then uses the reply letter to decide whether the host's acceptance is
 * shown or a local notice is given instead.
 */
#include "kv32/logic/forms/messages/message_send.h"

#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/host/request_fields.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"

namespace {

constexpr int kCodeWidth = 12;
constexpr int kTextWidth = 640;

char ReplyLetter(char replyFlag)
{
    // A zero flag counts as 'N', both in the record and in the choice of what is shown.
    return replyFlag == '\0' ? 'N' : replyFlag;
}

} // namespace

std::string BuildMsgType144Text(const std::string& recipientCode, const std::string& secondCode,
    const std::string& text, char replyFlag, int urgent, const std::string& field6, const std::string& field8,
    int mode, int& code)
{
    KvFieldWriter w;
    AppendUserField(w);
    switch (mode) {
    case 0:
    case 1:
        // Modes 0 and 1 share one layout; mode 1 only adds the 8-byte key before the text.
        code = mode == 0 ? MSGTYPE_MESSAGE_SEND : MSGTYPE_MESSAGE_CHANGE;
        AppendPaddedField(w, kCodeWidth, secondCode, false);
        AppendPaddedField(w, kCodeWidth, recipientCode, false);
        w.Char(urgent == 1 ? 'Y' : 'N');
        w.Char(ReplyLetter(replyFlag));
        AppendPaddedField(w, 6, field6, false);
        if (mode == 1)
            AppendPaddedField(w, 8, field8, false);
        AppendPaddedField(w, kTextWidth, text, false);
        break;
    case 2:
        code = MSGTYPE_MESSAGE_WITHDRAW;
        AppendPaddedField(w, 8, field8, false);
        break;
    default:
        // The code is set to 0, so the caller never sees a stale code next to the empty text.
        code = 0;
        return std::string();
    }
    return w.Str();
}

int SendMsgType144Request(const std::string& recipientCode, const std::string& secondCode,
    const std::string& text, char replyFlag, char /*unused*/, int urgent, const std::string& field6,
    const std::string& field8, int mode)
{
    int code = 0;
    std::string request
        = BuildMsgType144Text(recipientCode, secondCode, text, replyFlag, urgent, field6, field8, mode, code);
    // An empty text, which an unknown mode produces, sends nothing and returns 0.
    if (request.empty())
        return 0;
    const bool showHostText = ReplyLetter(replyFlag) != 'N';
    const int result
        = VORLTransaction(code, request.data(), static_cast<int>(request.size()), showHostText ? 1 : 0);
    // The local notice appears only when the host's text is hidden and the transaction returned
    // nonzero.
    if (!showHostText && result)
        KvMessageBox(Kv32LoadString(IDS_CMD_SENT), fw::MB_ICONINFORMATION);
    return result;
}
