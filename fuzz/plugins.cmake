# The router plug-ins' readers of foreign bytes: pimox's public-key message.
if(TARGET pimox_core)
  kv_add_fuzz(pimox_513 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pimox_513.cpp LIBS pimox_core
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pimox_513)
endif()
# pigauge's client reading the configuration its server sends.
if(TARGET pigauge_core)
  kv_add_fuzz(pigauge_258 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pigauge_258.cpp LIBS pigauge_core
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pigauge_258)
endif()
# The plug-ins' handshakes: pimox's client taking the session key (514),
# pivault's grant (512) on both sides, pigauge's server taking its clients' packets.
if(TARGET pimox_core)
  kv_add_fuzz(pimox_514 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pimox_514.cpp LIBS pimox_core
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pimox_514)
endif()
if(TARGET pivault_core)
  kv_add_fuzz(pivault_512 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pivault_512.cpp LIBS pivault_core
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pivault_512)
endif()
if(TARGET pigauge_core)
  kv_add_fuzz(pigauge_server SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pigauge_server.cpp LIBS pigauge_core
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pigauge_server)
endif()
