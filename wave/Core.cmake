# The wave file layer: CWaveFile and its chunk walk, writers, transfers and foreign chunk
# list, and the coding history text that the bext writer puts in.
add_library(tm_wave STATIC
  WaveFile.cpp
  ChunkWalk.cpp
  ChunkWriters.cpp
  Transfers.cpp
  MapRange.cpp
  WriteSpace.cpp
  ForeignChunkList.cpp
  LargeSizes.cpp
  LargeHeaderWriters.cpp
  ChunkKind.cpp
  CodingHistory.cpp
  ChunkList.cpp
  ChunkBody.cpp)
target_link_libraries(tm_wave PUBLIC tm_platform)
target_include_directories(tm_wave PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_wave)
