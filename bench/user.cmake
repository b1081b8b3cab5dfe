# The window system: messages sent and posted per second, a full repaint of
# a desktop with 200 child windows, one 80 ms timer tick that invalidates ten.
vantor_benchmark(user_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/user/WindowSystemBench.cpp LIBS platform_user)
