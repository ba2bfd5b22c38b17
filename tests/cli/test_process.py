"""Threads, their processors and their priority."""
import gzip
import os
import pathlib

from harness import ProgramTest, mixture, posix_only, prose


class Process(ProgramTest):
    def test_threaded_paths_restore_their_input(self):
        # Long enough for the matches to be found on several threads too.
        data = self.write("f", mixture() + prose(150000))
        for options in "--testrec2 --mb4 --i2", "--cmwc --i12 --n6", "--aff1,2 --idle --i2 --pass1":
            run = self.vorlix("--c", "--t4", "--v3", *options.split(), "f")
            self.assertEqual(gzip.decompress(run.stdout), data)
        self.assertTrue(run.text.startswith("INFO: Idle priority successfully set.\n\n"))

    @posix_only("reads the threads' settings from Linux")
    def test_workers_get_their_masks_and_the_idle_priority(self):
        self.write("f", mixture())
        allowed = sorted(cpu for cpu in os.sched_getaffinity(0) if cpu < 64)
        chosen = allowed[0], allowed[-1]
        process = self.start("--i0", "--n2", "--t2", "--v3", "--idle",
                             "--aff%d,%d" % tuple(1 << cpu for cpu in chosen), "f")
        self.read_until(process, "% T: 1 | B:   2 | M:0000 | I:")
        threads = [int(path.name) for path in pathlib.Path(f"/proc/{process.pid}/task").iterdir()]
        for cpu in chosen:
            self.assertIn({cpu}, [os.sched_getaffinity(thread) for thread in threads])
        self.assertEqual(os.sched_getaffinity(process.pid), os.sched_getaffinity(0))
        self.assertEqual({os.getpriority(os.PRIO_PROCESS, thread) for thread in threads}, {19})
