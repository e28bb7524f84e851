# kv32_catchup_keys_bench: the latency of keys typed into an order ticket while the workstation
# catches up with the day, with a prompt and a delayed simulated exchange. Slow: not a test.
if(TARGET kv32_app AND TARGET exchange AND TARGET plinth)
  kv_add_bench(kv32_catchup_keys_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/kv32_catchup_keys_bench.cpp LIBS kv32_app plinth)
  target_include_directories(kv32_catchup_keys_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/hostsim/common)
  add_dependencies(kv32_catchup_keys_bench exchange exchange_datagen vorlrouter plinth_o vorl_msg)
endif()
