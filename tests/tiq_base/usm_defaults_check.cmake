# Runs the credentials generator (TIQUsmDefaults.cmake) on small settings
# files: the good ones must give the expected header, the bad ones must stop
# it, and no output of it may show a pass phrase.
#   cmake -DGENERATOR=... -DWORK=DIR -P usm_defaults_check.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(good_section "[usm]
UserName = Tvelmora
SecurityLevel = authPriv
AuthProtocol = HMAC-MD5
PrivProtocol = DES
AuthPassPhrase = SECRET-AUTH-PHRASE-1
PrivPassPhrase = SECRET-PRIV-PHRASE-2
")

# run(NAME CONTENT EXPECT) writes CONTENT as NAME.ini and runs the generator;
# EXPECT is "ok" or a text that its error message must contain.
function(run name content expect)
  set(ini "${WORK}/${name}.ini")
  set(header "${WORK}/${name}/TIQUsmDefaults.h")
  file(WRITE "${ini}" "${content}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DINI=${ini} -DOUT=${header} -P ${GENERATOR}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps a long message at blanks (how it wraps depends on the length
  # of the build folder's path): compare with every run of white space as one blank.
  string(REGEX REPLACE "[ \t\r\n]+" " " err_flat "${err}")
  set(ok TRUE)
  if(expect STREQUAL "ok")
    if(NOT rc EQUAL 0)
      message("FAIL ${name}: refused: ${err}")
      set(ok FALSE)
    endif()
  else()
    if(rc EQUAL 0)
      message("FAIL ${name}: accepted")
      set(ok FALSE)
    elseif(NOT err_flat MATCHES "${expect}")
      message("FAIL ${name}: message lacks \"${expect}\": ${err}")
      set(ok FALSE)
    endif()
  endif()
  if("${out}${err}" MATCHES "SECRET-|PHRASE-")
    message("FAIL ${name}: a pass phrase appears in the generator's output")
    set(ok FALSE)
  endif()
  if(NOT ok)
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

# expect_header(NAME LINE...) checks that the header of a good run holds each
# line.
function(expect_header name)
  file(READ "${WORK}/${name}/TIQUsmDefaults.h" text)
  foreach(line IN LISTS ARGN)
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
      message("FAIL ${name}: header lacks: ${line}")
      math(EXPR n "${failures} + 1")
      set(failures ${n} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

run(good "; comment\n# comment\n[other]\nUserName = ignored\n${good_section}" ok)
expect_header(good
  "kTIQDefaultUserName[] = \"Tvelmora\";"
  "kTIQDefaultSecurityLevel = 2;"
  "kTIQDefaultAuthProtocol = 1;"
  "kTIQDefaultPrivProtocol = 1;"
  "kTIQDefaultAuthPassPhrase[] = \"SECRET-AUTH-PHRASE-1\";"
  "kTIQDefaultPrivPassPhrase[] = \"SECRET-PRIV-PHRASE-2\";")

# Other choices, CRLF line ends, and the characters a C++ literal must escape
# (and CMake's list separator) inside the texts.
run(choices "[usm]\r\nUserName = a\"b\\\\c\r\nSecurityLevel=noAuthNoPriv\r\nAuthProtocol=HMAC-SHA\r\nPrivProtocol=AES\r\nAuthPassPhrase = x;y;SECRET\r\nPrivPassPhrase = SECRET-PRIV\r\n" ok)
expect_header(choices
  "kTIQDefaultUserName[] = \"a\\\"b\\\\\\\\c\";"
  "kTIQDefaultSecurityLevel = 0;"
  "kTIQDefaultAuthProtocol = 2;"
  "kTIQDefaultPrivProtocol = 2;"
  "kTIQDefaultAuthPassPhrase[] = \"x;y;SECRET\";")
run(levelAuthNoPriv "[usm]\nUserName=u\nSecurityLevel=authNoPriv\nAuthProtocol=HMAC-MD5\nPrivProtocol=DES\nAuthPassPhrase=SECRET-A\nPrivPassPhrase=SECRET-P\n" ok)
expect_header(levelAuthNoPriv "kTIQDefaultSecurityLevel = 1;")

string(REPLACE "PrivProtocol = DES\n" "" missing "${good_section}")
run(missingKey "${missing}" "PrivProtocol is missing")
run(repeatedKey "${good_section}UserName = other\n" "UserName is given twice")
run(unknownKey "${good_section}Password = x\n" "unknown key Password")
string(REPLACE "authPriv" "authpriv" badLevel "${good_section}")
run(unknownLevel "${badLevel}" "SecurityLevel must be one of")
string(REPLACE "HMAC-MD5" "MD5" badAuth "${good_section}")
run(unknownAuth "${badAuth}" "AuthProtocol must be one of")
string(REPLACE "= DES" "= 3DES" badPriv "${good_section}")
run(unknownPriv "${badPriv}" "PrivProtocol must be one of")
string(REPLACE "SECRET-AUTH-PHRASE-1" "SECRET-" shortPass "${good_section}")
run(shortPassPhrase "${shortPass}" "AuthPassPhrase must have 8 to 63 characters")
string(REPEAT "S" 64 longText)
string(REPLACE "SECRET-PRIV-PHRASE-2" "SECRET-${longText}" longPass "${good_section}")
run(longPassPhrase "${longPass}" "PrivPassPhrase must have 8 to 63 characters")
string(REPLACE "Tvelmora" "" emptyUser "${good_section}")
run(emptyUserName "${emptyUser}" "UserName must have 1 to 63 characters")
string(ASCII 7 bell)
string(REPLACE "SECRET-AUTH-PHRASE-1" "SECRET-AUTH${bell}PHRASE" controlChar "${good_section}")
run(controlCharacter "${controlChar}" "AuthPassPhrase must be printable ASCII")
run(notKeyValue "[usm]\nUserName Tvelmora\n" "not of the form key = value")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the credentials generator failed")
endif()
message(STATUS "credentials generator: all checks passed")
