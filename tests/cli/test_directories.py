"""Directory trees as ZIP archives."""
import os

from harness import ProgramTest, noise, posix_only, prose


class Directories(ProgramTest):
    def test_tree_is_restored(self):
        files = {"a": prose(3000), "s/b c": noise(500), "s/t/u/d": b"d", "z": prose(100)}
        for name, data in files.items():
            self.write("x/d/" + name, data)
        (self.dir / "x/d/hollow").mkdir()
        text = self.vorlix("--zip", "--dir", "x/d").text
        self.assertEqual(self.contents("x/d.zip"), files)
        self.assertRegex(text, r"\n-{44}\n\[4 / 4\] Adding file: ")
        self.assertIn("Input size: 3601 (3K)" + " " * 25 +
                      f"\nOutput size: {len(self.read('x/d.zip'))} ", text)

    def test_own_output_is_left_out(self):
        for name in "a", ".zip", ".zip.vorlix", "s/.zip":
            self.write("d/" + name, b"x")
        self.vorlix("--zip", "--dir", "d/", answer=b"y\n")
        self.assertEqual(set(self.contents("d/.zip")), {"a", "s/.zip"})

    def test_file_that_cannot_be_added_fails_the_run_but_not_the_archive(self):
        self.write("d/empty", b"")
        complaint = "Error: couldn't add empty to archive -- next.\n"
        self.assertEqual(self.vorlix("--v0", "--zip", "--dir", "d", status=1).text, complaint)
        self.assertEqual(self.names(), ["d"])
        self.write("d/full", b"x")
        self.assertIn(complaint, self.vorlix("--zip", "--dir", "d", status=1).text)
        self.assertEqual(self.contents("d.zip"), {"full": b"x"})

    def test_refusals(self):
        (self.dir / "d/hollow").mkdir(parents=True)
        cases = [
            ("--zip d", 0, "Directory d seems empty.\n"),
            ("--zip gone", 1, "Error: gone is not a directory or doesn't exist.\n"),
            ("d", 1, "Error: --dir will only work with ZIP container (--zip).\n"),
            ("--c d", 1, "Error: Can't output to stdout when compressing multiple files "
                         "(--dir and --c).\n"),
            ("--zip --cbs0 d", 1, "Error: --cbs and --cbd work only in single file compression "
                                  "(no --dir).\n"),
        ]
        for arguments, status, text in cases:
            self.assertEqual(self.vorlix("--v0", "--dir", *arguments.split(), status=status).text, text)
        self.assertEqual(self.names(), ["d"])

    def test_links_are_followed_but_never_back(self):
        self.write("d/s/a", b"a")
        self.write("outside/b", b"b")
        os.symlink("..", self.dir / "d/s/up")
        os.symlink("../outside", self.dir / "d/out")
        os.symlink("../d", self.dir / "outside/back")
        os.symlink("..", self.dir / "d/above")
        self.vorlix("--zip", "--dir", "d")
        self.assertEqual(self.contents("d.zip"), {"s/a": b"a", "out/b": b"b"})

    @posix_only("needs a FIFO and POSIX access rights")
    def test_what_cannot_be_read_is_reported(self):
        for name, make in ("pipe", os.mkfifo), ("locked", lambda path: path.mkdir(mode=0)):
            self.write(f"with-{name}/a", b"a")
            make(self.dir / f"with-{name}" / name)
            text = self.vorlix_unprivileged("--zip", "--dir", f"with-{name}", status=1).text
            self.assertIn(f"Error: couldn't add {name} to archive -- next.\n", text)
            self.assertEqual(self.contents(f"with-{name}.zip"), {"a": b"a"})
