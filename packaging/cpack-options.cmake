# Read by cpack when it makes the package: the dependency list is found by our wrapper of
# dpkg-shlibdeps, which leaves the LibreOffice plugin out.
set(SHLIBDEPS_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/shlibdeps.sh")
