# The shell's windows on the dialog framework.
# Qt's imported targets are visible only where Qt is found, so every Ui.cmake finds it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
# The folder tree, the About box and the main window.
add_library(tm_shell_windows STATIC DirectoryTree.cpp AboutDlg.cpp)
target_link_libraries(tm_shell_windows PUBLIC tm_ui tm_res tm_platform)
tm_warnings(tm_shell_windows)
add_library(tm_shell_app STATIC MainDlg.cpp ConvertApp.cpp)
target_link_libraries(tm_shell_app PUBLIC tm_shell_windows tm_polytomono_page tm_monotopoly_page tm_ui tm_res)
tm_warnings(tm_shell_app)

# The application: build/shell/trackmason.
add_executable(trackmason Main.cpp)
target_link_libraries(trackmason PRIVATE tm_shell_app)
tm_warnings(trackmason)
