/*
 * Takes one input file from its first probe to a finished container. Header, stream and trailer
 * are built in one memory buffer, which is then written to standard output or into the target at
 * the archive's current offset. The checks that can refuse a file come before the first write, so
 * a rejected one leaves target and archive alone.
 */
#include "front_end/file_job.h"

#include "block_driver/size_summary.h"
#include "deflate_coding/message_numbers.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

JobResult reject_as_invalid(const Settings& settings, const FileJob& job) {
  // The message depends on the verbosity; the caller learns of the refusal from the result in
  // either case.
  if (settings.options.verbose > 0) std::fprintf(stderr, "Error: Invalid filename: %s\n", job.path);
  return JobResult::REJECTED;
}

JobResult reject_as_too_large(const Settings& settings, const FileJob& job) {
  if (settings.options.verbose > 0) {
    std::fprintf(stderr, "Error: File %s may exceed ZIP limits of 4G\n", job.path);
  }
  return JobResult::REJECTED;
}

// Must run while the input is still loaded, because the checksum reads it. If the status cannot be
// had, the time stays empty. Only ZIP gets the name in its safe form.
Member describe(ContainerKind kind, const FileJob& job, const InputFile& input) {
  const auto status = platform::file_status(job.path);
  return {.name = kind == CONTAINER_ZIP ? zip_entry_name(job.name) : Text(job.name),
          .modified = status ? std::optional(status->modified) : std::nullopt,
          .size = input.size,
          .checksum = container_checksum(kind, {input.buffer.get(), input.size})};
}

// Returns the block starts that were used.
Offsets append_deflate_stream(const Settings& settings, InputFile input, OutputBuffer* output) {
  // `input` is held by value, so its buffer is freed with this call, before the container is
  // written.
  const Offsets manual = manual_block_starts(settings.manual, input.size);
  SplitPoints list = {
      .points = nullptr, .count = 0, .auto_between = settings.manual.auto_between_manual ? 1 : 0};
  std::ranges::copy(manual, extend_growable(&list.points, &list.count, manual.size()));

  // Appends to `output` behind the header. The list goes in with the manual starts, if there are
  // any, and is read back afterwards as the starts that were used.
  VorlixDeflate(&settings.options, 2, 1, input.buffer.get(), input.size, &output->bit_pos,
                &output->out, &output->out_size, &list);
  // Takes ownership only now, since the call gets the list by address and may change its pointer.
  const Owned<uint64_t[]> used(list.points);
  return {used.get(), used.get() + list.count};
}

void report_sizes(const Settings& settings, uint64_t input, uint64_t output, uint64_t deflate) {
  if (settings.options.verbose <= 1) return;
  constexpr const char* RULE = "---------------------------------\n";
  std::fputs(RULE, stderr);
  print_size_summary(low32(input), low32(output), low32(deflate));
  std::fputs(RULE, stderr);
}

JobResult write_container(const Settings& settings, const FileJob& job, const Member& member,
                          const Offsets& block_starts, ZipDirectory* archive,
                          OutputBuffer* output) {
  // Both are read before the trailer is made, as that hands the archive on to be updated, and this
  // entry belongs at the offset from before.
  const uint64_t offset = archive->next_local_offset;
  const uint64_t earlier_input = archive->total_input_size;
  bool dumped = true;
  if (settings.manual.dump_file != nullptr) {
    // The dump may wait at a prompt, or fail; the stream is put on disk first.
    if (job.target != nullptr) write_output_at(job.target, output->bytes(), offset);
    // A failed dump does not stop the container; it only changes the result.
    dumped = dump_split_points(settings.manual.dump_file, block_starts);
  }

  write_container_trailer(settings.container, member, archive, output);
  if (job.target != nullptr) {
    // Writes the whole buffer, now with its trailer, at the same offset. After a dump this goes
    // over the bytes that were saved earlier.
    write_output_at(job.target, output->bytes(), offset);
  } else {
    write_stdout_binary(output->bytes());
  }
  // These are running totals for the archive: an entry of 500 bytes at offset 1000 is reported as
  // an output of 1500.
  report_sizes(settings, earlier_input + member.size, offset + output->out_size,
               offset + member.deflate_size);
  return dumped ? JobResult::WRITTEN : JobResult::WRITTEN_WITHOUT_DUMP;
}

}  // namespace

JobResult compress_file(const Settings& settings, const FileJob& job, ZipDirectory* archive) {
  const bool zip = settings.container == CONTAINER_ZIP;
  const auto too_large = [&](uint64_t size) {
    return zip && !zip_may_fit(*archive, std::string_view(job.path).size(), size);
  };

  // The probe spares the loading of a file that is too large. The file may change after it.
  const std::optional<uint64_t> probed_size = probe_input_file(job.path);
  // A ZIP entry needs a name, so one of which nothing safe is left is refused. Other containers do
  // not care.
  if (!probed_size || (zip && zip_entry_name(job.name).empty())) {
    return reject_as_invalid(settings, job);
  }
  if (too_large(*probed_size)) return reject_as_too_large(settings, job);
  std::optional<InputFile> input = load_input_file(job.path);
  // An empty file is refused as well, with the same message as one that cannot be read.
  if (!input || input->size == 0) return reject_as_invalid(settings, job);
  // Repeats the test with the size that was really loaded.
  if (too_large(input->size)) return reject_as_too_large(settings, job);

  Member member = describe(settings.container, job, *input);
  OutputBuffer output;
  write_container_header(settings.container, member, &output);
  // Lets the stream be measured without its header: after a gzip header of 10 bytes, an output of
  // 510 means a stream of 500.
  const uint64_t header_size = output.out_size;
  // Moves the input away, so from here on its size and checksum come from `member`.
  const Offsets block_starts = append_deflate_stream(settings, std::move(*input), &output);
  member.deflate_size = output.out_size - header_size;
  // Only now is the compressed size known. Up to this point the data is just in memory, so the
  // file can still be rejected without a trace.
  if (zip && !zip_fits(*archive, member.name.size(), member.deflate_size)) {
    return reject_as_too_large(settings, job);
  }
  return write_container(settings, job, member, block_starts, archive, &output);
}

}  // namespace vorlix
