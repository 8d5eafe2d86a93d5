// The draw by lack of mating material.
#pragma once

// True when no pawns are left and neither side has the pieces to force mate:
// a bare king, a single minor piece, or two knights. The search scores such a
// position as a draw.
bool no_mating_material();

// True when no sequence of legal moves, however either side plays, can end in
// mate: no pawns, rooks or queens, and either at most one minor piece besides
// the kings or only bishops, all on squares of one colour. Narrower than
// no_mating_material: two knights, a knight against a minor piece and bishops
// on both colours can still be mated into, so such a draw is not claimed.
bool dead_by_material();
