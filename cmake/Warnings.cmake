# Project-wide warning set; LUR_WERROR (on by default, and always in CI) turns
# every warning into an error.
add_library(lur_warnings INTERFACE)
target_compile_options(lur_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<BOOL:${LUR_WERROR}>:-Werror>)

# Sanitizer configuration: LUR_SANITIZE=ON instruments everything with
# AddressSanitizer and UndefinedBehaviorSanitizer.
option(LUR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(LUR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# LUR_TSAN=ON instruments everything with ThreadSanitizer, for the threaded
# tests (label tsan).  A race report fails its test through ThreadSanitizer's
# exit code (tools/test.sh also stops the program at the first report).
option(LUR_TSAN "Build with ThreadSanitizer" OFF)
if(LUR_TSAN)
  if(LUR_SANITIZE)
    message(FATAL_ERROR "LUR_TSAN and LUR_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
