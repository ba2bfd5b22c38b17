"""CTRL+C, as a real signal. With --i0 a job would otherwise run for days."""
import gzip
import os
import signal
import unittest

from harness import PROMPT, TIMEOUT, WINDOWS, ProgramTest, as_text, mixture

NOTICE = (" " * 62 + "\n (!!) CTRL+C detected! Setting --mui to 1 to finish work ASAP!\n"
          " (!!) Restore points won't be saved from now on!" + " " * 14 + "\n"
          " (!!) Press it again to abort work.\n")
DISPLAY_END = " b      \r"

at_the_prompt = unittest.skipIf(os.environ.get("SANITIZE") == "thread",
                                "ThreadSanitizer holds a signal back for as long as getchar waits")


class Interrupt(ProgramTest):
    def setUp(self):
        super().setUp()
        self.data = self.write("f", mixture())

    def interrupted_at(self, text, *arguments):
        process = self.start(*arguments)
        self.read_until(process, text)
        process.send_signal(signal.SIGINT)
        return process

    def test_first_press_finishes_the_job_and_saves_no_records(self):
        process = self.interrupted_at(DISPLAY_END, "--i0", "--v3", "--t4", "--statsdb", "f")
        self.assertIn(NOTICE, as_text(process.communicate(timeout=TIMEOUT)[1]))
        self.assertEqual(process.returncode, 0)
        self.assertEqual(gzip.decompress(self.read("f.gz")), self.data)
        self.assertEqual(self.names(), ["f", "f.gz"])

    def test_second_press_ends_the_next_job_at_once(self):
        self.write("g", self.data)
        process = self.interrupted_at(DISPLAY_END, "--i0", "--v3", "f", "g")
        self.read_until(process, "Saving to: g.gz\n")
        self.read_until(process, DISPLAY_END)
        process.send_signal(signal.SIGINT)
        process.communicate(timeout=TIMEOUT)
        if not WINDOWS:
            self.assertEqual(process.returncode, -signal.SIGINT)
        self.assertEqual(self.names(), ["f", "f.gz", "g"])

    @at_the_prompt
    def test_press_does_not_break_a_read(self):
        self.write("f.gz", b"old")
        process = self.interrupted_at(PROMPT % "f.gz", "f")
        self.read_until(process, NOTICE)
        process.communicate(b"y\n", timeout=TIMEOUT)
        self.assertEqual(gzip.decompress(self.read("f.gz")), self.data)

    @at_the_prompt
    def test_press_with_nothing_left_to_hurry_ends_the_run(self):
        self.write("f.gz", b"old")
        process = self.interrupted_at(PROMPT % "f.gz", "--mui1", "f")
        self.assertEqual(process.wait(timeout=TIMEOUT), 1)
        self.assertEqual(process.stderr.read(), b"")
        self.assertEqual(self.names(), ["f", "f.gz", "f.gz.vorlix"])
