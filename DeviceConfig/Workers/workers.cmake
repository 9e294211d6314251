# vek_workers: the progress dialogs and the worker threads behind them, the
# search (CDeviceFinder) and the set-up of one printer (CInfoRetriever).  The
# jobs themselves are operations of the device (vek_device), whose header
# this area sees.
vek_area(vek_workers
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CWorkerThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CDeviceFinder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CInfoRetriever.cpp
  DEPENDS vek_kit vek_binding)
target_include_directories(vek_workers PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../Device)
