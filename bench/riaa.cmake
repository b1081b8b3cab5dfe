# The RIAA equaliser's transform, stereo frames per second per rate and quality.
vantor_benchmark(riaa_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/riaa/RiaaTransformBench.cpp LIBS riaa_dsp)
