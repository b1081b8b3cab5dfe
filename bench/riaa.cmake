# The RIAA filter's Transform, stereo frames per second per rate and quality.
vantor_benchmark(riaa_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/riaa/RiaaTransformBench.cpp
  LIBS riaa_filter riaa_dsp platform_media)
