# kv32: a workspace file restored end to end by the program, offscreen.
if(TARGET kv32_app)
  kv_add_fuzz(kv32_workspace SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kv32_workspace.cpp LIBS kv32_app
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kv32_workspace)
endif()
