# The wave layer's I/O benchmark: CWaveFile block writes and reads against cat (a program, not a test).
add_executable(wave_io_bench ${CMAKE_CURRENT_LIST_DIR}/WaveIoBench.cpp)
target_link_libraries(wave_io_bench PRIVATE tm_wave)
tm_warnings(wave_io_bench)
