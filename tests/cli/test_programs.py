"""The eleven programs and the library, as files."""
import os
import re
import subprocess
import unittest
import zlib

from harness import BIN_DIR, LAUNCHER, TIMEOUT, WINDOWS, ProgramTest, mixture, program_path

MIB = [1, 2, 4, 8, 16, 20, 32, 64, 100, 128]
PROGRAMS = [f"vorlixr-{mib}m" for mib in MIB] + ["vorlixr-max"]
EXPORTS = {"VorlixDeflate", "VorlixDeflatePart", "CRCu", "adler32u"}


def exports_and_needs(path):
    def dump(option):
        return subprocess.check_output([os.environ["OBJDUMP"], option, path], text=True)

    if WINDOWS:
        exports = re.findall(r"^\t\[ *\d+\] (\w+)$", dump("-p"), re.M)
        return set(exports), set(re.findall(r"DLL Name: (\S+)", dump("-p")))
    exports = re.findall(r" \.text\t.* (\S+)$", dump("-T"), re.M)
    return set(exports), set(re.findall(r"NEEDED +(\S+)", dump("-p")))


class Programs(ProgramTest):
    def parts_made_by(self, program, data):
        self.write("f", data)
        command = [*LAUNCHER, program_path(program), "--c", "--zlib", "--i1", "--mb1", "--v1", "f"]
        run = subprocess.run(command, cwd=self.dir, capture_output=True, check=True, timeout=TIMEOUT)
        self.assertEqual(zlib.decompress(run.stdout), data)
        return run.stderr.count(b"Progress: 100.0%")

    def test_each_program_compresses(self):
        for program in PROGRAMS:
            self.assertEqual(self.parts_made_by(program, mixture()), 1)

    def test_input_is_cut_at_the_master_block_size(self):
        for mib in MIB[:4]:
            self.assertEqual(self.parts_made_by(f"vorlixr-{mib}m", bytes(mib << 20)), 1)
            self.assertEqual(self.parts_made_by(f"vorlixr-{mib}m", bytes((mib << 20) + 1)), 2)

    @unittest.skipIf(os.environ.get("SANITIZE"), "a sanitizer adds symbols and libraries")
    def test_exports_are_the_four_functions_and_nothing_else_is_loaded(self):
        paths = [program_path(program) for program in PROGRAMS]
        for path in paths if WINDOWS else [*paths, BIN_DIR.parent / "lib/libvorlix.so"]:
            exports, needs = exports_and_needs(path)
            self.assertEqual(exports, EXPORTS)
            for library in needs:
                self.assertRegex(library, r"^(KERNEL32|msvcrt|lib(c|m|stdc\+\+|gcc_s)|ld-linux.*)\.")
