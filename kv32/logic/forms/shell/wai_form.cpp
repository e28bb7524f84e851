/*
 * Work area identifier dialog rules: OK needs text, known names come from the local orders table,
 * and typed names join it.
 */
#include "kv32/logic/forms/shell/wai_form.h"

#include "kv32/logic/tables/all_tables.h"

bool WaiOkEnabled(std::string_view text)
{
    return !text.empty();
}

const std::vector<std::string>& WaiKnownNames()
{
    return KvTables().localOrders.FillWorkAreas();
}

void WaiAccept(std::string_view text, bool chosenFromList)
{
    if (!chosenFromList)
        KvTables().localOrders.AddWorkArea(text);
}
