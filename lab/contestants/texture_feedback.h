#pragma once

#include <memory>

#include "lab/contestant.h"

// The program's modes 0 and 1: the picture fed back through the blur
// texture, each at every texture size, blend factor and blur rate, scored
// also against its own ideal, weights falling by the blend factor at each
// update (mode 1's model drawn on top of the fading trail).
std::unique_ptr<Contestant> makeTextureFeedback(const char* id);
std::unique_ptr<Contestant> makeTextureWithModel(const char* id);
