// String ids of kvcore's own texts.
#pragma once

enum KvCoreStringId : unsigned {
    IDS_PASSWORD_EXPIRED = 30010,
    IDS_ENTER_OLD_PASSWORD = 30011,
    IDS_ENTER_NEW_PASSWORD = 30012,
    IDS_ENTER_PASSWORD_AGAIN = 30013,
    IDS_DOWNLOADING = 30024,
    IDS_STORING_DATA = 30025,
    IDS_ERROR_LOADING_VORL = 30100,
    IDS_INCORRECT_PASSWORD = 30105,
    IDS_PASSWORDS_DIFFER = 30106,
    IDS_PASSWORD_RULES = 30117,
    IDS_PASSWORD_TOO_SIMILAR = 30118,
    // What the user is told when a transaction left and no answer came, by what it was.
    IDS_LOGOFF_NO_ANSWER = 30180,
    IDS_PASSWORD_CHANGE_NO_ANSWER = 30181,
    IDS_VERSION_CHECK_NO_ANSWER = 30182,
    // After a password change whose answer the lost link took with it: which password holds.
    IDS_RELOGON_NEW_PASSWORD = 30183,
    IDS_RELOGON_OLD_PASSWORD = 30184,
    IDS_LINK_LOST_NOT_SENT = 30185,
    IDS_LOGON_TEXT_TOO_LONG = 30190,
    IDS_VORL_INCOMPLETE = 30191,
    IDS_TRANSACTION_NO_ANSWER = 30193,
    IDS_EARLIER_REPLIES_OWED = 30194,
    IDS_LOADING_DAY = 30196, // status bar while the day's data still comes in
    IDS_NO_HELP_FILE = 30197, // status bar after F1
    // A command answered after the session's end became known, by the road of that end.
    IDS_SESSION_ENDING_NOT_SENT = 30198,
    IDS_LOGGED_OUT_NOT_SENT = 30199,
    IDS_TEXT_NOT_SENDABLE = 8304, // a typed character the host's code page cannot carry, by its code
    IDS_TEXT_NOT_KEPT = 8296, // a typed character the user's Windows-1250 files cannot hold, by its code
};
