# The setup that starts Cadenzor installs what building and running need and
# nothing that only the tests, the benchmarks or the cross build use; the
# test setup installs both lists.
# Run as: cmake -DSCRIPTS=<scripts folder> -P setup_packages.cmake
cmake_minimum_required(VERSION 3.25)
set(test_only clang libgtest-dev libbenchmark-dev googletest libclang-rt-14-dev xvfb xauth openbox
    dpkg-dev lintian g++-mingw-w64-x86-64 wine64 exfatprogs exfat-fuse dosfstools python3-mutagen id3v2 sox dbus)

file(STRINGS "${SCRIPTS}/packages.txt" run_packages REGEX "^[^#]")
set(wrong "")
foreach(package IN LISTS run_packages)
  string(STRIP "${package}" package)
  if(package IN_LIST test_only)
    string(APPEND wrong " ${package}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "scripts/packages.txt, which start.sh installs, holds test tools:${wrong}")
endif()

file(READ "${SCRIPTS}/start.sh" start)
if(start MATCHES "install-deps.sh\" --tests" OR start MATCHES "test-packages")
  message(FATAL_ERROR "scripts/start.sh installs the test packages")
endif()
file(READ "${SCRIPTS}/test.sh" test)
if(NOT test MATCHES "install-deps.sh\" --tests")
  message(FATAL_ERROR "scripts/test.sh does not install the test packages")
endif()
