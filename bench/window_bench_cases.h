// The cases of window_bench kept in files of their own, each given the bare
// QTableView's CPU per 1,000 changes measured at the start of the run.
#pragma once

#include <string>

// Every case starts on its tables as a new session does: emptied, and with the numbering of the
// orders and trades of the cases before forgotten (else a case's own orders, numbered from 1
// again, are taken for changes of orders the table does not hold and dropped).
template <class TTable> void StartSession(TTable& table)
{
    table.Free();
    table.Load();
    table.UpdateReq(); // no router in the bench: the request is not sent, the session's keys reset
}

// The Audit Events window at its top (audits) and at its end (audits-tail) and the cash
// positions window (cash); all three when only is empty.
void RunSupervisionCases(double bare, const std::string& only);
// The securities window (window_bench_securities.cpp).
void RunSecuritiesWindow(double bare);
// The orders window sorted by status against a bare QTableView behind a sorting proxy
// (window_bench_sorted.cpp).
void RunSortedOrdersWindow();
