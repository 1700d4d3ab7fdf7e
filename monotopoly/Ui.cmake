# The Mono to Poly page's windows on the dialog framework.
# Qt's imported targets are visible only where Qt is found, so every Ui.cmake finds it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(tm_checklamp STATIC CheckLamp.cpp)
target_link_libraries(tm_checklamp PUBLIC tm_ui tm_res)
tm_warnings(tm_checklamp)
