# The job contract and the output folder check: headers only, no Qt.
add_library(tm_jobcontract INTERFACE)
target_include_directories(tm_jobcontract INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(tm_jobcontract INTERFACE tm_platform)
