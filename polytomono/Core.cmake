# The folder scan behind the File List (window-free).
add_library(tm_polytomono_scan STATIC ScanWaveFolder.cpp WaveListRow.cpp)
target_link_libraries(tm_polytomono_scan PUBLIC tm_wave tm_platform)
target_include_directories(tm_polytomono_scan PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_polytomono_scan)

# The split job (window-free).
add_library(tm_split STATIC SplitJob.cpp MonoFileWriter.cpp)
target_link_libraries(tm_split PUBLIC tm_wave tm_job tm_platform)
target_include_directories(tm_split PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_split)
