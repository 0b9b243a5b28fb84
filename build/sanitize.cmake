# The project's one sanitizer switch, read by the whole build and by a
# stand-alone build of qkqcl/: -DQK_SANITIZE=address (or address,undefined)
# builds every library, module, tool and test with those sanitizers.
# Undefined behaviour found by the sanitizer fails the run instead of
# printing a note.
set(QK_SANITIZE "" CACHE STRING "sanitizers to build with (address, undefined, address,undefined)")
if(QK_SANITIZE)
  add_compile_options(-fsanitize=${QK_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QK_SANITIZE})
  if(QK_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
