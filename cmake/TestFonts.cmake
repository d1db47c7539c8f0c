# The font configuration of the test suite: every test process sees the faces of the packages in
# packages.txt and no others, whatever else the machine has installed (a desktop brings dozens of
# faces with Ghostscript, TeX and office programs; they would change font lists, screenshots and
# the fallback for missing characters).
#
# At configure time this writes <build>/tests/fonts/:
#   fonts.conf  a fontconfig configuration that reads the folders of those packages' font files
#               (below /usr/share/fonts) and accepts only those files, its cache in cache/, with
#               the rules a plain Debian system has enabled (fontconfig-config's defaults with its
#               default hinting, and the rules the font packages enable themselves), never the
#               machine's local or per-user rules
#   fonts.txt   the accepted font files, one a line
# The faces keep the paths they have on every Debian system: fontconfig's lists, and so the choice
# between two packages' faces of one family (Liberation 1 and 2), follow the paths, which must not
# depend on where the build lies.
# The test main and every CTest entry set FONTCONFIG_FILE to fonts.conf; the program itself never
# does, so that it keeps showing the user's own fonts.
#
# Sets TAFELWERK_TEST_FONTS_CONF (the file) and TAFELWERK_TEST_FONTS_MISSING (the font packages
# of packages.txt that are not installed; empty when all are).

set(TAFELWERK_TEST_FONTS_DIR ${CMAKE_BINARY_DIR}/tests/fonts)
set(TAFELWERK_TEST_FONTS_CONF ${TAFELWERK_TEST_FONTS_DIR}/fonts.conf)
set(TAFELWERK_TEST_FONTS_MISSING)

# The packages of packages.txt (one a line, '#' starts a comment).
file(STRINGS ${CMAKE_SOURCE_DIR}/packages.txt package_lines)
set(test_font_packages)
foreach(line ${package_lines})
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "")
    list(APPEND test_font_packages ${line})
  endif()
endforeach()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packages.txt)

# Their font files and fontconfig rules, and fontconfig's own rules, as dpkg lists them: a line
# "<package> <status>" per package, then its files indented by one space.
find_program(TAFELWERK_DPKG_QUERY dpkg-query)
set(dpkg_lines)
if(TAFELWERK_DPKG_QUERY)
  execute_process(
    COMMAND ${TAFELWERK_DPKG_QUERY} -W "-f=\${Package} \${db:Status-Abbrev}\\n\${db-fsys:Files}"
            fontconfig-config ${test_font_packages}
    COMMAND grep -E "^[^ ]|\\.(ttf|otf|ttc|otc|pfb|pfa)$|^ /etc/fonts/conf\\.d/|/conf\\.avail/[^/]*\\.conf$"
    OUTPUT_VARIABLE dpkg_output ERROR_QUIET)
  string(REPLACE "\n" ";" dpkg_lines "${dpkg_output}")
else()
  message(WARNING "dpkg-query is missing: the tests' font configuration lists no fonts")
endif()

set(installed)
set(font_files)
set(rules)        # "<name>|<file>"
set(package)
set(package_confs)
set(package_enabled)
# Closes the package read so far: each rule it enables (a link in /etc/fonts/conf.d) taken from
# its own conf.avail file.
macro(test_fonts_close_package)
  if(package)
    if(package STREQUAL "fontconfig-config")
      # Debian's default answers for hinting and bitmap fonts, which its set-up links.
      list(APPEND package_enabled 10-hinting-slight.conf 70-no-bitmaps.conf)
    endif()
    foreach(name ${package_enabled})
      if(name MATCHES "^5[01]-(user|local)\\.conf$")
        continue() # the machine's and the user's own rules
      endif()
      foreach(conf ${package_confs})
        get_filename_component(conf_name ${conf} NAME)
        if(conf_name STREQUAL name)
          list(APPEND rules "${name}|${conf}")
          break()
        endif()
      endforeach()
    endforeach()
  endif()
  set(package)
  set(package_confs)
  set(package_enabled)
endmacro()
foreach(line ${dpkg_lines})
  if(line MATCHES "^([^ ]+) (..)")
    set(next_package ${CMAKE_MATCH_1})
    set(next_status ${CMAKE_MATCH_2})
    test_fonts_close_package()
    if(next_status STREQUAL "ii")
      set(package ${next_package})
      list(APPEND installed ${package})
    endif()
  elseif(package AND line MATCHES "^ (/etc/fonts/conf\\.d/([^/]+))$")
    list(APPEND package_enabled ${CMAKE_MATCH_2})
  elseif(package AND line MATCHES "^ (/.*/conf\\.avail/[^/]+\\.conf)$")
    list(APPEND package_confs ${CMAKE_MATCH_1})
  elseif(package AND line MATCHES "^ (/usr/share/fonts/.+)$")
    list(APPEND font_files ${CMAKE_MATCH_1})
  endif()
endforeach()
test_fonts_close_package()

foreach(candidate ${test_font_packages})
  if(candidate MATCHES "^fonts-" AND NOT candidate IN_LIST installed)
    list(APPEND TAFELWERK_TEST_FONTS_MISSING ${candidate})
  endif()
endforeach()

# The folders of the files, and the files accepted in them.
list(SORT font_files)
list(REMOVE_DUPLICATES font_files)
set(font_dirs)
set(accepted "")
set(font_list "")
foreach(file ${font_files})
  get_filename_component(folder ${file} DIRECTORY)
  list(APPEND font_dirs ${folder})
  string(APPEND accepted "      <glob>${file}</glob>\n")
  string(APPEND font_list "${file}\n")
endforeach()
list(REMOVE_DUPLICATES font_dirs)
set(dirs "")
foreach(folder ${font_dirs})
  string(APPEND dirs "  <dir>${folder}</dir>\n")
endforeach()
file(MAKE_DIRECTORY ${TAFELWERK_TEST_FONTS_DIR}/cache)
file(CONFIGURE OUTPUT ${TAFELWERK_TEST_FONTS_DIR}/fonts.txt CONTENT "${font_list}" @ONLY)

# fontconfig reads the rules in the order of their names, as it reads /etc/fonts/conf.d.
list(SORT rules)
set(includes "")
foreach(entry ${rules})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 1 file)
  string(APPEND includes "  <include ignore_missing=\"yes\">${file}</include>\n")
endforeach()
set(conf_text "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- The test suite's fonts: the packages of packages.txt only (made by cmake/TestFonts.cmake). -->
<fontconfig>
${dirs}  <cachedir>${TAFELWERK_TEST_FONTS_DIR}/cache</cachedir>
  <!-- of the folders' files only those of the packages -->
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont>
${accepted}    </acceptfont>
  </selectfont>
  <!-- the other spellings of the generic families -->
  <match target=\"pattern\">
    <test qual=\"any\" name=\"family\"><string>mono</string></test>
    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>monospace</string></edit>
  </match>
  <match target=\"pattern\">
    <test qual=\"any\" name=\"family\"><string>sans serif</string></test>
    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>sans-serif</string></edit>
  </match>
  <match target=\"pattern\">
    <test qual=\"any\" name=\"family\"><string>sans</string></test>
    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>sans-serif</string></edit>
  </match>
  <match target=\"pattern\">
    <test qual=\"any\" name=\"family\"><string>system ui</string></test>
    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>system-ui</string></edit>
  </match>
${includes}</fontconfig>
")
file(CONFIGURE OUTPUT ${TAFELWERK_TEST_FONTS_CONF} CONTENT "${conf_text}" @ONLY)

# The cache made once here rather than by the first test processes at the same time.
find_program(TAFELWERK_FC_CACHE fc-cache)
if(TAFELWERK_FC_CACHE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${TAFELWERK_TEST_FONTS_CONF} ${TAFELWERK_FC_CACHE}
                  RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
endif()
