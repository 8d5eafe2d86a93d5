"""An engine driven over a pipe, line by line, for the project's scripts.

    engine = EnginePipe(["build/protocol/uci/karvosel-uci"])
    engine.send("uci")
    engine.wait_for("uciok")          # the lines read, the "uciok" line last
    engine.quit()
"""

import subprocess
import time


class EnginePipe:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, done, timeout=None):
        """The lines read up to the first for which done(line) holds, that one last.

        Raises RuntimeError if the engine ends first, or, with a timeout in
        seconds, when a line arrives after it has passed.
        """
        deadline = None if timeout is None else time.monotonic() + timeout
        lines = []
        while deadline is None or time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the engine ended while its answer was awaited")
            lines.append(line)
            if done(line):
                return lines
        raise RuntimeError(f"no answer within {timeout} s")

    def wait_for(self, prefix, timeout=None):
        """The lines read up to the first that starts with prefix, that one last."""
        return self.read_until(lambda line: line.startswith(prefix), timeout)

    def quit(self):
        self.send("quit")
        self.process.wait()
