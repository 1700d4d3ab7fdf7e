# The platform layer: files, search, folders, clock and code-page helpers on POSIX, no Qt.
add_library(tm_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/File.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileReadAt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileSizeLimit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MappedFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NameMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCalls.cpp
)
target_include_directories(tm_platform PUBLIC ${CMAKE_SOURCE_DIR})
tm_warnings(tm_platform)
