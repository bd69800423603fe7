# Installation like any Linux game: the programs in bin/, the supplied files and the libraries the
# game reads in share/kavra/, the desktop entry, icons, AppStream data, manual pages and the service
# unit of kavra-server. `make install` and `make deb` (CPack) both use these rules.
include(GNUInstallDirs)
# `make install` and `make deb` build what they install first; installing needs no test programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(kavra_data_dir "${CMAKE_INSTALL_DATADIR}/kavra")
set(kavra_app_id io.kavra.Kavra)
set(kavra_packaging "${CMAKE_SOURCE_DIR}/packaging")
set(kavra_packaging_build "${CMAKE_BINARY_DIR}/packaging")

set(KAVRA_GAME_BINDIR "games" CACHE STRING "Where kavra and kavra-tool are installed, under the prefix")
install(TARGETS kavra-tool RUNTIME DESTINATION "${KAVRA_GAME_BINDIR}")
install(TARGETS kavra-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(TARGET kavra)
  install(TARGETS kavra RUNTIME DESTINATION "${KAVRA_GAME_BINDIR}")
endif()

# Fresh club files, never the ones of the build's application folder, which change as people play.
install(FILES "${KAVRA_SUPPLIED_DIR}/Kavra.clb" "${KAVRA_SUPPLIED_DIR}/Kavra.net" DESTINATION "${kavra_data_dir}")
if(TARGET kavra_graphics_library)
  install(FILES "${KAVRA_DIST_DIR}/ZuZCGraph1.dll" DESTINATION "${kavra_data_dir}")
endif()
# The optional libraries in one folder that kavra-server can also offer for download.
get_property(kavra_library_dir GLOBAL PROPERTY KAVRA_LIBRARY_DIR)
if(kavra_library_dir)
  install(DIRECTORY "${kavra_library_dir}/" DESTINATION "${kavra_data_dir}/cards" FILES_MATCHING
          PATTERN "ZuZ*.dll" PATTERN "ZuZRadio.rad")
endif()
get_property(kavra_music_dir GLOBAL PROPERTY KAVRA_MUSIC_DIR)
if(kavra_music_dir)
  install(DIRECTORY "${kavra_music_dir}/" DESTINATION "${kavra_data_dir}/musik" FILES_MATCHING PATTERN "*.mp3"
          PATTERN "_playlist.html")
endif()

install(FILES "${kavra_packaging}/${kavra_app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${kavra_packaging}/${kavra_app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${kavra_packaging}/kavra.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${kavra_app_id}.svg")

# The icon in the usual sizes, drawn from the scalable one.
find_program(KAVRA_RSVG_CONVERT rsvg-convert)
set(kavra_icon_sizes 16 22 24 32 48 64 128 256)
if(KAVRA_RSVG_CONVERT)
  set(kavra_icons)
  foreach(size IN LISTS kavra_icon_sizes)
    set(png "${kavra_packaging_build}/icons/${size}/${kavra_app_id}.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${kavra_packaging_build}/icons/${size}"
      COMMAND "${KAVRA_RSVG_CONVERT}" -w ${size} -h ${size} "${kavra_packaging}/kavra.svg" -o "${png}"
      DEPENDS "${kavra_packaging}/kavra.svg"
      COMMENT "Drawing the ${size} px icon"
      VERBATIM)
    list(APPEND kavra_icons "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  add_custom_target(kavra_icons ALL DEPENDS ${kavra_icons})
else()
  message(STATUS "The PNG icons are not drawn: rsvg-convert (librsvg2-bin) is missing")
endif()

# Manual pages, compressed without a time stamp so the package is the same on every build.
find_program(KAVRA_GZIP gzip REQUIRED)
set(kavra_man_pages kavra.6 kavra-tool.6 kavra-server.8)
set(kavra_man_files)
foreach(page IN LISTS kavra_man_pages)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section "${page}")
  set(compressed "${kavra_packaging_build}/man/${page}.gz")
  add_custom_command(
    OUTPUT "${compressed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${kavra_packaging_build}/man"
    COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" "${KAVRA_GZIP}" "${kavra_packaging}/man/${page}" "${compressed}"
    DEPENDS "${kavra_packaging}/man/${page}"
    VERBATIM)
  list(APPEND kavra_man_files "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
set(kavra_changelog "${kavra_packaging_build}/changelog.Debian.gz")
add_custom_command(
  OUTPUT "${kavra_changelog}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${kavra_packaging_build}"
  COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" "${KAVRA_GZIP}" "${kavra_packaging}/changelog.Debian" "${kavra_changelog}"
  DEPENDS "${kavra_packaging}/changelog.Debian"
  VERBATIM)
add_custom_target(kavra_packaging_docs ALL DEPENDS ${kavra_man_files} "${kavra_changelog}")

# The copyright file names the free sources of the pictures, fonts, sounds and voices from the same
# list the about window shows (assets/credits.tsv), as a comment of its header paragraph.
set(kavra_credits "${CMAKE_SOURCE_DIR}/assets/credits.tsv")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kavra_credits}" "${kavra_packaging}/copyright")
file(STRINGS "${kavra_credits}" kavra_credit_lines ENCODING UTF-8)
set(kavra_credit_comment "Comment: The free sources of the game's pictures, fonts, sounds, music and voices:")
foreach(line IN LISTS kavra_credit_lines)
  if(line MATCHES "^#" OR line MATCHES "^kind\t" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 4)
    message(FATAL_ERROR "assets/credits.tsv: a line without four fields: ${line}")
  endif()
  list(GET fields 0 kind)
  list(GET fields 1 work)
  list(GET fields 2 source)
  list(GET fields 3 licence)
  string(APPEND kavra_credit_comment "\n ${kind}: ${work}: ${source} (${licence})")
endforeach()
file(READ "${kavra_packaging}/copyright" kavra_copyright)
string(FIND "${kavra_copyright}" "\n\n" header_end)
string(SUBSTRING "${kavra_copyright}" 0 ${header_end} kavra_copyright_header)
math(EXPR body_start "${header_end} + 1")
string(SUBSTRING "${kavra_copyright}" ${body_start} -1 kavra_copyright_body)
file(CONFIGURE OUTPUT "${kavra_packaging_build}/copyright"
     CONTENT "${kavra_copyright_header}\n${kavra_credit_comment}\n${kavra_copyright_body}" @ONLY)
install(FILES "${kavra_packaging_build}/copyright" "${kavra_changelog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kavra")
install(FILES "${CMAKE_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kavra")
install(FILES "${CMAKE_SOURCE_DIR}/docs/hosting.md" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kavra")

# The service unit always goes to /usr/lib/systemd/system, where systemd looks for packaged units.
set(KAVRA_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING "Where kavra-server.service is installed, under the prefix")
install(FILES "${kavra_packaging}/kavra-server.service" DESTINATION "${KAVRA_SYSTEMD_UNIT_DIR}")

# One Debian package; its dependencies come from the binaries through dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavra)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Kavra developers")
set(CPACK_PACKAGE_CONTACT "Kavra developers <team@kavra.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "community-card poker at a table of four")
set(CPACK_PACKAGE_DESCRIPTION
    "Kavra is a card game of community-card poker for one person at a table of four
seats. Every seat holds four hole cards and makes its hand from exactly two of
them and exactly three of the five community cards; betting is fixed-limit.
The other seats are played by the computer, by other copies of Kavra on the
local network, or by players of an online tournament.
.
The package also holds kavra-tool, the command-line companion, and
kavra-server, the game's web services and online table server.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kavra.io/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "kavra_${PROJECT_VERSION}-1_amd64")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GStreamer elements that play the sounds are loaded at run time, out of dpkg-shlibdeps' sight.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The service stops and is disabled when the package goes; purge also removes its data.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${kavra_packaging}/debian/postinst;${kavra_packaging}/debian/prerm;${kavra_packaging}/debian/postrm")
include(CPack)
