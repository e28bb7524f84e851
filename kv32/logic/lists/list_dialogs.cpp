/*
 * Keeps process-wide registries of the dialog runners that other code installs, keyed by command
 * id and by table id, plus one callback that says which tables have a list window.
 */
#include "kv32/logic/lists/list_dialogs.h"

#include <map>

namespace {

// These are function-local statics, so each registry exists on first use whatever the order of
// static initialisation.
std::map<unsigned, KvCommandDialog>& CommandDialogs()
{
    static std::map<unsigned, KvCommandDialog> dialogs;
    return dialogs;
}

std::map<std::uint32_t, KvFilterDialog>& FilterDialogs()
{
    static std::map<std::uint32_t, KvFilterDialog> dialogs;
    return dialogs;
}

template <class Map, class Fn> void Install(Map& map, typename Map::key_type key, Fn fn)
{
    // Installing again for the same key replaces the runner, and an empty function removes the
    // key.
    if (fn)
        map[key] = std::move(fn);
    else
        map.erase(key);
}

template <class Map> const typename Map::mapped_type* Find(const Map& map, typename Map::key_type key)
{
    const auto it = map.find(key);
    // The pointer refers to the map's own element and stays valid until that key is removed.
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

void KvSetCommandDialog(unsigned commandId, KvCommandDialog dialog)
{
    Install(CommandDialogs(), commandId, std::move(dialog));
}

void KvSetFilterDialog(std::uint32_t tableId, KvFilterDialog dialog)
{
    Install(FilterDialogs(), tableId, std::move(dialog));
}

const KvCommandDialog* KvFindCommandDialog(unsigned commandId)
{
    return Find(CommandDialogs(), commandId);
}

const KvFilterDialog* KvFindFilterDialog(std::uint32_t tableId)
{
    return Find(FilterDialogs(), tableId);
}

namespace {
std::function<bool(std::uint32_t)>& WindowIds()
{
    static std::function<bool(std::uint32_t)> exists;
    return exists;
}
} // namespace

void KvSetListWindowIds(std::function<bool(std::uint32_t tableId)> exists)
{
    WindowIds() = std::move(exists);
}

bool KvHasListWindow(std::uint32_t tableId)
{
    // Returns false until a callback has been set.
    return WindowIds() && WindowIds()(tableId);
}
