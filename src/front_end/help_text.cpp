/*
 * Holds the program's two fixed texts and prints them on standard error, where they cannot mix
 * with compressed data that --c sends to standard output. Each text is one string constant that
 * goes out exactly as typed, with no formatting step. Nothing here reads the options, so whether
 * to print at all is up to the caller.
 */
#include "front_end/help_text.h"

#include <cstdio>

namespace vorlix {
namespace {

// A raw string keeps its line breaks, so the empty line before the closing delimiter is printed
// too and sets the banner apart from what follows.
constexpr const char* BANNER = R"(Vorlix, a Compression Algorithm to produce Deflate streams.
Orbane extends Vorlix functionality - version 20.2.2

)";

// The defaults and ranges below are plain text, not taken from the code that parses the options,
// so a change there has to be repeated here by hand. Quotes and backslashes need no escape, but a
// closing parenthesis directly followed by a double quote would end the literal.
constexpr const char* HELP = R"(Usage: vorlix [OPTIONS] FILE

 -------------------------------------
             VORLIX OPTIONS
 -------------------------------------

     # - number       * - string

 ************** GENERAL **************
  --dir         accept directory as input, requires: --zip
  --h           shows this help (--?, -h, -?)
  --v#          verbose level (0-6, d: 2)

 ********** COMPRESSION TIME *********
  --i#          perform # iterations (d: 15; 0 => 4.2 billion)
  --mui#        maximum unsucessful iterations after last best (d: 0)

 ******** AUTO BLOCK SPLITTER ********
  --bsr#        block splitting recursion (min: 2, d: 9)
  --mb#         maximum blocks, 0 = unlimited (d: 15)
  --mls#        maximum length score (d: 1024)
  --sb#         byte-by-byte search when lz77 size < # (d: 1024)
  --maxrec      use recursion of lz77 size / bsr times
  --nosplitlast don't use splitting last
  --slowdyn#    LZ77 Optimal in splitter, # - mui
  --slowfix     always use expensive fixed block calculations
  --testrec#    test recursion, # - 0 or testrec mui (d: 20)

 ******* MANUAL BLOCK SPLITTER *******
  --b#          block size in bytes
  --n#          number of blocks
  --cbs*,*,*... customize block start points
                format: hex_startb1,hex_startb2
                example: 0,33f0,56dd,8799,22220
  --cbsfile*    same as above but instead read from file #
  --cbd*        dump block start points to # file and exit
  --aas         additional automatic splitting between manual points

 ********** COMPRESSION MODE *********
  --all         use 16 combinations of 4 switches below
  --brotli      use Brotli Huffman optimization
  --lazy        lazy matching in Greedy LZ77
  --ohh         optimize huffman header
  --rc          reverse counts ordering in bit length calculations

 *********** OUTPUT CONTROL **********
  --c           output to stdout
  --deflate     output to deflate format
  --gzip        output to gzip format (default)
  --gzipname    output to gzip format with filename
  --zip         output to zip format
  --zlib        output to zlib format

 *********** MISCELLANEOUS ***********
  --t#          compress using # threads, 0 = compat. (d:1)
  --aff#,#,#... thread affinity: mask,mask,mask... (d: not set)
  --idle        use idle process priority
  --pass#       recompress last split points max # times (d: 0)
  --statsdb     use file-based best stats / block database
  --si#         stats to laststats in weight calculations (d: 100, max: 149)
  --cmwc        use Complementary-Multiply-With-Carry rand. gen.
  --rm#         random modulo for iteration stats (d: 3)
  --rw#         initial random W for iteration stats (1-65535, d: 1)
  --rz#         initial random Z for iteration stats (1-65535, d: 2)

 Pressing CTRL+C will set maximum unsuccessful iterations to 1.

Floating point arithmetic precision: 64-bit
Maximum supported input file size: 4294967295MB.

)";

}  // namespace

// Unlike puts, fputs adds no line break, so the spacing comes from the text alone. introduce() in
// main.cpp skips this call at verbose level 0.
void print_banner() { std::fputs(BANNER, stderr); }

// The text is not a format string: a percent sign added to it would print as itself.
void print_help() { std::fputs(HELP, stderr); }

}  // namespace vorlix
