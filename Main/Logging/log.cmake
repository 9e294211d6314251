# lur_log: the logging framework (log manager, named loggers, the group
# "All", holders and trace scope) and the log lines and outputs (standard
# output, rotating file).
lur_area(lur_log
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ILurObject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurLogger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurLoggerGroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurNullLogger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurLogOutputQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurNullLogOutputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurStdoutLogOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurFileLogOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurLogOutputFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurLogManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurLoggerRef.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurLogFunctions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurLogStatics.cpp
  DEPENDS lur_base)
