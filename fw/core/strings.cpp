/*
 * Holds a process-wide table of interface texts by id, converted from UTF-8 to Windows-1250 as
 * they are added, together with the current language and one listener that is called after each
 * change of it. Lookups return the Hungarian text only where an entry had one, and the English
 * text otherwise.
 */
#include "fw/core/strings.h"

#include "fw/core/language_listener.h"

#include "fw/core/codepage.h"

#include <atomic>

namespace fw {
namespace {

Language gLanguage = Language::English;

} // namespace

StringTable::AddResult StringTable::add(std::span<const StringEntry> entries)
{
    AddResult result;
    for (const auto& e : entries) {
        Texts t;
        // A null English text is stored as empty. A null Hungarian text leaves hasHu false, while
        // an empty non-null one is used as it is.
        auto en = utf8ToCp1250(e.en ? e.en : "");
        result.unmappable += en.ok() ? 0 : 1;
        t.en = std::move(en.text);
        if (e.hu) {
            auto hu = utf8ToCp1250(e.hu);
            result.unmappable += hu.ok() ? 0 : 1;
            t.hu = std::move(hu.text);
            t.hasHu = true;
        }
        auto [it, inserted] = texts_.insert_or_assign(e.id, std::move(t));
        (void)it;
        // A repeated id replaces the earlier texts and is counted, so the last entry wins.
        if (!inserted)
            ++result.duplicates;
    }
    return result;
}

bool StringTable::lookup(std::uint32_t id, Language lang, std::string& out) const
{
    const auto it = texts_.find(id);
    if (it == texts_.end())
        return false;
    out = (lang == Language::Hungarian && it->second.hasHu) ? it->second.hu : it->second.en;
    return true;
}

std::string StringTable::get(std::uint32_t id, Language lang) const
{
    std::string out;
    // A missing id gives an empty string.
    lookup(id, lang, out);
    return out;
}

StringTable& strings()
{
    static StringTable table;
    return table;
}

Language language()
{
    return gLanguage;
}

namespace {
std::atomic<void (*)(Language)> gLanguageListener { nullptr };
} // namespace

void setLanguage(Language lang)
{
    // The language is stored before the listener runs, so a listener that calls language() sees
    // the new one.
    gLanguage = lang;
    if (auto* listener = gLanguageListener.load())
        listener(lang);
}

void setLanguageListener(void (*listener)(Language))
{
    gLanguageListener = listener;
}

std::string loadString(std::uint32_t id)
{
    return strings().get(id, gLanguage);
}

bool loadString(std::uint32_t id, std::string& out)
{
    return strings().lookup(id, gLanguage, out);
}

} // namespace fw
