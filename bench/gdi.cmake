# Raster graphics: block copies against memcpy, a ternary operation, triangle
# gradients and captions.
vantor_benchmark(gdi_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/GdiBench.cpp LIBS platform_gdi)
add_dependencies(gdi_bench msimg32)
