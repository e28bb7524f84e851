// The cases of window_bench kept in files of their own, each given the bare
// QTableView's CPU per 1,000 changes measured at the start of the run.
#pragma once

#include <string>

// The Audit Events window at its top (audits) and at its end (audits-tail) and the cash
// positions window (cash); all three when only is empty.
void RunSupervisionCases(double bare, const std::string& only);
// The securities window (window_bench_securities.cpp).
void RunSecuritiesWindow(double bare);
// The orders window sorted by status against a bare QTableView behind a sorting proxy
// (window_bench_sorted.cpp).
void RunSortedOrdersWindow();
