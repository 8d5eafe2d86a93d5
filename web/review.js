// The review's judgement of a move: by how much it lowered the expected
// result of the side that played it. The expected result (0 a loss, 1/2 a
// draw, 1 a win) comes from the engine's score by a logistic curve; once the
// engine reports win/draw/loss figures, expectedResult is the one function
// to change.

// The curve: E(cp) = 1 / (1 + e^(-K cp)), cp the score in centipawns for the
// side it is given for. A mate counts as a sure win or loss.
export const K = 0.004;

// The drops in expected result from which a move is marked (docs/web.md).
export const MARKS = {
  inaccuracy: { drop: 0.06, glyph: "?!", nag: "$6", name: "Inaccuracy" },
  mistake: { drop: 0.12, glyph: "?", nag: "$2", name: "Mistake" },
  blunder: { drop: 0.2, glyph: "??", nag: "$4", name: "Blunder" },
};

// White's expected result from `score` ({cp} or {mate}), given for the side
// `turn` ("w" or "b") to move.
export function expectedResult(score, turn) {
  let own;
  if (score.mate !== undefined) own = score.mate > 0 ? 1 : 0;
  else own = 1 / (1 + Math.exp(-K * score.cp));
  return turn === "w" ? own : 1 - own;
}

// The marks of the game's moves: {ply: {ply, kind, drop, best}} for each move
// (ply 1 the first) whose drop reaches a threshold; `evals[ply]` is the
// position after `ply` moves ({score, turn, best}), `moves[ply - 1]` the move
// that led there. `best` is the engine's move where the move played differs.
export function classify(evals, moves) {
  const marks = {};
  for (let ply = 1; ply < evals.length; ++ply) {
    const before = evals[ply - 1];
    const after = evals[ply];
    if (!before || !after) continue;
    const mover = moves[ply - 1].color;
    const forMover = (e) => (mover === "w" ? e : 1 - e);
    const drop = forMover(expectedResult(before.score, before.turn)) - forMover(expectedResult(after.score, after.turn));
    let kind = null;
    for (const name of ["blunder", "mistake", "inaccuracy"])
      if (drop >= MARKS[name].drop) {
        kind = name;
        break;
      }
    const played = moves[ply - 1];
    const playedText = played.from + played.to + (played.promotion || "");
    if (kind && before.best !== playedText) marks[ply] = { ply, kind, drop, best: before.best };
    else if (kind) marks[ply] = { ply, kind, drop, best: null };
  }
  return marks;
}

// The accuracy of a move from the drop in its side's win percentage (100
// times the expected result) from the position before it to the position
// after: 103.1668 e^(-0.04354 drop) - 3.1669, held to 0..100; 100 for a
// move that loses nothing (docs/web.md).
export function moveAccuracy(drop) {
  const value = 103.1668 * Math.exp(-0.04354 * Math.max(0, drop)) - 3.1669;
  return Math.max(0, Math.min(100, value));
}

// Each side's accuracy over the game: the mean of its moves' accuracies,
// {w, b} (null for a side without a move judged). `evals` and `moves` as
// classify takes them.
export function accuracy(evals, moves) {
  const sums = { w: [0, 0], b: [0, 0] };
  for (let ply = 1; ply < evals.length; ++ply) {
    const before = evals[ply - 1];
    const after = evals[ply];
    if (!before || !after) continue;
    const mover = moves[ply - 1].color;
    const forMover = (e) => 100 * (mover === "w" ? e : 1 - e);
    const drop = forMover(expectedResult(before.score, before.turn)) - forMover(expectedResult(after.score, after.turn));
    sums[mover][0] += moveAccuracy(drop);
    sums[mover][1] += 1;
  }
  const mean = ([sum, n]) => (n ? sum / n : null);
  return { w: mean(sums.w), b: mean(sums.b) };
}
