# User-interface stand-ins, headless: user32 (windows, message queues,
# dialogs, the standard controls, message boxes), comctl32 (the
# property-sheet wizard) and gdi32 (fonts, device contexts at 96 dpi, text
# extents by a fixed rule).  Product modules link them as they link the
# Windows DLLs.
lur_module(gdi32 ${CMAKE_CURRENT_LIST_DIR}/gdi32/Gdi32.cpp)

lur_module(user32
  ${CMAKE_CURRENT_LIST_DIR}/user32/Controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user32/Dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user32/Edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user32/MessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user32/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user32/System.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user32/Windows.cpp)
target_link_libraries(user32 PRIVATE gdi32)

lur_module(comctl32 ${CMAKE_CURRENT_LIST_DIR}/comctl32/PropertySheet.cpp)
target_link_libraries(comctl32 PRIVATE user32)

foreach(m gdi32 user32 comctl32)
  target_link_libraries(${m} PUBLIC kernel32 PRIVATE lur_warnings pthread)
endforeach()
