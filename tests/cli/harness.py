"""Runs the real programs, each test in a directory of its own.

CTest sets the environment: BIN_DIR; LAUNCHER, for Windows programs; NATIVE_PROGRAM, a Linux
program to compare those with; LONE_SURROGATE, built from lone_surrogate.c; OBJDUMP; SANITIZE, for
programs built with a sanitizer; and a UTF-8 locale, by which Wine and the extractors read names.
"""
import os
import pathlib
import random
import shutil
import subprocess
import tempfile
import unittest
import zipfile

BIN_DIR = pathlib.Path(os.environ["BIN_DIR"])
LAUNCHER = os.environ.get("LAUNCHER", "").split()
WINDOWS = bool(LAUNCHER)
TIMEOUT = 300  # Only so that a hang fails.
CANNOT_WRITE = "Error: Can't write to output file, terminating.\n"
PROMPT = "File %s already exists, overwrite? (y/N) "


def posix_only(reason):
    return unittest.skipIf(WINDOWS, reason)


def windows_only(reason):
    return unittest.skipUnless(WINDOWS, reason)


def program_path(name="vorlixr-128m"):
    return BIN_DIR / (name + ".exe" if WINDOWS else name)


def noise(size, seed=1):
    return random.Random(seed).randbytes(size)


def prose(size, seed=1):
    rng = random.Random(seed)
    words = ["".join(rng.choices("etaoinshrdlu\n\r\x1a", k=rng.randint(1, 8))) for _ in range(400)]
    return " ".join(rng.choices(words, k=size // 2 + 1)).encode()[:size]


def mixture():
    return prose(6000) + noise(2000) + bytes(3000) + prose(4000, seed=2)


def as_text(messages, errors="strict"):
    return (messages.replace(b"\r\n", b"\n") if WINDOWS else messages).decode(errors=errors)


class ProgramTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = pathlib.Path(scratch.name)

    def write(self, name, data):
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return data

    def read(self, name):
        return (self.dir / name).read_bytes()

    def names(self):
        return sorted(path.name for path in self.dir.iterdir())

    def vorlix(self, *arguments, status=0, answer=b"", program=None, errors="strict", **settings):
        """Checks the status, and returns the finished process with its messages as `text`."""
        settings = {"cwd": self.dir, "stdout": subprocess.PIPE, **settings}
        command = [program] if program else [*LAUNCHER, program_path()]
        run = subprocess.run([*command, *arguments], input=answer, stderr=subprocess.PIPE,
                             timeout=TIMEOUT, **settings)
        run.text = as_text(run.stderr, errors)
        self.assertEqual(run.returncode, status, run.text)
        return run

    def vorlix_unprivileged(self, *arguments, **settings):
        """For tests of access rights, which mean nothing to root."""
        if os.geteuid() == 0:
            self.dir.chmod(0o777)
            settings.update(user=65534, program=shutil.copy(program_path(), self.dir))
        return self.vorlix(*arguments, **settings)

    def start(self, *arguments, **settings):
        process = subprocess.Popen([*LAUNCHER, program_path(), *arguments], cwd=self.dir, bufsize=0,
                                   stdin=subprocess.PIPE, stderr=subprocess.PIPE, **settings)
        self.addCleanup(process.__exit__, None, None, None)
        self.addCleanup(process.kill)
        return process

    def read_until(self, process, text):
        seen = b""
        while not as_text(seen).endswith(text):
            more = process.stderr.read(1)
            self.assertTrue(more, f"ended without {text!r}: {seen!r}")
            seen += more

    def accepted_by(self, *command):
        subprocess.run(command, cwd=self.dir, check=True, stdout=subprocess.DEVNULL)

    def contents(self, name):
        """The files in an archive, which must be sound and hold no name twice."""
        self.accepted_by("unzip", "-t", name)
        with zipfile.ZipFile(self.dir / name) as archive:
            self.assertEqual(len(archive.namelist()), len(set(archive.namelist())))
            return {entry: archive.read(entry) for entry in archive.namelist()}
