# The application's split and merge through the progress dialog against trackmason-cli.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(app_vs_cli_bench ${CMAKE_CURRENT_LIST_DIR}/AppVsCliBench.cpp)
target_link_libraries(app_vs_cli_bench PRIVATE tm_polytomono_page tm_monotopoly_page tm_ui_testdriver tm_test_support)
add_dependencies(app_vs_cli_bench trackmason-cli make_poly_file)
tm_warnings(app_vs_cli_bench)
