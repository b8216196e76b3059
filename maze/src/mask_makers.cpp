/*
 * Keeps one shared MaskMakers, which each registration overwrites whole.
 */
#include "maze/mask_makers.h"

namespace maze {

namespace {

// Built on first call, so static initialisers can register too.
MaskMakers& Registered() {
    static MaskMakers makers;
    return makers;
}

}  // namespace

const MaskMakers& RegisteredMaskMakers() { return Registered(); }

void RegisterMaskMakers(const MaskMakers& makers) { Registered() = makers; }

}  // namespace maze
