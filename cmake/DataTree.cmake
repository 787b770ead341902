# Lays out build/game: the executable (placed there by src/), the font, an empty screenshots/ folder.
# The generated pictures, sounds, music and levels are added by the tools that make them.
set(TUMBRO_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_custom_command(
  OUTPUT ${TUMBRO_GAME_DIR}/data/style.TTF
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TUMBRO_GAME_DIR}/data ${TUMBRO_GAME_DIR}/screenshots
  COMMAND ${CMAKE_COMMAND} -E copy ${TUMBRO_FONT} ${TUMBRO_GAME_DIR}/data/style.TTF
  DEPENDS ${TUMBRO_FONT}
  COMMENT "Copying the font into the game tree")
add_custom_target(game_font ALL DEPENDS ${TUMBRO_GAME_DIR}/data/style.TTF)
