# Walk and foreign-chunk benchmark: scans and jobs on huge zero files and million-chunk leads.
add_executable(walk_bench ${CMAKE_CURRENT_LIST_DIR}/WalkBench.cpp)
target_link_libraries(walk_bench PRIVATE tm_split tm_merge tm_polytomono_scan tm_test_support)
tm_warnings(walk_bench)
