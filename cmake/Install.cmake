# cmake --install: the two programs, the shipped contact base with the manual
# in share/merovil, manual pages, bash completion and, with the window, its
# icons, desktop entry, AppStream description and the dialogs' font. The programs find
# share/merovil/Dane beside their own bin/ when nothing nearer holds a contact
# base, so the installed tree works from any folder.
include(GNUInstallDirs)

set(MEROVIL_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/merovil")
# The application's id: the desktop entry's and the metainfo's file names.
set(MEROVIL_APP_ID "org.example.merovil")

if(TARGET merovil)
  install(TARGETS merovil RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(TARGETS merovil-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(DIRECTORY "${PROJECT_SOURCE_DIR}/Dane/" DESTINATION "${MEROVIL_SHARE_DIR}/Dane"
        FILES_MATCHING PATTERN "*.frd")
install(FILES "${PROJECT_SOURCE_DIR}/opis.html" DESTINATION "${MEROVIL_SHARE_DIR}")

# Manual pages.
install(FILES "${PROJECT_SOURCE_DIR}/docs/man/merovil-cli.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
if(TARGET merovil)
  install(FILES "${PROJECT_SOURCE_DIR}/docs/man/merovil.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# Bash completion goes where bash-completion looks for it: its completionsdir,
# taken relative to bash-completion's own prefix so that it follows ours
# (bash-completion also looks under every $XDG_DATA_DIRS entry).
if(NOT DEFINED MEROVIL_BASH_COMPLETION_DIR)
  set(completions_dir "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_get_variable(bash_completion_dir bash-completion completionsdir)
    pkg_get_variable(bash_completion_prefix bash-completion prefix)
    if(bash_completion_dir)
      string(LENGTH "${bash_completion_prefix}/" prefix_length)
      string(SUBSTRING "${bash_completion_dir}" 0 ${prefix_length} dir_head)
      if(bash_completion_prefix AND dir_head STREQUAL "${bash_completion_prefix}/")
        string(SUBSTRING "${bash_completion_dir}" ${prefix_length} -1 completions_dir)
      else()
        set(completions_dir "${bash_completion_dir}")
      endif()
    endif()
  endif()
  set(MEROVIL_BASH_COMPLETION_DIR "${completions_dir}"
      CACHE STRING "Where bash completion scripts go (relative: under the install prefix)")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/res/completion/merovil-cli" DESTINATION "${MEROVIL_BASH_COMPLETION_DIR}")

if(TARGET merovil)
  # The application icon in the hicolor theme: PNGs drawn by
  # res/icons/make_icons.py and the same drawing as SVG.
  foreach(size 16 32 48 64 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/res/icons/hicolor/${size}x${size}/merovil.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  install(FILES "${PROJECT_SOURCE_DIR}/res/icons/merovil.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

  install(FILES "${PROJECT_SOURCE_DIR}/res/${MEROVIL_APP_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

  # The dialogs are laid out for Tahoma. Where the build machine has Wine's
  # copy, it goes beside the program with its licence (LGPL-2.1+), so that a
  # desktop with neither Tahoma nor Wine shows them in it too: the program
  # looks in ../share/merovil/fonts from its own folder. A distribution
  # package turns this off and depends on fonts-wine instead, whose copy the
  # program finds in Wine's own folder.
  set(MEROVIL_TAHOMA_FONT "/usr/share/wine/fonts/tahoma.ttf"
      CACHE FILEPATH "Tahoma installed beside the program, when the file exists")
  set(MEROVIL_TAHOMA_LICENSE "/usr/share/doc/fonts-wine/copyright"
      CACHE FILEPATH "The licence installed with that Tahoma")
  if(MEROVIL_BUNDLE_TAHOMA AND EXISTS "${MEROVIL_TAHOMA_FONT}" AND EXISTS "${MEROVIL_TAHOMA_LICENSE}")
    install(FILES "${MEROVIL_TAHOMA_FONT}" DESTINATION "${MEROVIL_SHARE_DIR}/fonts")
    install(FILES "${MEROVIL_TAHOMA_LICENSE}" DESTINATION "${MEROVIL_SHARE_DIR}/fonts" RENAME "tahoma-copyright")
  endif()

  # Written at install time: "cmake --install --prefix" may move the tree
  # after configuring, and Exec= must name where the program really is.
  set(MEROVIL_DESKTOP_FILE "${PROJECT_BINARY_DIR}/${MEROVIL_APP_ID}.desktop")
  install(CODE "set(MEROVIL_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/res/${MEROVIL_APP_ID}.desktop\")
set(MEROVIL_DESKTOP_OUT \"${MEROVIL_DESKTOP_FILE}\")
set(MEROVIL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")"
          CODE [=[
    if(NOT IS_ABSOLUTE "${MEROVIL_BINDIR}")
      set(MEROVIL_BINDIR "${CMAKE_INSTALL_PREFIX}/${MEROVIL_BINDIR}")
    endif()
    # Exec= is a command line: %% for a percent sign, and a path with blanks
    # or shell characters goes in double quotes with those characters escaped
    # twice (once for the quoting, once for the string value).
    set(MEROVIL_DESKTOP_EXEC "${MEROVIL_BINDIR}/merovil")
    string(REPLACE "%" "%%" MEROVIL_DESKTOP_EXEC "${MEROVIL_DESKTOP_EXEC}")
    if(MEROVIL_DESKTOP_EXEC MATCHES "[ \t\"`$\\]")
      string(REPLACE "\\" "\\\\\\\\" MEROVIL_DESKTOP_EXEC "${MEROVIL_DESKTOP_EXEC}")
      string(REGEX REPLACE "([\"`$])" "\\\\\\\\\\1" MEROVIL_DESKTOP_EXEC "${MEROVIL_DESKTOP_EXEC}")
      set(MEROVIL_DESKTOP_EXEC "\"${MEROVIL_DESKTOP_EXEC}\"")
    endif()
    configure_file("${MEROVIL_DESKTOP_IN}" "${MEROVIL_DESKTOP_OUT}" @ONLY)
  ]=])
  install(FILES "${MEROVIL_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
endif()
