// Every criteria class of the list windows.
#pragma once

#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/filters/party_filters.h"
#include "kv32/logic/filters/private_order_filter.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/filters/trading_filters.h"
