# vek_kit: the module's private heap, the UI tools (language-selected
# resources, modal dialogs, message boxes), the dialog object, the wizard and
# its pages.
vek_area(vek_kit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VekHeap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VekModule.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UiText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CUiTools.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CUiDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CUiWizard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CUiWizPage.cpp)
