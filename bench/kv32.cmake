# kv32 benchmarks: change reports applied to a host data table against a
# std::from_chars baseline into a plain array.
if(TARGET kv32_test_support)
  kv_add_bench(table_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/table_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/table_bench_security.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/table_bench_orders.cpp LIBS kv32_test_support)
endif()
# The security selection dialog's lists and rules over 50,000 securities: filling, "Add All",
# "Remove All", in wall time.
if(TARGET kv32_ui AND TARGET kv32_test_support)
  kv_add_bench(select_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/select_bench.cpp LIBS kv32_ui kv32_test_support)
endif()
