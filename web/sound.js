// The page's sounds, made with WebAudio (no sound files): a move, a capture,
// a check and the end of the game. The switch is kept in localStorage.
const KEY = "karvosel-sound";

export class Sound {
  constructor(storage) {
    this.storage = storage;
    this.on = storage.getItem(KEY) !== "off";
    this.context = null;
  }

  toggle() {
    this.on = !this.on;
    this.storage.setItem(KEY, this.on ? "on" : "off");
  }

  // A short tone: `frequency` Hz falling to `to`, for `length` s, `delay` s from now.
  tone(frequency, to, length, delay = 0, volume = 0.25, type = "triangle") {
    if (!this.on || typeof AudioContext !== "function") return;
    if (!this.context) this.context = new AudioContext();
    const context = this.context;
    if (context.state === "suspended") context.resume().catch(() => {});
    const start = context.currentTime + delay;
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = type;
    oscillator.frequency.setValueAtTime(frequency, start);
    oscillator.frequency.exponentialRampToValueAtTime(to, start + length);
    gain.gain.setValueAtTime(volume, start);
    gain.gain.exponentialRampToValueAtTime(0.001, start + length);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(start);
    oscillator.stop(start + length);
    this.played = (this.played || 0) + 1;
  }

  // `made` (chess.js's move) was just made in `game`.
  move(made, game) {
    if (game.inCheck()) {
      this.tone(880, 660, 0.12);
      this.tone(990, 740, 0.14, 0.1);
    } else if (made.captured) {
      this.tone(300, 120, 0.14, 0, 0.35, "square");
    } else {
      this.tone(520, 300, 0.07);
    }
  }

  end() {
    this.tone(523, 520, 0.3, 0, 0.2);
    this.tone(659, 655, 0.3, 0.12, 0.2);
    this.tone(784, 780, 0.45, 0.24, 0.2);
  }
}
