"""Every container, as other programs read it, and the way from temporary name to final name."""
import gzip
import os
import struct
import zipfile
import zlib

from harness import PROMPT, ProgramTest, mixture, noise, prose

MODIFIED = 1592228730  # 2020-06-15 13:45:30 UTC
MODIFIED_IN_ZIP = 0x50CF85AF  # 16:45:30, in the time zone of these tests


class Containers(ProgramTest):
    def setUp(self):
        super().setUp()
        self.data = self.write("sub/f", mixture())
        os.utime(self.dir / "sub/f", (MODIFIED, MODIFIED))

    def compressed(self, option, extension):
        environment = {**os.environ, "TZ": "EAT-3"}
        self.vorlix(option, "sub/f", env=environment)
        container = self.read("sub/f" + extension)
        self.assertEqual(self.vorlix(option, "--c", "sub/f", env=environment).stdout, container)
        self.assertEqual(sorted(os.listdir(self.dir / "sub")), ["f", "f" + extension])
        return container

    def test_gzip(self):
        for option, flags, name in ("--gzip", 0, b""), ("--gzipname", 8, b"sub/f\0"):
            container = self.compressed(option, ".gz")
            header = struct.pack("<4BI2B", 0x1F, 0x8B, 8, flags, MODIFIED, 2, 3) + name
            self.assertEqual(container[:len(header)], header)
            self.assertEqual(gzip.decompress(container), self.data)
            self.accepted_by("gzip", "-t", "sub/f.gz")
            os.remove(self.dir / "sub/f.gz")

    def test_zlib(self):
        container = self.compressed("--zlib", ".zlib")
        self.assertEqual(container[:2], b"\x78\xda")
        self.assertEqual(zlib.decompress(container), self.data)

    def test_raw(self):
        self.assertEqual(zlib.decompress(self.compressed("--deflate", ".deflate"), -15), self.data)

    def test_zip(self):
        container = self.compressed("--zip", ".zip")
        stream = self.vorlix("--deflate", "--c", "sub/f").stdout
        fields = struct.pack("<3H4I2H", 20, 2, 8, MODIFIED_IN_ZIP, zlib.crc32(self.data),
                             len(stream), len(self.data), 5, 0)
        local = b"PK\3\4" + fields + b"sub/f" + stream
        central = b"PK\1\2\x14\0" + fields + struct.pack("<3H2I", 0, 0, 0, 0x20, 0) + b"sub/f"
        end = b"PK\5\6" + struct.pack("<4H2IH", 0, 0, 1, 1, len(central), len(local), 0)
        self.assertEqual(container, local + central + end)
        self.accepted_by("unzip", "-t", "sub/f.zip")

    def test_zip_entry_stays_inside(self):
        self.vorlix("--zip", "../sub/f", cwd=self.dir / "sub")
        with zipfile.ZipFile(self.dir / "sub/f.zip") as archive:
            self.assertEqual(archive.read("sub/f"), self.data)


class Jobs(ProgramTest):
    def test_messages_of_a_whole_job(self):
        self.write("f", b"x")
        summary = "Input size: 1 (0K)" + " " * 25 + "\n%sDeflate size: 3 (0K)\nRatio: %s%%\n\n"
        self.assertEqual(
            self.vorlix("f").text,
            "Vorlix, a Compression Algorithm to produce Deflate streams.\n"
            "Orbane extends Vorlix functionality - version 20.2.2\n\nSaving to: f.gz\n\n"
            "Progress: 100.0%  ---  Block:    1 / 1 [0001]  ---  Data Left:     0 B            \r"
            + summary % ("", "-200.000") + "-" * 33 + "\n"
            + summary % ("Output size: 21 (0K)\n", "-2000.000") + "-" * 33 + "\n")

    def test_prompt_takes_one_line_for_each_file(self):
        answers = {"a": b"Yes\n", "b": b"ny\n", "c": b" y\n", "d": b"\n", "e": b"y\n", "f": b""}
        for name in answers:
            self.write(name, b"new")
            self.write(name + ".gz", b"old")
        text = self.vorlix("--v0", *answers, answer=b"".join(answers.values())).text
        for name in "ae":
            self.assertEqual(gzip.decompress(self.read(name + ".gz")), b"new")
        for name in "bcdf":
            self.assertEqual(self.read(name + ".gz"), b"old")
            self.assertEqual(gzip.decompress(self.read(name + ".gz.vorlix")), b"new")
            self.assertIn(PROMPT % (name + ".gz") + "Info: File was not replaced and left as "
                          f"tempfile: {name}.gz.vorlix\n", text)

    def test_dump_read_back_serves_every_file(self):
        self.write("f", mixture())
        first = self.vorlix("--c", "--nosplitlast", "--cbdstarts", "f")
        self.assertIn("Hex split points successfully saved to file: starts\n", first.text)
        self.assertRegex(self.read("starts"), rb"^0(,[0-9a-f]+)+\Z")
        self.write("starts", self.read("starts") + b"\r\n")
        again = self.vorlix("--c", "--nosplitlast", "--mb1", "--cbsfilestarts", "f", "f")
        self.assertEqual(again.stdout, first.stdout * 2)

    def test_automatic_starts_fall_between_the_manual_ones(self):
        data = self.write("f", b"".join(prose(2000, seed) + noise(2000, seed) for seed in range(3)))
        run = self.vorlix("--c", "--aas", "--n3", "--mb2", "--nosplitlast", "--cbdstarts", "f")
        self.assertEqual(gzip.decompress(run.stdout), data)
        starts = [int(start, 16) for start in self.read("starts").split(b",")]
        self.assertEqual(starts[::2], [0, 4000, 8000])
        self.assertEqual([round(start, -3) for start in starts[1::2]], [2000, 6000, 10000])

    def test_iterations_end_when_too_many_bring_nothing(self):
        self.write("d/f", b"abc")  # The first iteration cannot be bettered.
        for job in ["--c", "d/f"], ["--zip", "--dir", "d"]:
            text = self.vorlix("--i1000", "--mui50", "--t0", "--v5", *job).text
            self.assertEqual(text.count("Iteration "), 1 + 51)

    def test_dump_is_not_called_saved_when_declined(self):
        self.write("f", prose(100))
        self.write("starts", b"old")
        self.assertNotIn("successfully saved", self.vorlix("--cbdstarts", "f").text)
        self.assertEqual(self.names(), ["f", "f.gz", "starts", "starts.vorlix"])

    def test_help(self):
        self.write("f", b"x")
        for option in "-h", "--?", "--help":
            lines = self.vorlix("--v0", "f", option, status=1).text.split("\n")
            self.assertEqual(lines[3], "Usage: vorlix [OPTIONS] FILE")
            self.assertEqual(lines[71:], ["Maximum supported input file size: 4294967295MB.", "", ""])
        self.assertEqual(self.names(), ["f"])
        self.assertRegex(self.vorlix("--v0", "--unknown", status=1).text,
                         r"^Error: Please provide filename to compress.\nFor help, type: .+ --h\n\Z")
