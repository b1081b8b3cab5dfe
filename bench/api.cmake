# The hardware API: a page refresh worth of requests, embedded and over the
# daemon's socket.
vantor_benchmark(api_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ApiBench.cpp LIBS VantorApi vantor_driver)
target_compile_definitions(api_bench PRIVATE VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
