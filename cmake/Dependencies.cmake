# SDL 1.2 family from the distribution; pkg-config names differ per library, so find them by header and library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)

function(tumbro_find_sdl_addon target header lib)
  find_path(${target}_INCLUDE ${header} PATH_SUFFIXES SDL REQUIRED)
  find_library(${target}_LIBRARY ${lib} REQUIRED)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE ${${target}_INCLUDE})
  target_link_libraries(${target} INTERFACE ${${target}_LIBRARY} PkgConfig::SDL)
endfunction()

tumbro_find_sdl_addon(SDL_image_lib SDL_image.h SDL_image)
tumbro_find_sdl_addon(SDL_mixer_lib SDL_mixer.h SDL_mixer)
tumbro_find_sdl_addon(SDL_ttf_lib SDL_ttf.h SDL_ttf)
tumbro_find_sdl_addon(SDL_gfx_lib SDL_gfxPrimitives.h SDL_gfx)

find_package(GTest REQUIRED)
