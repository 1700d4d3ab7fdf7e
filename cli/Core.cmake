# trackmason-cli: links the window-free libraries only, never Qt.
add_library(tm_cli STATIC CommandLine.cpp Commands.cpp TerminalProgress.cpp InfoCommand.cpp EscapedText.cpp
  RecorderSetLists.cpp SplitNames.cpp ReportCommand.cpp TerminalText.cpp ReadableFolder.cpp)
target_link_libraries(tm_cli PUBLIC tm_split tm_merge tm_polytomono_scan tm_monotopoly_scan tm_job)
target_include_directories(tm_cli PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_cli)

add_executable(trackmason-cli Main.cpp)
target_link_libraries(trackmason-cli PRIVATE tm_cli)
target_compile_definitions(trackmason-cli PRIVATE TM_VERSION="${PROJECT_VERSION}")
tm_warnings(trackmason-cli)
install(TARGETS trackmason-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
