// The page's words for people (web/words.js, web/review.js) under node:
// scores as a person says them, counts with their plural, the accuracy
// formula at points a person can check.
//
//   node --test tests/web/words.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { ROOT } from "./serve.mjs";

const { scoreText, plural } = await import(path.join(ROOT, "web/words.js"));
const { moveAccuracy, accuracy } = await import(path.join(ROOT, "web/review.js"));

test("scores: pawns from White's view, mates in words that say whose", () => {
  const cases = [
    [{ cp: 125 }, "w", "+1.25"], [{ cp: 125 }, "b", "-1.25"], [{ cp: 0 }, "w", "0.00"], [{ cp: -40 }, "w", "-0.40"],
    // The engine's mate is for the side to move when positive.
    [{ mate: 3 }, "w", "White mates in 3"], [{ mate: 3 }, "b", "Black mates in 3"],
    [{ mate: -1 }, "w", "Black mates in 1"], [{ mate: -2 }, "b", "White mates in 2"],
    [{ mate: 0 }, "b", "checkmate"],
  ];
  for (const [score, turn, text] of cases) assert.equal(scoreText(score, turn), text, JSON.stringify([score, turn]));
});

test("counts: one blunder, two blunders, no inaccuracies", () => {
  assert.equal(plural(1, "blunder"), "1 blunder");
  assert.equal(plural(2, "blunder"), "2 blunders");
  assert.equal(plural(0, "inaccuracy", "inaccuracies"), "0 inaccuracies");
  assert.equal(plural(1, "inaccuracy", "inaccuracies"), "1 inaccuracy");
});

test("accuracy: 100 for a move that loses nothing, lower as the win percentage drops, a side's the mean", () => {
  assert.equal(Math.round(moveAccuracy(0)), 100);
  assert.equal(Math.round(moveAccuracy(-5)), 100, "a gain counts as no loss");
  assert.equal(Math.round(moveAccuracy(10)), 64);
  assert.equal(Math.round(moveAccuracy(30)), 25);
  assert.equal(moveAccuracy(100), 0);
  // Two moves each: White loses nothing, then 10 points; Black loses
  // nothing twice.
  const even = { score: { cp: 0 }, turn: "w" };
  const up = Math.log(0.6 / 0.4) / 0.004; // a score whose expected result is 0.60 for the side to move
  const evals = [even, { score: { cp: 0 }, turn: "b" }, { score: { cp: 0 }, turn: "w" },
                 { score: { cp: up }, turn: "b" }, { score: { cp: -up }, turn: "w" }];
  const moves = ["w", "b", "w", "b"].map((color) => ({ color }));
  const { w, b } = accuracy(evals, moves);
  assert.equal(Math.round(w), Math.round((100 + moveAccuracy(10)) / 2));
  assert.equal(Math.round(b), 100);
});
