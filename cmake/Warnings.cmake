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
