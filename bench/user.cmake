# The window system: messages sent and posted per second, a full repaint of
# a desktop with 200 child windows, one 80 ms timer tick that invalidates ten.
vantor_benchmark(user_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/user/WindowSystemBench.cpp LIBS platform_user)
# The standard controls: one keystroke typed into an edit of 1,000 characters.
vantor_benchmark(controls_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/user/ControlsBench.cpp LIBS platform_user)
# The dialog manager: a 60-control dialog from a template, created and painted once.
vantor_benchmark(dialog_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/user/DialogBench.cpp LIBS platform_user)
