# Shared helpers of the split and merge jobs: source checks, messages, chunk copies, coding history.
add_library(tm_wave_tools STATIC SourceFormat.cpp ChunkCopy.cpp CodingHistory.cpp)
target_link_libraries(tm_wave_tools PUBLIC tm_wave tm_platform)
target_include_directories(tm_wave_tools PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_wave_tools)
