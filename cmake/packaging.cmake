# The Debian package: `cpack -G DEB` in a build directory. It holds the
# client, its desktop entry, the hicolor icons drawn by icons.cmake, the
# AppStream metainfo, a manual page and the package's documents.

include(GNUInstallDirs)

set(LUMORA_PACKAGE_VENDOR "Lumora Technology Co., Ltd." CACHE STRING "The maker, as the package and the metainfo name it")
set(LUMORA_PACKAGE_MAINTAINER "Lumora Desktop Team <desktop@lumora.cn>" CACHE STRING
    "The Debian package's maintainer: a name and an address")

find_program(GZIP gzip REQUIRED)
set(PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The desktop knows the client by its identifier: the entry's file name, the
# icon's name, the metainfo's id and the window's WM_CLASS and app_id.
configure_file(packaging/lumora.desktop.in ${PACKAGING_DIR}/${LUMORA_IDENTIFIER}.desktop @ONLY)
configure_file(packaging/lumora.metainfo.xml.in ${PACKAGING_DIR}/${LUMORA_IDENTIFIER}.metainfo.xml @ONLY)
configure_file(packaging/lumora.1.in ${PACKAGING_DIR}/lumora.1 @ONLY)
configure_file(packaging/changelog.in ${PACKAGING_DIR}/changelog @ONLY)

# Debian wants these compressed, and without a time stamp so that builds repeat.
set(PACKAGING_GZIPPED)
foreach(document lumora.1 changelog)
  add_custom_command(OUTPUT ${PACKAGING_DIR}/${document}.gz
    COMMAND ${GZIP} -9nc ${PACKAGING_DIR}/${document} > ${PACKAGING_DIR}/${document}.gz
    DEPENDS ${PACKAGING_DIR}/${document}
    COMMENT "Compressing ${document}")
  list(APPEND PACKAGING_GZIPPED ${PACKAGING_DIR}/${document}.gz)
endforeach()
add_custom_target(lumora_package_documents ALL DEPENDS ${PACKAGING_GZIPPED})

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS lumora_client LIBRARY DESTINATION ${LUMORA_PRIVATE_LIBDIR})
install(FILES ${PACKAGING_DIR}/${LUMORA_IDENTIFIER}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/${LUMORA_IDENTIFIER}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${LUMORA_ICON_SIZES})
  install(FILES ${LUMORA_ICON_DIR}/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LUMORA_IDENTIFIER}.png)
endforeach()
install(FILES ${PACKAGING_DIR}/lumora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${PACKAGING_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR ${LUMORA_PACKAGE_VENDOR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for the Lumora web application")
set(CPACK_PACKAGE_DESCRIPTION "A lightweight native client for the Lumora web application. It opens one
window that loads the service live from its address and behaves like a
desktop program: one instance at a time, the standard application menu,
and no browser controls around the page.")
if(LUMORA_TEST_CERT)
  # Whoever installs such a package must be able to tell.
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
.
This is a test build: it loads ${LUMORA_SITE_URL} and trusts a test
certificate for that host. It is not for release.")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LUMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMORA_SITE_URL}/)
# The libraries come from dpkg-shlibdeps; the opener runs xdg-open and
# gtk-launch as programs, which no library link reveals.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, libgtk-3-bin")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
