/*
 * Keeps one installed UI port and forwards beeps, status text, commands and notifications to it,
 * dropping each when none is installed. KvStatusPrompt saves the status bar's look on its first
 * Show and puts it back on Restore.
 */
#include "kv32/logic/host/ui_port.h"

#include <algorithm>

namespace {
CKvUiPort* g_port = nullptr;
}

void KvSetUiPort(CKvUiPort* port)
{
    g_port = port;
}

CKvUiPort* KvUiPort()
{
    return g_port;
}

void KvBeep(unsigned type)
{
    if (g_port != nullptr)
        g_port->Beep(type);
}

void KvSetStatusText(const std::string& text)
{
    if (g_port != nullptr)
        g_port->SetStatusText(text);
}

std::string KvStatusText()
{
    return g_port != nullptr ? g_port->StatusText() : std::string();
}

void KvStatusPrompt::Show(const std::string& text)
{
    // Only the first Show since the last Restore saves, so repeated prompts keep the look from
    // before the first one.
    if (!m_bShowing) {
        constexpr size_t kSavedLength = 256;
        m_saved = {};
        if (g_port != nullptr)
            m_saved = g_port->StatusLook();
        m_saved.text.resize(std::min(m_saved.text.size(), kSavedLength));
        m_bShowing = true;
    }
    KvSetStatusText(text);
}

void KvStatusPrompt::Restore()
{
    if (!m_bShowing)
        return;
    m_bShowing = false;
    if (g_port != nullptr)
        g_port->ShowStatusLook(m_saved);
}

void KvPostCommand(unsigned commandId)
{
    if (g_port != nullptr)
        g_port->PostCommand(commandId);
}

void KvSetLogStatusText(const std::string& text)
{
    if (g_port != nullptr)
        g_port->SetLogText(text);
}

void KvPostNotify(unsigned message)
{
    // A zero message is never posted.
    if (g_port != nullptr && message != 0)
        g_port->PostNotify(message);
}

bool KvSessionWindowReady()
{
    return g_port != nullptr && g_port->HasSession() && g_port->IsMainWindowEnabled();
}
