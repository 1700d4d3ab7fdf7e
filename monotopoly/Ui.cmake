# The Mono to Poly page's windows on the dialog framework.
# Qt's imported targets are visible only where Qt is found, so every Ui.cmake finds it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(tm_checklamp STATIC CheckLamp.cpp)
target_link_libraries(tm_checklamp PUBLIC tm_ui tm_res)
tm_warnings(tm_checklamp)

# The page itself: target list, lamps, layout radios and the merge run in the progress dialog.
add_library(tm_monotopoly_page STATIC MonoToPolyDlg.cpp)
target_link_libraries(tm_monotopoly_page PUBLIC tm_checklamp tm_progress tm_page_support tm_merge tm_monotopoly_scan tm_ui tm_res)
tm_warnings(tm_monotopoly_page)
