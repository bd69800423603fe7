# The picture upload tests run against pyftpdlib, the Debian package for the system's own python3
# (a python3 found earlier on PATH may not see it). Tests of several folders use it.
function(kavra_ftp_test_server target)
  if(EXISTS /usr/bin/python3)
    set(python /usr/bin/python3)
  else()
    find_program(KAVRA_PYTHON3 python3 REQUIRED)
    set(python ${KAVRA_PYTHON3})
  endif()
  target_compile_definitions(${target} PRIVATE KAVRA_FTP_PYTHON="${python}"
    KAVRA_FTP_SERVER_SCRIPT="${CMAKE_SOURCE_DIR}/tests/net/ftp_server.py")
endfunction()
