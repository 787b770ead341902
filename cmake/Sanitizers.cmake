# TUMBRO_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer.
option(TUMBRO_SANITIZE "Build with ASan and UBSan" OFF)
if(TUMBRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# TUMBRO_FUZZ=ON (with clang) instruments everything for libFuzzer and adds the fuzz targets.
option(TUMBRO_FUZZ "Build the libFuzzer targets" OFF)
if(TUMBRO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
