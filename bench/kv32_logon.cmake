# kv32_logon_bench: the workstation's logon with the simulated exchange's large data set,
# against the router's echo loop carrying the same reply bytes. Slow: not a test.
if(TARGET exchange_client AND TARGET kv32 AND TARGET vorl AND TARGET plinth)
  kv_add_bench(kv32_logon_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/kv32_logon_bench.cpp LIBS exchange_client vorl plinth)
  target_include_directories(kv32_logon_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/hostsim/common)
  add_dependencies(kv32_logon_bench kv32 exchange exchange_datagen vorlrouter echohost plinth_o vorl_msg)
endif()
# The workstation program with the Orders, Trades and Securities windows open while it catches up,
# started by kv32_logon_bench beside kv32.
if(TARGET kv32_app AND TARGET kv32_logon_bench)
  kv_add_bench(kv32_windows_probe SOURCES ${CMAKE_CURRENT_LIST_DIR}/kv32_windows_probe.cpp LIBS kv32_app)
  add_dependencies(kv32_logon_bench kv32_windows_probe)
endif()
