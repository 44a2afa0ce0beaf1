# cmake --install: the two programs, the shipped contact base with the manual,
# the icon and a desktop entry. The programs read Dane/ and open opis.html from
# the working directory, so the desktop entry starts them in share/merovil.
include(GNUInstallDirs)

set(MEROVIL_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/merovil")

if(TARGET merovil)
  install(TARGETS merovil RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(TARGETS merovil-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(DIRECTORY "${PROJECT_SOURCE_DIR}/Dane/" DESTINATION "${MEROVIL_SHARE_DIR}/Dane"
        FILES_MATCHING PATTERN "*.frd")
install(FILES "${PROJECT_SOURCE_DIR}/opis.html" DESTINATION "${MEROVIL_SHARE_DIR}")

# The icon belongs to the window and its desktop entry.
if(TARGET merovil AND EXISTS "${PROJECT_SOURCE_DIR}/res/icons/app32.png")
  install(FILES "${PROJECT_SOURCE_DIR}/res/icons/app32.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps" RENAME merovil.png)
endif()

if(TARGET merovil)
  # Written at install time: "cmake --install --prefix" may move the tree
  # after configuring, and the entry must name where the files really are.
  set(MEROVIL_DESKTOP_FILE "${PROJECT_BINARY_DIR}/merovil.desktop")
  install(CODE "set(MEROVIL_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/res/merovil.desktop\")
set(MEROVIL_DESKTOP_OUT \"${MEROVIL_DESKTOP_FILE}\")
set(MEROVIL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(MEROVIL_SHARE_DIR \"${MEROVIL_SHARE_DIR}\")"
          CODE [=[
    foreach(dir MEROVIL_BINDIR MEROVIL_SHARE_DIR)
      if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
      endif()
    endforeach()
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
    string(REPLACE "\\" "\\\\" MEROVIL_DESKTOP_PATH "${MEROVIL_SHARE_DIR}")
    configure_file("${MEROVIL_DESKTOP_IN}" "${MEROVIL_DESKTOP_OUT}" @ONLY)
  ]=])
  install(FILES "${MEROVIL_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
endif()
