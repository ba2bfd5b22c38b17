// What goes around a Deflate stream: gzip (RFC 1952), zlib (RFC 1950), nothing, or a ZIP archive.
#pragma once

#include "front_end/zip_container.h"

namespace vorlix {

enum ContainerKind {
  CONTAINER_GZIP,
  CONTAINER_GZIP_NAME,
  CONTAINER_ZLIB,
  CONTAINER_RAW,
  CONTAINER_ZIP,
};

std::string_view container_extension(ContainerKind kind);

uint32_t container_checksum(ContainerKind kind, std::span<const uint8_t> input);

void write_container_header(ContainerKind kind, const Member& member, OutputBuffer* output);

// `output` holds the header and the stream. Only ZIP uses `directory`.
void write_container_trailer(ContainerKind kind, const Member& member, ZipDirectory* directory,
                             OutputBuffer* output);

}  // namespace vorlix
