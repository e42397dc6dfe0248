# Installation of what the desktop program's rules (window/CMakeLists.txt) leave
# out, and the Debian package of both programs: `cpack -G DEB` in a build
# tree, or scripts/build-package.sh.
include(GNUInstallDirs)

# The version is written in one place, the project() line: these files get
# it from there.
set(configured_dir ${CMAKE_BINARY_DIR}/packaging)
foreach(file vrb-import.1 import_images.1 org.imagesimport.import_images.metainfo.xml changelog)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${file}.in ${configured_dir}/${file} @ONLY)
endforeach()

install(TARGETS vrb-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian ships manual pages compressed; -n keeps the archive free of the
# build's time stamp, so rebuilding gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(manual_pages vrb-import.1)
if(BUILD_GUI)
  list(APPEND manual_pages import_images.1)
endif()
set(compressed_pages)
foreach(page ${manual_pages})
  set(compressed ${configured_dir}/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${configured_dir}/${page} > ${compressed}
    DEPENDS ${configured_dir}/${page}
    VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(BUILD_GUI)
  install(FILES ${configured_dir}/org.imagesimport.import_images.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/vrb-import.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vrb-import)

# The licence and the changelog where Debian keeps them; a native package's
# changelog is changelog.gz.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/images-import)
set(compressed_changelog ${configured_dir}/changelog.gz)
add_custom_command(OUTPUT ${compressed_changelog}
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${configured_dir}/changelog > ${compressed_changelog}
  DEPENDS ${configured_dir}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${compressed_changelog})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${compressed_changelog} DESTINATION ${package_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME images-import)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Images import developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "store the linked pictures of Vornique Reelbook catalogs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A movie catalog of Vornique Reelbook (.vrb, formats 3.1 to 4.1) either\n"
  "links each movie's picture by the path of an image file or stores the\n"
  "image itself. This package loads every linked picture into its movie and\n"
  "writes the catalog in format 4.1: in a window (import_images) or from the\n"
  "command line (vrb-import), which can also check a catalog first.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Images import developers <developers@imagesimport.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# vrb-import's completion needs it; the programs do not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://imagesimport.org/)
include(CPack)
