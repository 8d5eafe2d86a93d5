"""An engine driven over a pipe, line by line, for the project's scripts.

    engine = EnginePipe(["build/protocol/uci/karvosel-uci"])
    engine.send("uci")
    engine.wait_for("uciok", timeout=10)   # the lines read, the "uciok" line last
    engine.quit()

A thread reads the engine's output into a queue, so that a time-out holds
even while the engine prints nothing at all.
"""

import queue
import subprocess
import threading
import time


class EnginePipe:
    def __init__(self, command, stderr=None):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=stderr, text=True, bufsize=1)
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line)
        self._lines.put(None)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, done, timeout=None):
        """The lines read up to the first for which done(line) holds, that one last.

        Raises RuntimeError if the engine ends first, and TimeoutError (with
        the lines read so far in its `lines`) when, with a timeout in seconds,
        none has come in that time.
        """
        deadline = None if timeout is None else time.monotonic() + timeout
        lines = []
        while True:
            wait = None if deadline is None else max(0.0, deadline - time.monotonic())
            try:
                line = self._lines.get(timeout=wait)
            except queue.Empty:
                fault = TimeoutError(f"no answer within {timeout} s")
                fault.lines = lines
                raise fault from None
            if line is None:
                raise RuntimeError("the engine ended while its answer was awaited")
            lines.append(line)
            if done(line):
                return lines

    def wait_for(self, prefix, timeout=None):
        """The lines read up to the first that starts with prefix, that one last."""
        return self.read_until(lambda line: line.startswith(prefix), timeout)

    def quit(self, timeout=None):
        """Sends quit and waits for the exit; past `timeout` seconds, kills the engine."""
        try:
            self.send("quit")
            self.process.wait(timeout=timeout)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
