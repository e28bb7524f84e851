#pragma once
// The day's journal: what changed the day since the data set was loaded, one
// line each, so that an exchange started again replays it and carries on the
// same day (the same orders, trades and numbers, the same sessions) instead of
// starting from the data set. Three kinds of entry, each with its host time:
// - a logon or transaction packet that was carried out, as it came (slot,
//   sequence and messages), answered again at replay as it was then;
// - a due-items run that changed something (orders expired, waiting messages
//   sent, planned suspensions carried out), run again at the same time;
// - a session ended by its logged-out notice, which no packet of its own ends.
// The file is held with an exclusive lock for the life of the exchange: two
// exchanges never write one day.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/wire.h"

namespace exchange {

struct JournalEntry {
    enum class Kind : char { Packet = 'K', DueItems = 'T', LoggedOut = 'O' };
    Kind kind = Kind::Packet;
    std::string time; // HHMMSS of the host clock when it happened
    int clientSlot = 0;
    uint32_t sequence = 0;
    std::vector<std::pair<int, std::string>> messages; // a packet's messages, bytes as they came

    // The packet to hand to the exchange again; its views point into this entry.
    RequestPacket packet() const;
};

// One entry as a journal line (without its newline), and back; nullopt for a
// line that is not one.
std::string JournalLine(const JournalEntry& entry);
std::optional<JournalEntry> ParseJournalLine(const std::string& line);

class DayJournal {
public:
    DayJournal() = default;
    DayJournal(const DayJournal&) = delete;
    DayJournal& operator=(const DayJournal&) = delete;
    ~DayJournal();

    // Opens (creating it) the journal "journal.txt" in `folder` for the
    // trading day `tradingDate` and reads what it holds. `fresh`, or a
    // journal of another trading day, starts the day anew (the old journal
    // is kept as "journal.old"). A last line cut short by a stop in the
    // middle of a write is dropped; any other line that cannot be read ends
    // with false and its line number in `error`, and the journal is left as
    // it was. False also when another exchange holds the folder.
    bool open(const std::string& folder, const std::string& tradingDate, bool fresh, std::string& error);

    // What the journal held when it was opened, in order.
    const std::vector<JournalEntry>& entries() const { return entries_; }
    // Whether a cut-short last line was dropped at open.
    bool droppedTornLine() const { return droppedTorn_; }

    // Appends an entry and hands it to the system before returning, so a
    // reply the client sees is never one the journal lacks. False on a write
    // failure (the entry is then not kept).
    bool append(const JournalEntry& entry);

    const std::string& path() const { return path_; }

private:
    bool readExisting(const std::string& tradingDate, bool& sameDay, std::string& error);

    std::string path_;
    int fd_ = -1;
    std::vector<JournalEntry> entries_;
    bool droppedTorn_ = false;
};

} // namespace exchange
