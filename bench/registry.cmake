# The registry: open-query-close and open-or-create-set-close cycles on a
# fresh database, alone and while another process writes.
vantor_benchmark(registry_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RegistryBench.cpp LIBS platform_registry)
