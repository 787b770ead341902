// Pictures, the sound bank on its fixed mixer channels, music, and the start-up loading step.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

enum SoundId {
  SND_GROW = 0,
  SND_JUMP = 1,
  SND_CRACK = 2,
  SND_COIN = 3,
  SND_KICK = 4,
  SND_STOMP = 5,
  SND_FIREBALL = 6,
  SND_STAGE_CLEAR = 7,
  SND_ONE_UP = 8,
  SND_DIE = 9,
  SND_GAMEOVER = 10,
  SND_PAUSE = 11,
  SND_PIPE = 12,
  SND_FLAG = 13,
  SND_GRAXOR_FALL = 14,
  SND_SHRINK = 15,
  SND_OUTPUT = 16,
  SND_TOCK = 17,
  SND_STOMP_TURTLE = 18,
  SND_CANNON = 19,
};

// Path of each SoundId's WAV file, in SoundId order.
extern const char* const SOUND_FILES[];

constexpr const char* ERROR_PICTURE = "data/gfx/error";
constexpr const char* STAR_MUSIC = "data/sfx/star.mid";
constexpr const char* FONT_FILE = "data/style.TTF";
// A picture larger than this on either side is refused before it is decoded.
constexpr int MAX_PICTURE_SIDE = 4096;
constexpr int MUSIC_PATH_LIMIT = 49;

// The message boxes' font at size 20, normal style; none (with a console line) when the file is
// missing or broken or the font engine did not start.
TTF_Font* openFont();
// Loads a picture in the screen's format with the magenta colour key, logging its path.
// A file that cannot be loaded gives the error picture (or none if that is missing too).
SDL_Surface* loadImage(const char* path);
// Plays a sound once on a fixed channel; nothing when sound is off or the sound failed to load.
void playSound(SoundId id, int channel);
// Replaces the level music with data/sfx/music/<name>, looping; only in sound mode 2.
void playMusic(const char* name);
// The start-up loading step: loadAssets, then the main menu.
void loadAll();
// Everything loadAll does before the menu: the level, the effect objects, the font, loadSounds.
void loadAssets();
// The sound bank, the block pictures, the help picture, the enemy pictures, the star music.
void loadSounds();
// Frees the block pictures and the screen surface (shutdown).
void freePictures();
