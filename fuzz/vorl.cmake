# The router's readers of foreign bytes: packets of messages and plug-in packets.
if(TARGET vorl_obj)
  kv_add_fuzz(vorl_packet SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vorl_packet.cpp LIBS vorl_obj
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/vorl_packet)
  target_include_directories(vorl_packet PRIVATE ${CMAKE_SOURCE_DIR}/vorl/src)
endif()
# What a server says on a new connection: the connect information, the plug-in
# handshake and the logon reply, and the logon reply alone behind a good start.
if(TARGET vorl_obj)
  foreach(target vorl_connect_info vorl_logon_reply)
    kv_add_fuzz(${target} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp LIBS vorl_obj
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${target})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/vorl/src)
  endforeach()
endif()
