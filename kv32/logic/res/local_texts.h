// Which typed texts of the workstation's dialogs go to the host. Every typed text of a template
// goes as typed, so the typed-text check (kvcore/ui/sendable_text.h) refuses a character the
// host's code page cannot carry in it, except the few listed here: the program uses them itself
// and they take any character.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Kv32LocalText {
    std::uint32_t templateId;
    std::uint32_t controlId;
    // What the program does with the text instead of sending it.
    const char* use;
    // Written to a file of the user's own, which is Windows-1250: a character it cannot hold is
    // refused (as not kept, not as not sent), so nothing is lost unseen.
    bool keptInFile = false;
};

std::span<const Kv32LocalText> Kv32LocalTexts();
// The controls of the template whose typed text never goes to the host.
std::vector<std::uint32_t> Kv32LocalTextIds(std::uint32_t templateId);
// Of those, the ones written to a Windows-1250 file of the user's.
std::vector<std::uint32_t> Kv32FileKeptTextIds(std::uint32_t templateId);
