# Input generator for the split/merge benchmark (bench/convert_bench.sh).
add_executable(make_poly_file ${CMAKE_CURRENT_LIST_DIR}/MakePolyFile.cpp)
tm_warnings(make_poly_file)
