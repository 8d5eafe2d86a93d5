// The tree of a game's moves: each node a position reached by a move, its
// first child the line's continuation and the others its variations; with
// the comments and glyphs (NAGs) a PGN gives them. Reading and writing PGN
// movetext with its variations, comments and NAGs. No rules of chess here:
// the caller gives `rules(fen)`, a chess.js-like board (chess.js, or
// Chess960), so this module runs under node as in the page.

let lastId = 0;

// A node: `move` is chess.js's move object (null at the root), `fen` the
// position after it; `comment` follows the move, `before` is a comment
// written before it (at the start of a variation); `nags` are numbers.
export function makeNode(move, fen, parent = null) {
  return { id: ++lastId, move, fen, parent, children: [], nags: [], comment: "", before: "" };
}

// The nodes from the root's first move to `node` itself.
export function pathTo(node) {
  const path = [];
  for (let n = node; n && n.parent; n = n.parent) path.push(n);
  return path.reverse();
}

// The line through `node`: the moves to it, then its first children to the
// end (the root left out).
export function lineThrough(node) {
  const line = pathTo(node);
  for (let n = node.children[0]; n; n = n.children[0]) line.push(n);
  return line;
}

// The child of `node` by the move `from`+`to`+`promotion`, or null.
export function childByMove(node, m) {
  return node.children.find((c) => c.move.from === m.from && c.move.to === m.to &&
                                   (c.move.promotion || "") === (m.promotion || "")) || null;
}

// Takes `node` and all after it out of the tree.
export function remove(node) {
  const siblings = node.parent.children;
  siblings.splice(siblings.indexOf(node), 1);
}

// Promotes the variation `node` lies in by one level: the first of its
// ancestors (or itself) that is not its parent's first child swaps with the
// line it branched from. False if `node` is on the main line.
export function promote(node) {
  for (let n = node; n && n.parent; n = n.parent) {
    const siblings = n.parent.children;
    const i = siblings.indexOf(n);
    if (i > 0) {
      siblings.splice(i, 1);
      siblings.splice(i - 1, 0, n);
      return true;
    }
  }
  return false;
}

// True if `node` is on the main line (the root's first children).
export const onMainLine = (node) => pathTo(node).every((n) => n.parent.children[0] === n);

// Move-quality glyphs written after a move, as NAGs.
const SUFFIXES = { "!": 1, "?": 2, "!!": 3, "??": 4, "!?": 5, "?!": 6 };
const RESULTS = new Set(["1-0", "0-1", "1/2-1/2", "*"]);

// The movetext of a PGN (its tags left out) in tokens.
function tokens(text) {
  const body = text.replace(/^\s*\[[^\]\n]*\]\s*$/gm, " ").replace(/^%.*$/gm, " ");
  const found = [];
  const pattern = /\{([^}]*)\}|;([^\n]*)|(\()|(\))|\$(\d+)|(\d+\.+)|([^\s{}();$]+)/g;
  for (const m of body.matchAll(pattern)) {
    if (m[1] !== undefined || m[2] !== undefined) found.push({ comment: (m[1] ?? m[2]).replace(/\s+/g, " ").trim() });
    else if (m[3]) found.push({ open: true });
    else if (m[4]) found.push({ close: true });
    else if (m[5]) found.push({ nag: Number(m[5]) });
    else if (m[6]) continue; // a move number
    else found.push({ word: m[7].replace(/^\d+\.+/, "") });
  }
  return found.filter((t) => t.word !== "");
}

const join = (a, b) => (a && b ? a + " " + b : a || b);

// Reads PGN movetext into a tree from `root` (a node for the start, its fen
// set): variations, comments, NAGs (and !, ?, !? … as NAGs). The result
// token, if any, is returned. Throws on a move that cannot be played.
export function readMovetext(text, root, rules) {
  let current = root; // the node the next move follows
  let last = null; // the last move read at this level: a variation is an alternative to it
  let fresh = true; // nothing read yet at this level: a comment goes before the next move
  let before = "";
  const stack = [];
  let result = null;
  for (const token of tokens(text)) {
    if (token.comment !== undefined) {
      if (fresh && current === root && !stack.length) root.comment = join(root.comment, token.comment);
      else if (fresh) before = join(before, token.comment);
      else last.comment = join(last.comment, token.comment);
    } else if (token.nag !== undefined) {
      if (last) last.nags.push(token.nag);
    } else if (token.open) {
      if (!last) throw new Error("a variation before any move");
      stack.push({ current, last });
      current = last.parent;
      last = null;
      fresh = true;
    } else if (token.close) {
      if (!stack.length) throw new Error("a ) without its (");
      ({ current, last } = stack.pop());
      fresh = false;
    } else if (RESULTS.has(token.word)) {
      result = token.word;
    } else {
      const suffix = /[!?]+$/.exec(token.word);
      const san = suffix ? token.word.slice(0, suffix.index) : token.word;
      const position = rules(current.fen);
      let made;
      try {
        made = position.move(san);
      } catch {
        made = null;
      }
      if (!made) throw new Error("Invalid move in PGN: " + token.word);
      made.fen = position.fen();
      const node = makeNode(made, made.fen, current);
      node.before = before;
      before = "";
      if (suffix && SUFFIXES[suffix[0]]) node.nags.push(SUFFIXES[suffix[0]]);
      current.children.push(node);
      current = node;
      last = node;
      fresh = false;
    }
  }
  if (stack.length) throw new Error("a ( without its )");
  return result;
}

const moveNumberAt = (fen) => Number(fen.split(" ")[5]) || 1;

// The movetext of the tree under `root`, `result` at the end, in lines of
// at most 80 characters. `annotate(node)` gives a node's {nags, comment} as
// written (by default its own).
export function writeMovetext(root, result, annotate = (n) => ({ nags: n.nags, comment: n.comment })) {
  const words = [];
  if (root.comment) words.push(`{ ${root.comment} }`);
  const writeLine = (first) => {
    let numbered = true;
    for (let node = first; node; node = node.children[0]) {
      const number = moveNumberAt(node.parent.fen);
      if (node.before) {
        words.push(`{ ${node.before} }`);
        numbered = true;
      }
      if (node.move.color === "w") words.push(number + ".");
      else if (numbered) words.push(number + "...");
      words.push(node.move.san);
      const { nags, comment } = annotate(node);
      for (const nag of nags) words.push("$" + nag);
      numbered = false;
      if (comment) {
        words.push(`{ ${comment} }`);
        numbered = true;
      }
      // The alternatives to this move, after it.
      const siblings = node.parent.children;
      if (siblings[0] === node)
        for (const variation of siblings.slice(1)) {
          words.push("(");
          writeLine(variation);
          words.push(")");
          numbered = true;
        }
    }
  };
  if (root.children[0]) writeLine(root.children[0]);
  words.push(result);
  const lines = [];
  let line = "";
  for (const word of words) {
    // No space inside the brackets of a variation.
    const glued = line.endsWith("(") || word === ")";
    if (line && line.length + (glued ? 0 : 1) + word.length > 80) {
      lines.push(line);
      line = word;
    } else line = line ? line + (glued ? "" : " ") + word : word;
  }
  if (line) lines.push(line);
  return lines.join("\n");
}
