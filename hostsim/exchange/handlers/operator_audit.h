#pragma once
// The audit trail of the operators' actions: each accepted action of
// transaction 142 becomes an audit event of its own kind (the group and type
// of the audit tables), addressed to the user and firm it concerns; an action
// that concerns no member (a market's or a board's state, the schedule) is
// addressed to nobody, and only the exchange's supervisors see it.
#include "core/exchange.h"

namespace exchange {

// Records the audit event of operator action `op`, accepted with `verdict`.
void RecordOperatorAudit(Exchange& ex, Call& call, int op, const Verdict& verdict);

} // namespace exchange
