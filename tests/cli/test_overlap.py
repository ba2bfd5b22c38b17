"""Two runs that want the same output. Status 0 means that it is this run's own, and complete."""
import os

from harness import CANNOT_WRITE, PROMPT, TIMEOUT, WINDOWS, ProgramTest, as_text, prose


class Overlap(ProgramTest):
    def finish(self, process, answer):
        text = as_text(process.communicate(answer, timeout=TIMEOUT)[1])
        return process.returncode, text

    def test_one_of_two_archives_is_published_whole(self):
        files = {str(i): self.write(f"d/{i}", prose(500, seed=i)) for i in range(40)}
        self.write("d.zip", b"old")
        # The messages that nobody reads fill the pipe, and hold the first run in mid-archive.
        first = self.start("--zip", "--dir", "--t0", "--v5", "--i100", "d")
        self.read_until(first, "[2 / 40] Adding file: ")
        # On Windows the first run's file cannot be replaced, and it is the second that gives up.
        second = self.vorlix("--zip", "--dir", "--b100", "d", answer=b"y\n", status=int(WINDOWS))
        status, text = self.finish(first, b"y\n")
        self.assertEqual(status, 1 - second.returncode)
        self.assertTrue((second.text if WINDOWS else text).endswith(CANNOT_WRITE))
        self.assertEqual(self.contents("d.zip"), files)
        self.assertEqual(self.names(), ["d", "d.zip"])

    def test_name_that_changes_hands_during_the_prompt(self):
        self.write("f", b"x")
        cases = [("--gzip", "f.gz", b"y\n"), ("--gzip", "f.gz", b"n\n"),
                 ("--cbdstarts", "starts", b"y\n")]
        for option, name, answer in cases:
            self.write(name, b"old")
            process = self.start(option, "f")
            self.read_until(process, PROMPT % name)
            os.remove(self.dir / f"{name}.vorlix")
            self.write(f"{name}.vorlix", b"another run's")
            self.assertEqual(self.finish(process, answer), (1, CANNOT_WRITE))
            self.assertEqual(self.read(name), b"old")
            self.assertEqual(self.read(f"{name}.vorlix"), b"another run's")
