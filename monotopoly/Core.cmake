# Mono set discovery behind the target list and the lamps (window-free).
add_library(tm_monotopoly_scan STATIC FindMonoStems.cpp ProbeChannels.cpp RecorderSets.cpp)
target_link_libraries(tm_monotopoly_scan PUBLIC tm_job tm_platform)
target_include_directories(tm_monotopoly_scan PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_monotopoly_scan)

# The merge job (window-free).
add_library(tm_merge STATIC MergeJob.cpp MergeSources.cpp MergeChunks.cpp MergeSamples.cpp MergeIxml.cpp)
target_link_libraries(tm_merge PUBLIC tm_wave tm_job tm_platform)
target_include_directories(tm_merge PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_merge)
