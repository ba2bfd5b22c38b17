"""A failure shows in the status, and never costs a file that was there before."""
import gzip
import os
import resource
import socket

from harness import CANNOT_WRITE, PROMPT, ProgramTest, noise, posix_only


class BadInputs(ProgramTest):
    def check_rejected(self, *names):
        self.write("good", b"x")
        for name in names:
            run = self.vorlix("--c", name, "good", status=1)
            self.assertIn(f"Error: Invalid filename: {name}\n", run.text)
            self.assertEqual(gzip.decompress(run.stdout), b"x")
            self.assertEqual(self.vorlix("--v0", name, status=1).text, "")

    def test_missing_empty_and_directory(self):
        self.write("d/empty", b"")
        self.check_rejected("missing", "d/empty", "d")
        self.assertEqual(self.names(), ["d", "good"])

    @posix_only("these kinds of file are POSIX's")
    def test_pipe_socket_and_device(self):
        os.mkfifo(self.dir / "pipe")
        with socket.socket(socket.AF_UNIX) as listener:
            listener.bind(str(self.dir / "socket"))
            self.check_rejected("pipe", "socket", "/dev/zero")

    def test_list_file(self):
        self.write("d/empty", b"")
        for name, fault in ("gone", "doesn't exist"), ("d", "doesn't exist"), ("d/empty", "seems empty"):
            self.assertEqual(self.vorlix("--cbsfile" + name, "f", status=1).text,
                             f"Error: CBS file {name} {fault}.\n")

    def test_too_large_for_zip(self):
        self.write("f", b"")
        os.truncate(self.dir / "f", 2**32 - 100)
        self.assertIn("Error: File f may exceed ZIP limits of 4G\n",
                      self.vorlix("--zip", "f", status=1).text)
        self.assertEqual(self.names(), ["f"])


class BadOutputs(ProgramTest):
    def setUp(self):
        super().setUp()
        self.data = self.write("f", noise(3000))

    def test_write_that_fails_keeps_the_old_output(self):
        self.write("f.gz", b"old")
        run = self.vorlix("f", answer=b"y\n", status=1, restore_signals=False,
                          preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (999, 999)))
        self.assertTrue(run.text.endswith(CANNOT_WRITE))
        self.assertEqual(self.read("f.gz"), b"old")

    def test_full_standard_output(self):
        with open("/dev/full", "wb") as full:
            self.assertIn(CANNOT_WRITE, self.vorlix("--c", "f", stdout=full, status=1).text)

    def test_closed_standard_error_sends_no_message_into_the_output(self):
        self.vorlix("f", preexec_fn=lambda: os.close(2))
        self.assertEqual(gzip.decompress(self.read("f.gz")), self.data)

    def test_dump_that_cannot_be_created(self):
        self.assertIn(CANNOT_WRITE, self.vorlix("--cbdgone/starts", "f", status=1).text)
        self.assertEqual(self.names(), ["f", "f.gz.vorlix"])

    def test_rename_that_fails(self):
        self.write("f.gz/kept", b"x")
        self.assertIn(PROMPT % "f.gz" + "Error: ", self.vorlix("f", answer=b"y\n", status=1).text)
        run = self.vorlix("--zlib", "--cbdf.gz", "f", answer=b"y\n", status=1)
        self.assertNotIn("successfully saved", run.text)
        self.assertIn("f.zlib", self.names())
        self.write("f.gz.zip/kept", b"x")
        run = self.vorlix("--zip", "--dir", "f.gz", answer=b"y\n", status=1)
        self.assertIn(PROMPT % "f.gz.zip" + "Error: ", run.text)

    def check_links_at_temporary_names(self, make_link):
        self.write("victim", b"untouched")
        for name in "f.gz.vorlix", "starts.vorlix":
            make_link(self.dir / "victim", self.dir / name)
        self.vorlix("--cbdstarts", "f")
        self.assertEqual(self.read("victim"), b"untouched")
        self.assertEqual(gzip.decompress(self.read("f.gz")), self.data)

    def test_hard_link_at_the_temporary_name(self):
        self.check_links_at_temporary_names(os.link)

    @posix_only("Wine shows a symbolic link as the file that it points to")
    def test_symbolic_link_at_the_temporary_name(self):
        self.check_links_at_temporary_names(os.symlink)

    @posix_only("needs a FIFO, a dangling link and POSIX access rights")
    def test_anything_at_the_final_name_is_asked_about(self):
        os.mkfifo(self.dir / "f.gz")
        os.symlink("nowhere", self.dir / "f.zlib")
        (self.dir / "f.zip").touch(mode=0)
        for option, name in ("--gzip", "f.gz"), ("--zlib", "f.zlib"), ("--zip", "f.zip"):
            self.assertIn(PROMPT % name, self.vorlix_unprivileged(option, "f").text)
