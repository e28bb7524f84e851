# Fails when an include points up the program's layers: a file under logic/
# includes a window (kv32/ui, kv32/app, fw/ui or a Qt header), or a file under
# ui/ includes the application (kv32/app).
# Run as: cmake -DKV32_DIR=<kv32 source folder> -P check_layers.cmake
if(NOT KV32_DIR)
  message(FATAL_ERROR "KV32_DIR is not set")
endif()

set(kv_logic_forbidden "kv32/ui/|kv32/app/|fw/ui/|<Q[A-Za-z0-9_]*>|<Qt")
set(kv_ui_forbidden "kv32/app/")

set(kv_breaks "")
function(kv_check_layer folder forbidden)
  file(GLOB_RECURSE files ${KV32_DIR}/${folder}/*.h ${KV32_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*[<\"](${forbidden})")
        file(RELATIVE_PATH shown ${KV32_DIR} ${file})
        list(APPEND kv_breaks "kv32/${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(kv_breaks ${kv_breaks} PARENT_SCOPE)
endfunction()

kv_check_layer(logic "${kv_logic_forbidden}")
kv_check_layer(ui "${kv_ui_forbidden}")

if(kv_breaks)
  list(LENGTH kv_breaks count)
  list(JOIN kv_breaks "\n  " shown)
  message(FATAL_ERROR "${count} include(s) point up the layers (logic <- ui <- app):\n  ${shown}")
endif()
message(STATUS "kv32 layers: logic, ui and app include only downwards")
