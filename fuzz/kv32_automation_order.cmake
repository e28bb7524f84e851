# kv32: the automation interface's order (numbers and texts from any program on the session bus).
if(TARGET kv32_test_support)
  kv_add_fuzz(kv32_automation_order SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kv32_automation_order.cpp
    LIBS kv32_test_support CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kv32_automation_order)
endif()
