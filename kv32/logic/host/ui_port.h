// What the program's logic asks of the windowed shell besides message boxes
// (which go through kvcore's one message-box hook): beeps, the main window's
// status-bar text, commands posted to the main window, and whether a session
// exists and the main window takes input. The windowed application installs
// its port; tests install a recorder. Without a port every request is dropped
// and the answers are "no session, window disabled".
#pragma once

#include <cstdint>
#include <string>

// What the status bar's message pane shows: its text, and the colours of its own it is drawn in
// (0x00BBGGRR) when it has them.
struct KvStatusLook {
    std::string text;
    bool coloured = false;
    uint32_t textColour = 0;
    uint32_t backColour = 0;
};

class CKvUiPort {
public:
    virtual ~CKvUiPort() = default;
    virtual void Beep(unsigned type) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // What the status bar shows now.
    virtual std::string StatusText() const { return {}; }
    // The same with its colours, and the message pane shown so again.
    virtual KvStatusLook StatusLook() const { return { StatusText() }; }
    virtual void ShowStatusLook(const KvStatusLook& look) { SetStatusText(look.text); }
    virtual void PostCommand(unsigned commandId) = 0;
    virtual bool HasSession() const = 0;
    virtual bool IsMainWindowEnabled() const = 0;
    // The alert log's text on the status bar, in the highlight colours.
    virtual void SetLogText(const std::string& text) { SetStatusText(text); }
    // Posts a registered window message (no parameters) to the main window.
    virtual void PostNotify(unsigned /*message*/) { }
};

// Installs the port (null: none); the caller keeps it alive while installed.
void KvSetUiPort(CKvUiPort* port);
CKvUiPort* KvUiPort();

void KvBeep(unsigned type);
void KvSetStatusText(const std::string& text);
std::string KvStatusText();
void KvPostCommand(unsigned commandId);
void KvSetLogStatusText(const std::string& text);
void KvPostNotify(unsigned message);
// A session exists and no modal dialog holds the main window.
bool KvSessionWindowReady();

// A dialog field's own text on the status bar (a name, a hint) while the field has the focus:
// what it replaced (say, the trading-end warning, or an exchange message in the highlight
// colours) comes back as it was shown when the field is left or the dialog closes, instead of an
// empty bar.
class KvStatusPrompt {
public:
    KvStatusPrompt() = default;
    KvStatusPrompt(const KvStatusPrompt&) = delete;
    KvStatusPrompt& operator=(const KvStatusPrompt&) = delete;
    ~KvStatusPrompt() { Restore(); }

    // The first text shown since the last restore keeps what the bar showed (up to 256
    // characters of its text, and its colours).
    void Show(const std::string& text);
    void Restore();

private:
    bool m_bShowing = false;
    KvStatusLook m_saved;
};
