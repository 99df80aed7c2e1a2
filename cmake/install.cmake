# Installation. The programs go to games/ and the word files made from the committed lists to
# share/games/kalderwinkle (both set in the top CMakeLists.txt); the manual pages and the notes
# on the lists go to the usual places under the prefix. The game finds its word file in its
# data directory (src/console/posix/word_file_location.cpp). The Debian package is built from
# debian/ (make package), which installs through this file too.
option(KW_INSTALL_LICENCE_FILES
       "Install the licence texts with the documentation (a Debian package has them in its copyright file)"
       ON)

install(TARGETS kalderwinkle kalderwinkle-words RUNTIME DESTINATION ${KW_INSTALL_GAMESDIR})
if(DEFINED KW_WORD_FILES)
  install(FILES ${KW_WORD_FILES} DESTINATION ${KW_INSTALL_GAMEDATADIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/man/kalderwinkle.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/man/kalderwinkle-words.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/PROVENANCE DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(KW_INSTALL_LICENCE_FILES)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME LICENSE.words)
  install(FILES ${PROJECT_SOURCE_DIR}/data/GPL-2.0 ${PROJECT_SOURCE_DIR}/data/GPL-3.0
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
