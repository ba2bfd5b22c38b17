"""A name reaches its own file and no other, and comes out of an archive as it went in."""
import gzip
import os
import shutil
import sys

from harness import LAUNCHER, WINDOWS, ProgramTest, program_path, windows_only

# In a Western code page the second looks like the first, and the third like "../secret.txt".
NAMES = ["a.txt", "ā.txt", "．．／secret.txt", "日本語.txt", "𝄞.txt", "café.html", "żółw/ü.txt"]
SEVEN_ZIP = shutil.which("7zz") or "7z"


class Names(ProgramTest):
    def write_tree(self, names):
        """Each file holds its own name."""
        return {name: self.write("d/" + name, name.encode()) for name in names}

    def test_every_extractor_restores_the_tree(self):
        files = self.write_tree(NAMES)
        self.write("secret.txt", b"outside the tree")
        self.vorlix("--zip", "--dir", "d")
        out = self.dir / "out"
        for command in (["unzip", "d.zip", "-d", out], [SEVEN_ZIP, "x", "d.zip", f"-o{out}"],
                        [sys.executable, "-m", "zipfile", "-e", "d.zip", out]):
            self.accepted_by(*command)
            found = {str(path.relative_to(out)): path for path in out.rglob("*") if path.is_file()}
            self.assertEqual({name: path.read_bytes() for name, path in found.items()}, files)
            self.assertTrue(all(path.stat().st_mode & 0o400 for path in found.values()))
            shutil.rmtree(out)

    def test_inputs_outputs_and_list_files(self):
        files = self.write_tree(NAMES)
        self.vorlix(*NAMES, cwd=self.dir / "d")
        for name, data in files.items():
            self.assertEqual(gzip.decompress(self.read(f"d/{name}.gz")), data)

        self.write("ā𝄞.in", b"0,3")
        self.write("ā𝄞.out", b"old")
        self.write("ā𝄞.out.vorlix", b"left behind")
        run = self.vorlix("--c", "--nosplitlast", "--cbsfileā𝄞.in", "--cbdā𝄞.out", "d/a.txt",
                          answer=b"y\n")
        self.assertIn("File ā𝄞.out already exists", run.text)
        self.assertEqual(self.read("ā𝄞.out"), b"0,3")

    def test_file_that_cannot_have_its_own_name_is_left_out(self):
        kept, refused = ["notes", "s/a", "s/b:c"], ["a:notes", "\\notes", "x\\..\\notes"]
        # Windows would open "notes" or "s/a" for these.
        (refused if WINDOWS else kept).extend(["notes.", "notes ", "s\\a"])
        files = self.write_tree(kept + refused)
        text = self.vorlix("--zip", "--dir", "d", status=1).text
        for name in refused:
            self.assertIn(f"Error: couldn't add {name} to archive -- next.\n", text)
        self.assertEqual(self.contents("d.zip"), {name: files[name] for name in kept})

    @windows_only("Wine lists both of these names as the second")
    def test_name_that_is_listed_twice_gets_one_entry(self):
        name = "a\N{REPLACEMENT CHARACTER}"
        self.write(os.fsdecode(b"d/a\xff"), b"another file")
        files = self.write_tree([name])
        text = self.vorlix("--zip", "--dir", "d", status=1).text
        self.assertIn(f"Error: couldn't add {name} to archive -- next.\n", text)
        self.assertEqual(self.contents("d.zip"), files)

    @windows_only("elsewhere a backslash is part of a name")
    def test_entry_has_forward_slashes(self):
        files = self.write_tree(["s/a"])
        self.vorlix("--zip", "d\\s\\a")
        self.assertEqual(self.contents("d/s/a.zip"), {"d/s/a": files["s/a"]})

    @windows_only("elsewhere names are not converted")
    def test_name_without_a_utf8_form_is_rejected(self):
        self.write("a\N{REPLACEMENT CHARACTER}", b"another file")
        run = self.vorlix(os.environ["LONE_SURROGATE"], program_path(), "--c", "a#",
                          program=LAUNCHER[0], status=1, errors="replace")
        self.assertIn("Error: Invalid filename: a", run.text)
        self.assertEqual(run.stdout, b"")
