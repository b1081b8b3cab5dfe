# Round trips of the device channel per transport, and the daemon's
# throughput with 16 clients.
vantor_benchmark(driver_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DriverBench.cpp LIBS vantor_driver platform_device)
target_compile_definitions(driver_bench PRIVATE VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(driver_bench vantor-driverd)
