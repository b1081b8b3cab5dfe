# The cost of phono play-through (capture -> QX_RIAA.ax -> renderer) beyond
# the filter itself, embedded and over the daemon.
vantor_benchmark(wave_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/WaveBench.cpp
  LIBS vantor_driver platform_device platform_media riaa_dsp)
target_compile_definitions(wave_bench PRIVATE VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(wave_bench vantor-driverd QX_RIAA)
