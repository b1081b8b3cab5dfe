# Platform base: profile-file lookups and writes, version-resource reads,
# command-line splitting.
vantor_benchmark(base_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/base/BaseBench.cpp LIBS platform_base)
vantor_version_resource(base_bench FILE_VERSION 1.0.0.1 PRODUCT_VERSION 1.0.0.0
  STRINGS "FileDescription=Benchmark" "ProductName=Vantor")
