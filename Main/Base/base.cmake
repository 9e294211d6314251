# lur_base: status codes, texts, byte strings, lists and vectors, holders,
# locks, byte buffers, the semaphore and the request-id counter.
lur_area(lur_base
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CLurText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurByteString.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ILurList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurAutoRelease.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurCriticalSection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurByteBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurSemaphore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurRequestId.cpp)
