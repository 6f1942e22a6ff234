# Run as a script (cmake -P) before a standalone parse that places the test framework's precompiled
# header first: writes to OUTPUT the lines of SOURCE before its own include of the framework, which
# that parse cannot check (the framework's names are there already), for a parse of their own.
#
#   SOURCE  the source
#   OUTPUT  the file to write; its lines keep the source's name and numbers in a compiler's message
file(READ ${SOURCE} _text)
string(REGEX MATCH "(^|\n)[ \t]*#[ \t]*include[ \t]*<g(test/gtest|mock/gmock)\\.h>" _framework "${_text}")
if(_framework)
  string(FIND "${_text}" "${_framework}" _at)
  string(SUBSTRING "${_text}" 0 ${_at} _text)
endif()
file(WRITE ${OUTPUT} "#line 1 \"${SOURCE}\"\n${_text}\n")
