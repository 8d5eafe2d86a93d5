// The game's clocks: a base time and an increment a move for each side. The
// clock of the side to move runs from the first move of the game; a side
// that reaches zero has lost on time (onFlag).
export const TIME_CONTROLS = [
  { label: "Untimed", base: 0, increment: 0 },
  { label: "3 + 2", base: 180000, increment: 2000 },
  { label: "5 + 0", base: 300000, increment: 0 },
  { label: "10 + 5", base: 600000, increment: 5000 },
  { label: "15 + 10", base: 900000, increment: 10000 },
];

export class Clock {
  constructor({ onTick = () => {}, onFlag = () => {} } = {}) {
    this.onTick = onTick;
    this.onFlag = onFlag;
    this.timer = null;
    this.reset(TIME_CONTROLS[0]);
  }

  reset(control) {
    this.stop();
    this.control = control;
    this.time = { w: control.base, b: control.base };
    this.side = null; // whose clock runs
    this.since = 0; // when it started, by performance.now()
    this.flagged = null;
  }

  timed() {
    return this.control.base > 0;
  }

  // Whose clock runs: "w", "b" or null.
  running() {
    return this.side;
  }

  // The time `side` has left now, in ms.
  left(side) {
    const spent = this.side === side ? performance.now() - this.since : 0;
    return Math.max(0, this.time[side] - spent);
  }

  // `color` has moved (the game now has `count` moves): its clock stops with
  // the increment added, the other side's starts.
  moved(color, count) {
    if (!this.timed() || this.flagged) return;
    if (this.side === color) {
      this.time[color] = this.left(color) + this.control.increment;
    } else if (count > 1) {
      this.time[color] += this.control.increment;
    }
    this.side = color === "w" ? "b" : "w";
    this.since = performance.now();
    if (!this.timer) this.timer = setInterval(() => this.tick(), 100);
  }

  tick() {
    if (!this.side) return;
    if (this.left(this.side) <= 0) {
      const side = this.side;
      this.time[side] = 0;
      this.flagged = side;
      this.stop();
      this.onTick();
      this.onFlag(side);
      return;
    }
    this.onTick();
  }

  stop() {
    if (this.side) this.time[this.side] = this.left(this.side);
    this.side = null;
    clearInterval(this.timer);
    this.timer = null;
  }

  // The clocks as the engine's `go` takes them, or null untimed.
  forEngine() {
    if (!this.timed()) return null;
    return { wtime: this.left("w"), btime: this.left("b"), winc: this.control.increment, binc: this.control.increment };
  }

  static format(ms) {
    const tenths = Math.ceil(ms / 100);
    const seconds = Math.floor(tenths / 10);
    const minutes = Math.floor(seconds / 60);
    const rest = String(seconds % 60).padStart(2, "0");
    return seconds < 20 && ms > 0 ? `${minutes}:${rest}.${tenths % 10}` : `${minutes}:${rest}`;
  }
}
