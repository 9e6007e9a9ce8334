# What `cmake --install` puts under the prefix; the Debian package (debian/)
# is made of the same files.
include(GNUInstallDirs)
install(TARGETS orvalent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(docs/orvalent.1.in orvalent.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvalent.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
