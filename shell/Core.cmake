# The job contract: headers only, no Qt.
add_library(tm_jobcontract INTERFACE)
target_include_directories(tm_jobcontract INTERFACE ${CMAKE_SOURCE_DIR})
