/*
 * Writes a row selection as row codes, each optionally followed by the row's index, and on load
 * maps each entry back to a current row. A stored index is trusted only when that row still has
 * the same code; otherwise the code is looked up. An archive error ends either direction with 0.
 */
#include "kv32/logic/tables/selection.h"

#include "fw/core/archive.h"

int SerializeSelection(fw::Archive& ar, std::vector<int>& selection, const SelectionCodes& codes)
{
    try {
        if (ar.isStoring()) {
            ar.writeDWord(static_cast<uint32_t>(selection.size()));
            for (int row : selection) {
                ar.writeString(row >= 0 && row < codes.rowCount ? codes.codeOf(row) : std::string());
                if (codes.withIndex)
                    ar.writeLong(row);
            }
            return 1;
        }
        selection.clear();
        const uint32_t count = ar.readDWord();
        for (uint32_t i = 0; i < count; ++i) {
            const std::string code = ar.readString();
            int row = -1;
            if (codes.withIndex) {
                const int32_t stored = ar.readLong();
                // The code check keeps a stale index from picking another row: a stored 3 whose
                // row 3 now has a different code falls back to findByCode.
                if (stored >= 0 && stored < codes.rowCount && codes.codeOf(stored) == code)
                    row = stored;
            }
            if (row < 0)
                row = codes.findByCode(code);
            if (row >= 0)
                selection.push_back(row);
        }
        return 1;
    } catch (const fw::ArchiveError&) {
        return 0;
    }
}
