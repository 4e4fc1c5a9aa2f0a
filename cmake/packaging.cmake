# `cmake --install`: Cadenzor and the programs it runs go into one folder,
# since it looks for them beside itself; on Linux a desktop entry, the icon
# and the manual pages go to the places desktops and man look in. `cpack -G DEB` packs the same
# files as a Debian package.

set(_programs "")
if(TARGET cadenzor)
  list(APPEND _programs cadenzor)
endif()
foreach(program cadenzor-cmd cadenzor-tag)
  if(TARGET ${program})
    list(APPEND _programs ${program})
  endif()
endforeach()
if(_programs)
  install(TARGETS ${_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(NOT UNIX OR APPLE)
  return()
endif()

set(_data ${CMAKE_SOURCE_DIR}/data)
install(FILES ${_data}/cadenzor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_data}/icons/cadenzor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${_data}/icons/cadenzor-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME cadenzor.png)
endforeach()

# Debian wants the copyright and a compressed changelog in the package's
# documentation folder; gzip -n keeps the package the same from build to build.
set(_doc ${CMAKE_INSTALL_DATADIR}/doc/cadenzor)
configure_file(${_data}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/debian/changelog
  RESULT_VARIABLE _gzip_result)
if(NOT _gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the package's changelog")
endif()
install(FILES ${_data}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${_doc})

# A manual page for each program, compressed as Debian wants them.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
foreach(program ${_programs})
  configure_file(${CMAKE_SOURCE_DIR}/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1 COPYONLY)
  execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${program}.1 RESULT_VARIABLE _gzip_result)
  if(NOT _gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the manual page of ${program}")
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_PACKAGE_NAME cadenzor)
set(CPACK_PACKAGE_VENDOR Varnik)
set(CPACK_PACKAGE_CONTACT "Varnik <cadenzor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop front end for command-line audio encoders and decoders")
set(CPACK_PACKAGE_DESCRIPTION
  "Cadenzor lists source files, lets the user pick one of 35 command-line\n"
  "audio programs (MP3, AAC, Ogg Vorbis, MusePack and Speex encoders and\n"
  "decoders, lossless packers, gain tools and a tagger) and its options, and\n"
  "writes and starts a job script that runs the program on every file. It\n"
  "converts no audio itself.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The package installs where this build was configured to: an installed copy
# knows itself by that folder.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://cadenzor.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The back-end programs the job scripts run, a terminal to run them in,
# xdg-open for the About box's links, and the metric twins of the forms'
# Windows fonts, which their captions are sized for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "lame, flac, vorbis-tools, xterm | x-terminal-emulator, xdg-utils, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
  "faad, madplay, musepack-tools, mp3gain, speex, twolame, vorbisgain, wavpack, opus-tools, loudgain, ffmpeg")
include(CPack)
