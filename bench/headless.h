// Start-up for the benchmark programs: the game's own start-up steps, without the menu loop.
// The video and audio drivers are the dummy ones unless the environment names others
// (run.sh runs the frame loop under Xvfb that way).
#pragma once

#include <cstdio>
#include <string>

// Fills in the dummy drivers where the environment names none.
void useDummyDriversUnlessSet();
// initSystems, initMenu and loadAssets in the built game tree, with the settings a first run has
// (window, sound and music on) and the hero that starting a game makes. False when SDL cannot start.
bool startGame();
// Sends the game's console log to /dev/null and returns a stream on the original standard
// output, for the program's own report.
FILE* silenceGameLog();
// A fresh temporary folder for generated level files; removed by the caller at exit if wanted.
std::string makeScratchDir();
