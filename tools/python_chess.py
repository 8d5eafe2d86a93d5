"""python-chess for the project's scripts: from a folder given, else from its
tarball in tests/third_party/, unpacked into a temporary folder removed at
exit."""

import atexit
import os
import shutil
import sys
import tarfile
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARBALLS = os.path.join(ROOT, "tests", "third_party")


def load_python_chess(folder=None):
    """Makes `import chess` work; the library's folder, or None when there is none."""
    if folder is None:
        tarballs = sorted(f for f in os.listdir(TARBALLS)
                          if f.startswith("python-chess-") and f.endswith(".tar.gz")) \
            if os.path.isdir(TARBALLS) else []
        if not tarballs:
            return None
        unpacked = tempfile.mkdtemp(prefix="karvosel-python-chess.")
        atexit.register(shutil.rmtree, unpacked, ignore_errors=True)
        with tarfile.open(os.path.join(TARBALLS, tarballs[-1])) as archive:
            archive.extractall(unpacked,
                               **({"filter": "data"} if hasattr(tarfile, "data_filter") else {}))
        folder = os.path.join(unpacked, "python-chess")
    sys.path.insert(0, folder)
    import chess  # noqa: F401
    return folder
