"""An engine driven over a pipe, line by line, for the project's scripts.

    engine = EnginePipe(["build/protocol/uci/karvosel-uci"])
    engine.send("uci")
    engine.wait_for("uciok", timeout=10)   # the lines read, the "uciok" line last
    engine.quit()

A thread reads the engine's output into a queue, so that a time-out holds
even while the engine prints nothing at all. Every script and test in Python
that talks to an engine over a pipe does so through this class.
"""

import queue
import subprocess
import threading
import time


class EnginePipe:
    """`exact` keeps each line as the engine wrote it (a carriage return stays;
    bytes are read as Latin-1, so that no byte can fail to decode)."""

    def __init__(self, command, stderr=None, exact=False):
        self.exact = exact
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=stderr)
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            if self.exact:
                self._lines.put(raw.decode("latin-1"))
            else:
                line = raw.decode("utf-8", errors="replace")
                self._lines.put(line[:-2] + "\n" if line.endswith("\r\n") else line)
        self._lines.put(None)

    def send(self, line):
        self.process.stdin.write((line + "\n").encode("latin-1" if self.exact else "utf-8"))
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

    def read_line(self, timeout=None):
        """The next line, without its line break."""
        return self.read_until(lambda line: True, timeout)[0].rstrip("\n")

    def rest_after_quit(self, timeout=None):
        """Sends quit, closes the engine's input and waits for its exit. Returns
        the exit status and whatever it printed after its last line read;
        raises TimeoutError (after killing it) if it does not exit in time."""
        self.send("quit")
        self.process.stdin.close()
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise TimeoutError("no exit after quit") from None
        rest = []
        while (line := self._lines.get()) is not None:
            rest.append(line)
        return status, "".join(rest)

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
