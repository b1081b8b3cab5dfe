# What `cmake --install` puts where: the programs in bin/ (the loadable
# filter beside them, where programs find it), the shared libraries in lib/
# (programs find them through $ORIGIN/../lib), the platform's module folder,
# and, where systemd runs, the user socket and service of the card daemon.
include(GNUInstallDirs)

set(VANTOR_INSTALLED_PROGRAMS vantor vantorctl vantor-reg vantor-driverd riaa-eq)
set(VANTOR_INSTALLED_LIBRARIES
  platform_base platform_registry platform_device platform_gdi platform_user platform_display platform_com
  platform_comctl platform_media platform_mfc vantor_driver VantorApi Sheenkit)
foreach(target IN LISTS VANTOR_INSTALLED_PROGRAMS)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
foreach(target IN LISTS VANTOR_INSTALLED_LIBRARIES)
  if(TARGET ${target})
    install(TARGETS ${target} LIBRARY DESTINATION lib)
  endif()
endforeach()
if(TARGET QX_RIAA)
  install(TARGETS QX_RIAA LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/lib/system32 DESTINATION lib OPTIONAL)

# systemd's user units: installed when systemd is on the build machine
# (VANTOR_INSTALL_SYSTEMD), into the user unit folder under the prefix
# (or VANTOR_SYSTEMD_USER_UNIT_DIR), with the socket enabled for every user
# as a package enables it: a link in sockets.target.wants/.
if(EXISTS /run/systemd/system OR EXISTS /usr/lib/systemd/systemd OR EXISTS /lib/systemd/systemd)
  set(_systemd_found ON)
else()
  set(_systemd_found OFF)
endif()
option(VANTOR_INSTALL_SYSTEMD "Install the card daemon's systemd user socket and service" ${_systemd_found})
set(VANTOR_SYSTEMD_USER_UNIT_DIR "lib/systemd/user" CACHE STRING
    "Folder of systemd user units, relative to the install prefix or absolute")
if(VANTOR_INSTALL_SYSTEMD)
  # Made at install time: the service names the daemon under the prefix
  # the installation really uses (cmake --install --prefix ...).
  install(CODE "
    set(unit_dir \"${VANTOR_SYSTEMD_USER_UNIT_DIR}\")
    if(NOT IS_ABSOLUTE \"\${unit_dir}\")
      set(unit_dir \"\${CMAKE_INSTALL_PREFIX}/\${unit_dir}\")
    endif()
    set(VANTOR_INSTALL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    foreach(unit vantor-driverd.socket vantor-driverd.service)
      configure_file(\"${CMAKE_SOURCE_DIR}/driver/daemon/systemd/\${unit}.in\" \"\$ENV{DESTDIR}\${unit_dir}/\${unit}\" @ONLY)
      message(STATUS \"Installing: \$ENV{DESTDIR}\${unit_dir}/\${unit}\")
    endforeach()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${unit_dir}/sockets.target.wants\")
    file(CREATE_LINK ../vantor-driverd.socket \"\$ENV{DESTDIR}\${unit_dir}/sockets.target.wants/vantor-driverd.socket\" SYMBOLIC)
    message(STATUS \"Enabled: \$ENV{DESTDIR}\${unit_dir}/sockets.target.wants/vantor-driverd.socket\")
  ")
endif()
