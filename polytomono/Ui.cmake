# The Poly to Mono page on the dialog framework.
# Qt's imported targets are visible only where Qt is found, so every Ui.cmake finds it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(tm_polytomono_page STATIC PolyToMonoDlg.cpp)
target_link_libraries(tm_polytomono_page PUBLIC tm_ui tm_res tm_progress tm_page_support tm_split tm_polytomono_scan tm_job)
tm_warnings(tm_polytomono_page)
