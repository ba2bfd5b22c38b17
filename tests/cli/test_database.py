"""Resuming with --statsdb."""
import gzip
import os
import shutil
import struct
import zlib

from harness import ProgramTest, mixture, windows_only


class Database(ProgramTest):
    def setUp(self):
        super().setUp()
        self.data = self.write("f", mixture())

    def records(self):
        files = (path for path in (self.dir / "VorlixDB").rglob("*") if path.is_file())
        return {path: path.read_bytes() for path in files}

    def iterations_done(self):
        return {struct.unpack_from("<I", record, 3)[0] for record in self.records().values()}

    def test_later_run_goes_on_counting(self):
        self.vorlix("--c", "--statsdb", "--i4", "f")
        self.assertEqual(self.iterations_done(), {4})
        run = self.vorlix("--c", "--statsdb", "--i9", "--t0", "--v5", "f")
        self.assertIn("Already processed, reusing best . . .\nIteration 4: ", run.text)
        self.assertNotIn("Iteration 3:", run.text)
        self.assertEqual(self.iterations_done(), {9})
        self.assertEqual(gzip.decompress(run.stdout), self.data)

    def test_record_is_named_after_its_own_block(self):
        self.vorlix("--c", "--statsdb", "--lazy", "--rc", "--i1", "--b6000", "f")
        expected = set()
        for block in self.data[:6000], self.data[6000:12000], self.data[12000:]:
            levels = zlib.crc32(block).to_bytes(4, "big").hex("/")
            expected.add(self.dir / f"VorlixDB/{levels}/5-{len(block)}.dat")
        self.assertEqual(set(self.records()), expected)

    def test_workers_keep_the_same_records_as_one_thread(self):
        def two_runs(threads):
            for iterations in "--i2", "--i4":
                run = self.vorlix("--c", "--all", "--statsdb", "--v3", threads, iterations, "f")
            result = run.stdout, self.records()
            shutil.rmtree(self.dir / "VorlixDB")
            return result

        stream, records = two_runs("--t0")
        self.assertEqual({path.name[0] for path in records}, set("0123456789abcdef"))
        self.assertEqual(two_runs("--t4"), (stream, records))

    def test_database_that_cannot_be_made_is_done_without(self):
        self.write("VorlixDB", b"in the way")
        self.assertEqual(gzip.decompress(self.vorlix("--c", "--statsdb", "f").stdout), self.data)

    @windows_only("compares the Windows programs with the Linux one")
    def test_records_and_sizes_agree_between_systems(self):
        native = os.environ["NATIVE_PROGRAM"]
        options = "--c", "--statsdb", "--t0", "--v3", "--n2", "--nosplitlast", "f"
        sizes = []
        for writer, reader in (native, None), (None, native):
            sizes.append(len(self.vorlix(*options, program=writer).stdout))
            self.assertEqual(self.vorlix(*options, program=reader).text.count("Already processed"), 2)
            shutil.rmtree(self.dir / "VorlixDB")
        self.assertAlmostEqual(*sizes, delta=sizes[0] / 1000)
