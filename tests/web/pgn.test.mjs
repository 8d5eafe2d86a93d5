// The page's move tree and its PGN (web/tree.js) under node, with chess.js
// from web/node_modules for the rules: PGNs with nested variations, NAGs
// and comments read, written and read back to the same tree.
//
//   node --test tests/web/pgn.test.mjs      (after `npm ci` in web/)
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ROOT } from "./serve.mjs";

const { Chess } = await import(path.join(ROOT, "web/node_modules/chess.js/dist/esm/chess.js"));
const tree = await import(path.join(ROOT, "web/tree.js"));

const START = new Chess().fen();
const rules = (fen) => new Chess(fen);

function read(text, fen = START) {
  const root = tree.makeNode(null, fen);
  const result = tree.readMovetext(text, root, rules);
  return { root, result };
}

// The tree as plain data: each move's SAN, NAGs, comments and variations.
function shape(node) {
  return {
    san: node.move?.san ?? null, nags: node.nags, comment: node.comment, before: node.before,
    children: node.children.map(shape),
  };
}

const CASES = [
  { name: "nested variations, NAGs as $n and as !?, comments after moves and before a variation's first",
    pgn: "1. e4 e5 (1... c5 2. Nf3 (2. Nc3 {closed} Nc6 (2... d6 3. f4!?)) 2... d6) 2. Nf3 $1 Nc6 " +
         "{ [%eval 0.35] a comment } 3. Bb5 ({ or } 3. Bc4 Bc5 $14 (3... Nf6 4. Ng5 d5 5. exd5 Na5?! " +
         "(5... Nxd5?? 6. Nxf7)) 4. c3) 3... a6 *",
  },
  { name: "a comment before the game, a variation on the first move, a result",
    pgn: "{ The start } 1. d4 (1. c4 e5) (1. Nf3 d5 2. g3) 1... Nf6 2. c4 e6 3. Nc3 Bb4 1-0" },
  { name: "Black first from a FEN, with ; comments and a variation on Black's move",
    fen: "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 3",
    pgn: "3... Nf6 ; the two knights\n4. Ng5 (4. d4 exd4) 4... d5 $2 0-1" },
];

test("PGNs with nested variations, NAGs and comments read back to the same tree", () => {
  for (const { name, pgn, fen } of CASES) {
    const first = read(pgn, fen);
    const written = tree.writeMovetext(first.root, first.result);
    const second = read(written, fen);
    assert.deepEqual(shape(second.root), shape(first.root), name + "\n" + written);
    assert.equal(second.result, first.result, name);
    // Written again: the same text, lines of at most 80 characters.
    assert.equal(tree.writeMovetext(second.root, second.result), written, name);
    assert.ok(written.split("\n").every((line) => line.length <= 80), name);
  }
});

test("what a PGN says is where the tree has it", () => {
  const { root, result } = read(CASES[0].pgn);
  assert.equal(result, "*");
  const main = tree.lineThrough(root.children[0]).map((n) => n.move.san);
  assert.deepEqual(main, ["e4", "e5", "Nf3", "Nc6", "Bb5", "a6"]);
  const e5 = root.children[0].children[0];
  // 1... c5 is e5's alternative, with its own nested alternatives.
  const c5 = root.children[0].children[1];
  assert.equal(c5.move.san, "c5");
  assert.deepEqual(c5.children.map((n) => n.move.san), ["Nf3", "Nc3"]);
  const nc3 = c5.children[1];
  assert.equal(nc3.comment, "closed");
  assert.deepEqual(nc3.children.map((n) => n.move.san), ["Nc6", "d6"]);
  assert.deepEqual(nc3.children[1].children[0].nags, [5], "!? is $5");
  const nf3 = e5.children[0];
  assert.deepEqual(nf3.nags, [1]);
  assert.equal(nf3.children[0].comment, "[%eval 0.35] a comment");
  const bc4 = nf3.children[0].children[1];
  assert.equal(bc4.before, "or");
  assert.deepEqual(bc4.children.map((n) => n.move.san), ["Bc5", "Nf6"]);
  assert.deepEqual(bc4.children[0].nags, [14]);
  const na5 = tree.lineThrough(bc4.children[1]).find((n) => n.move.san === "Na5");
  assert.deepEqual(na5.nags, [6]);
  assert.deepEqual(na5.parent.children.map((n) => n.move.san), ["Na5", "Nxd5"]);
  assert.deepEqual(na5.parent.children[1].nags, [4]);
  // The move numbers after a variation and a comment are written again
  // (compared on one line: the text is broken at 80 characters).
  const written = tree.writeMovetext(root, result).replace(/\s+/g, " ").replace(/ \)/g, ")");
  assert.match(written, /^1\. e4 e5 \(1\.\.\. c5 2\. Nf3 \(2\. Nc3 \{ closed \} 2\.\.\. Nc6 \(2\.\.\. d6 3\. f4 \$5\)\)/);
  assert.match(written, /2\.\.\. d6\) 2\. Nf3 \$1 Nc6 \{ \[%eval 0\.35\] a comment \} 3\. Bb5 \(\{ or \} 3\. Bc4/);
  assert.match(written, /3\.\.\. a6 \*$/);
  // The FEN's move number counts from there.
  const late = read(CASES[2].pgn, CASES[2].fen);
  assert.match(tree.writeMovetext(late.root, late.result), /^3\.\.\. Nf6 \{ the two knights \} 4\. Ng5 \(4\. d4 exd4\) 4\.\.\. d5 \$2 0-1$/);
});

test("promoting and removing variations", () => {
  const { root } = read("1. e4 e5 (1... c5 2. Nf3 (2. Nc3) 2... d6) 2. Nf3 *");
  const nc3 = root.children[0].children[1].children[1];
  assert.equal(tree.onMainLine(nc3), false);
  // Nc3 first becomes c5's main line, then c5 the game's.
  assert.equal(tree.promote(nc3), true);
  assert.deepEqual(root.children[0].children[1].children.map((n) => n.move.san), ["Nc3", "Nf3"]);
  assert.equal(tree.promote(nc3), true);
  assert.deepEqual(tree.lineThrough(root.children[0]).map((n) => n.move.san), ["e4", "c5", "Nc3"]);
  assert.equal(tree.onMainLine(nc3), true);
  assert.equal(tree.promote(nc3), false);
  tree.remove(root.children[0].children[0]);
  assert.equal(tree.writeMovetext(root, "*"), "1. e4 e5 2. Nf3 *");
  assert.equal(tree.childByMove(root.children[0], { from: "e7", to: "e5" }).move.san, "e5");
});

test("a PGN that cannot be read says why", () => {
  for (const [pgn, why] of [["1. e4 e4", /Invalid move in PGN: e4/], ["1. e4 (1. d4", /without its \)/],
                            ["1. e4) e5", /without its \(/], ["(1. e4)", /before any move/]])
    assert.throws(() => read(pgn), why, pgn);
});
