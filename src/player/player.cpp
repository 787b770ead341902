#include "player/player.h"

#include <cstdio>

#include "shell/assets.h"

namespace {

const char* const FORM_FOLDERS[3] = {"small", "big", "fire"};
const char* const RIGHT_PICTURES[4] = {"player1r.png", "player2r.png", "player3r.png", "downr.png"};
const char* const LEFT_PICTURES[4] = {"player1l.png", "player2l.png", "player3l.png", "downl.png"};

}  // namespace

cPlayer::cPlayer(int left, int right, int up, int down, int fire, int jump, int fallLimit)
    : maxFallSpeed(fallLimit), keyLeft(left), keyRight(right), keyUp(up), keyDown(down), keyFire(fire), keyJump(jump) {
  char path[80];
  for (int form = 0; form < 3; ++form) {
    for (int frame = 0; frame < 4; ++frame) {
      std::snprintf(path, sizeof path, "data/gfx/characters/%s/%s", FORM_FOLDERS[form], RIGHT_PICTURES[frame]);
      picRight[form * 4 + frame] = loadImage(path);
    }
    for (int frame = 0; frame < 4; ++frame) {
      std::snprintf(path, sizeof path, "data/gfx/characters/%s/%s", FORM_FOLDERS[form], LEFT_PICTURES[frame]);
      picLeft[form * 4 + frame] = loadImage(path);
    }
  }
}

// Movement, forms and death arrive with the hero's own work; these keep the program linking.
void cPlayer::update() {}
void cPlayer::draw() {}
void cPlayer::followCamera() {}
void cPlayer::stepAnimation() {}
void cPlayer::setPower(int newPower) { power = newPower; }
void cPlayer::die() { dead = true; }
void hitHero() {}
