# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of the same files.
include(GNUInstallDirs)
install(TARGETS orvalent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(docs/orvalent.1.in orvalent.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvalent.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME orvalent)
set(CPACK_PACKAGE_VENDOR "The Orvalent developers")
set(CPACK_PACKAGE_CONTACT "Orvalent developers <developers@orvalent.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode control panel for the povray ray tracer")
set(CPACK_PACKAGE_DESCRIPTION "Orvalent shows, in any terminal of at least 80x25, one panel \
on which the display, palette, resolution, file format and trace options, the library directories \
and up to five scene files are chosen; TRACE runs povray on each scene in turn. It also edits \
scenes, keeps its choices in ORVALENT.CFG and writes POVRAY.DEF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The library packages the binary needs are read from it by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS povray)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS povray-includes)
include(CPack)
