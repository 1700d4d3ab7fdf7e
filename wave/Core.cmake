# The wave file layer: CWaveFile and its chunk walk, writers, transfers and foreign chunk
# list, and what the jobs share on top of it: source checks and messages, chunk copies,
# the coding history text.
add_library(tm_wave STATIC
  WaveFile.cpp
  ChunkWalk.cpp
  ChunkWriters.cpp
  Transfers.cpp
  ForeignChunkList.cpp
  ChunkKind.cpp
  CodingHistory.cpp
  ChunkCopy.cpp
  SourceFormat.cpp)
target_link_libraries(tm_wave PUBLIC tm_platform)
target_include_directories(tm_wave PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_wave)
