# Installation and the Debian package. The game, the word-file tool, the word files made from
# the committed lists, the manual pages and the licences go to the usual places under the prefix;
# the game finds the word file in its data directory (src/console/word_file_location.cpp).
include(GNUInstallDirs)

set(KW_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kalderwinkle)

install(TARGETS kalderwinkle kalderwinkle-words RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(DEFINED KW_WORD_FILES)
  install(FILES ${KW_WORD_FILES} DESTINATION ${KW_INSTALL_DATADIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/man/kalderwinkle.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/man/kalderwinkle-words.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE.words)
install(FILES ${PROJECT_SOURCE_DIR}/data/GPL-2.0 ${PROJECT_SOURCE_DIR}/data/GPL-3.0
              ${PROJECT_SOURCE_DIR}/data/PROVENANCE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME kalderwinkle)
set(CPACK_PACKAGE_VENDOR "The Kalderwinkle developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French word-finding game for the text console")
set(CPACK_PACKAGE_DESCRIPTION
    "Find the French word hidden among random letters from its English meaning. A game for a 40 by 25 colour text console, played in a terminal, with a list of over 2,000 common French words.")
set(CPACK_PACKAGE_CONTACT "The Kalderwinkle developers <kalderwinkle@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_LICENSE "MIT; word list GPL-2+")
# The library dependencies (ncursesw, SDL2, libstdc++) are read from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
