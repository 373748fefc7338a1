/*
 * Turns the program's arguments into a SplitCommand with CLI11, or into an exit status when the
 * run should stop there. ParseCommandLine binds every option to a local string or to a field of
 * the command. Before parsing, it refuses a "--option=" that has nothing after it. CLI11 then
 * checks ranges and choices through the validators defined here. After parsing, it refuses unknown
 * extras and the combinations no single option can see, then converts the checked strings into
 * settings. Every refusal goes through BadUsage, which prints one escaped line and a hint and
 * gives exit status 2.
 */
#include "command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "codecs/picture_file_encoding.h"
#include "codecs/picture_formats.h"
#include "error_line.h"
#include "help_formatter.h"
#include "hex_colour.h"
#include "layout_options.h"
#include "memory_size.h"
#include "name_template.h"
#include "printable_text.h"

namespace pelorine {
namespace {

// Kept as text so that the same string is the option's shown default and the value ParseHexColour
// reads after parsing.
constexpr char kFrameColour[] = "#000000";
constexpr char kBackgroundColour[] = "#efefef";

// Choices in the order the help lists them, the default first.
template <typename Value>
using Choices = std::vector<std::pair<std::string, Value>>;

// Only kOwnSize and kScaledToFit become a DisplayMode; kCells instead sets layout.cells, and its
// display mode is left at own size.
enum class Mode { kOwnSize, kScaledToFit, kCells };

const Choices<Mode> kModes = {
    {"own", Mode::kOwnSize},
    {"fit", Mode::kScaledToFit},
    {"cells", Mode::kCells},
};

// Nothing for the window's own files.
using Kind = PictureFileEncoding::Kind;
const Choices<std::optional<Kind>> kFormats = {
    {"png", Kind::kPng},    {"jpeg", Kind::kJpeg},    {"webp", Kind::kWebp},
    {"bmp", Kind::kBitmap}, {"window", std::nullopt},
};

// The value of a choice the parser has already checked.
template <typename Value>
const Value& Chosen(const Choices<Value>& choices, const std::string& name) {
  // The end iterator is never checked, so callers must pass only a name that CLI::IsMember has
  // already accepted from the same table.
  return std::find_if(choices.begin(), choices.end(),
                      [&](const auto& choice) { return choice.first == name; })
      ->second;
}

// The preview's tiles as files of the encoding, or as the window saves them.
TileFileFormat TileFilesOf(const std::optional<Kind>& kind,
                           const PictureFileEncoding& encoding) {
  // With a kind, each tile is wrapped as a DecodedPicture with empty extra data and encoded, and
  // the extension comes from the encoding ("png" gives ".png"); the lambda captures the encoding
  // by value, so it outlives ParseCommandLine's local. With -f window, BitmapTileFiles supplies
  // both the writer and the extension.
  TileFileFormat format =
      kind ? TileFileFormat{[encoding](const RgbImage& tile) {
                              return EncodePictureFile(DecodedPicture{tile, {}},
                                                       encoding);
                            },
                            "." + std::string(encoding.extension())}
           : BitmapTileFiles();
  // Tiles are small: flushing each one to disk would cost more than making
  // it, and a batch that is cut short is simply run again.
  format.flush = FlushToDisk::kNo;
  return format;
}

template <typename Value>
std::vector<std::string> NamesOf(const Choices<Value>& choices) {
  // Only the names, in table order, for CLI::IsMember to check the typed value against.
  std::vector<std::string> names;
  for (const auto& [name, value] : choices) names.push_back(name);
  return names;
}

CLI::Validator HexColourValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // A CLI11 validator accepts on an empty returned string and refuses with any other;
        // "#RRGGBB" is the text the help shows for it.
        return ParseHexColour(text) ? "" : "not a colour #RRGGBB: " + text;
      },
      "#RRGGBB");
}

CLI::Validator NonEmptyValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Only the empty string is refused; a value of spaces passes.
        return text.empty() ? "an empty value names nothing" : "";
      },
      "");
}

// `most` is the inclusive upper bound, and "1-most" is what the help shows.
CLI::Validator JobsValidator(unsigned most) {
  return CLI::Validator(
      [most](std::string& text) -> std::string {
        unsigned value = 0;
        const char* end = text.data() + text.size();
        // For an unsigned target, from_chars takes only decimal digits: no sign, no leading
        // spaces.
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // "3x" stops at the x, so stop != end; "-2" and "" fail too; all are reported as not a
        // number.
        if (text.empty() || error == std::errc::invalid_argument ||
            stop != end) {
          return "not a number: " + text;
        }
        // What error is left here is result_out_of_range, as for "99999999999"; it is reported
        // with "0" and "2000" as out of range.
        if (error != std::errc() || value < 1 || value > most) {
          return "not in range 1 to " + std::to_string(most) + ": " + text;
        }
        return "";
      },
      "1-" + std::to_string(most));
}

CLI::Validator MemorySizeValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const Result<uint64_t, std::string> size = ParseMemorySize(text);
        // ParseCommandLine later dereferences ParseMemorySize of the same text unchecked, relying
        // on this validator having accepted it.
        return size ? "" : size.failure();
      },
      "SIZE");
}

// "--output=" followed by nothing would take the next argument as its value;
// an empty value is never meant.
std::optional<std::string> EmptyValueAfterEquals(int argc, char** argv) {
  // Reads the raw arguments before CLI11 does; after "--" every argument is a picture name, which
  // may end in '='.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    // Needs a letter between "--" and "=": "--output=" (9 characters) is caught, while "--=" (3)
    // is left to the parser.
    if (argument.size() > 3 && argument.substr(0, 2) == "--" &&
        argument.back() == '=') {
      return std::string(argument);
    }
  }
  return std::nullopt;
}

int BadUsage(const std::string& reason) {
  // The whole message is escaped so that a user's text in it stays on one line; the hint names the
  // program only.
  std::fprintf(
      stderr, "%s\nTry '%s --help' for more information.\n",
      EscapeControlCharacters(std::string(kProgramName) + ": " + reason)
          .c_str(),
      kProgramName);
  return kBadUsage;
}

unsigned DefaultJobs() {
  // hardware_concurrency gives 0 when it cannot tell, so at least one job is always chosen.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Half the machine's physical memory, so that a batch leaves room for
// everything else; a gibibyte when the system does not say.
uint64_t DefaultMemory() {
  // sysconf gives -1 when it fails; either value not positive falls back to 1 GiB.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return uint64_t{1} << 30;
  // Multiplied in 64 bits: 4,194,304 pages of 4,096 bytes are 16 GiB, giving 8 GiB.
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size) / 2;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  SplitCommand command;
  // Raw choice names, read after parsing through Chosen; these defaults must be names in kModes
  // and kFormats.
  std::string mode = "own";
  std::string format = "png";
  PictureFileEncoding encoding;
  LayoutOptions layout;
  std::string name_template = "{n}.{ext}";
  // Its value counts only when --orient or --no-orient was given; see the choice of
  // settings.orient below.
  bool orient = false;
  std::string frame = kFrameColour;
  std::string background = kBackgroundColour;
  command.output = ".";
  command.jobs = DefaultJobs();
  // Stays empty unless --memory is given, which is how the default is recognised after parsing.
  std::string memory;

  CLI::App app(
      "Cuts each picture into tiles of the preview the Pelorine window shows "
      "(modes own and fit: by default the window's eight framed 100 x 100 "
      "tiles), or into a grid of full-size cells (mode cells).",
      kProgramName);
  app.set_version_flag("-V,--version",
                       std::string(kProgramName) + " " + PELORINE_VERSION);
  app.formatter(std::make_shared<WrappingFormatter>(HelpWidth()));
  app.add_option("PICTURE", command.pictures,
                 "Picture files: " + PictureFormatList() +
                     "; a folder stands for the picture files in it");
  app.add_flag("-r,--recursive", command.inputs.recursive,
               "Folders with their subfolders; the output mirrors the "
               "subfolders inside DIR");
  app.add_option("--files-from", command.inputs.files_from,
                 "Picture names read from FILE, one a line; - reads them "
                 "from standard input")
      ->type_name("FILE");
  app.add_flag("-0,--null", command.inputs.null_separated,
               "The names in --files-from end in NUL bytes, as find "
               "-print0 writes them");
  app.add_option("-m,--mode", mode,
                 "own: the picture at its own size from the top-left corner "
                 "of the preview; fit: centred in it, shrunk to fit; cells: "
                 "the picture itself, cut at its own resolution")
      ->check(CLI::IsMember(NamesOf(kModes)))
      ->capture_default_str();
  app.add_option("--grid", layout.grid,
                 "Columns x rows, 1 to 64 each (default 4x2): of tiles in "
                 "own and fit, of equal cells in cells")
      ->type_name("CxR");
  app.add_option("--cell-size", layout.cell_size,
                 "cells: cells of this size from the top-left corner, as "
                 "many whole cells as fit, instead of --grid")
      ->type_name("WxH");
  app.add_flag("--square", layout.square,
               "cells: first crop the picture, centred, to the largest area "
               "whose grid cells come out square");
  app.add_option("--tile-size", layout.tile_size,
                 "own, fit: the side of a tile file, frame included "
                 "(default 100)")
      ->check(CLI::Range(1, 65535));
  app.add_option("--gap", layout.gap,
                 "Pixels between neighbouring tiles' shown parts in the "
                 "preview (default 6), or between cells (default 0)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--frame", layout.frame,
                 "Width of the frame around each tile (default 1) or cell "
                 "(default 0)")
      ->check(CLI::Range(0, 65535));
  CLI::Option* orient_option = app.add_flag(
      "--orient,!--no-orient", orient,
      "Turn the picture as its EXIF orientation says before cutting: on by "
      "default in cells, off in own and fit, as in the window");
  app.add_flag("--strip", command.settings.strip,
               "Leave the picture's ICC colour profile out of the cells");
  app.add_option("-o,--output", command.output,
                 "Folder for the files; with several pictures, DIR/NAME/ for "
                 "each, NAME being its file name without the extension")
      ->type_name("DIR")
      ->check(NonEmptyValidator())
      ->capture_default_str();
  app.add_flag("--subfolders", command.subfolders,
               "DIR/NAME/ even for a single picture");
  app.add_option("--name", name_template,
                 "File names, with the fields {stem} (the picture's name "
                 "without its extension), {n} (1-based, in reading order), "
                 "{row}, {col} (1-based) and {ext}; {n:03} pads with zeros. "
                 "Folders in it are made inside DIR")
      ->type_name("TEMPLATE")
      ->capture_default_str();
  app.add_flag("--dry-run", command.dry_run,
               "Print every file that would be written, one a line, and "
               "write nothing");
  app.add_option("-f,--format", format,
                 "png, jpeg, webp or bmp files named 1.png, 1.jpg, 1.webp or "
                 "1.bmp and on in reading order; window: 24-bit bitmaps "
                 "named 1.jpg and on, as the window saves them (own and fit "
                 "only)")
      ->check(CLI::IsMember(NamesOf(kFormats)))
      ->capture_default_str();
  app.add_option("--quality", encoding.quality, "JPEG and WebP quality")
      ->check(CLI::Range(1, 100))
      ->capture_default_str();
  app.add_flag("--lossless", encoding.lossless, "Lossless WebP files");
  app.add_option("--frame-colour", frame,
                 "Colour of the tiles' and cells' frame")
      ->check(HexColourValidator())
      ->capture_default_str();
  app.add_option("--background-colour", background,
                 "Colour around and behind the picture, and under its "
                 "transparent pixels in JPEG and bitmap files")
      ->check(HexColourValidator())
      ->capture_default_str();
  app.add_option("-j,--jobs", command.jobs,
                 "Pictures split at a time; one per processor core by "
                 "default")
      ->check(JobsValidator(1024));
  app.add_option("--memory", memory,
                 "Memory the pictures being split may take together, in "
                 "bytes or with K, M or G (KiB, MiB, GiB: powers of 1,024); "
                 "half the machine's memory by default. A picture waits "
                 "while others hold what it needs; one that needs more "
                 "fails")
      ->check(MemorySizeValidator());
  app.add_flag("-q,--quiet", command.quiet,
               "Print nothing but errors (no progress line)");
  app.footer(
      "Exit status: 0 when every picture was split and written, 1 when any "
      "failed, 2 for bad usage. See pelorine-split(1).");

  // Unknown options are collected, to be named as such.
  app.allow_extras();

  // Refused before parsing, since CLI11 would otherwise take the next argument as the option's
  // value.
  if (const auto option = EmptyValueAfterEquals(argc, argv)) {
    return {std::nullopt, BadUsage(*option + ": an empty value names nothing")};
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports --help and --version as a ParseError with exit code 0; app.exit prints the
    // text and gives that code.
    if (error.get_exit_code() == 0) return {std::nullopt, app.exit(error)};
    return {std::nullopt, BadUsage(error.what())};
  }
  // CLI11 keeps the "--" that ends the options among the extras.
  for (const std::string& extra : app.remaining()) {
    if (extra != "--") {
      // Extras are what allow_extras collected in place of an unknown option, named here one at a
      // time, the first ending the run.
      return {std::nullopt, BadUsage("unknown option " + extra)};
    }
  }
  const Mode chosen_mode = Chosen(kModes, mode);
  const std::optional<Kind> kind = Chosen(kFormats, format);
  // Set before ApplyLayoutOptions reads the layout, so that the options are judged as cell options
  // in mode cells.
  layout.cells = chosen_mode == Mode::kCells;
  const Result<NameTemplate, std::string> names =
      NameTemplate::Parse(name_template);
  std::optional<std::string> refusal;
  // The checks run in order, and only the first refusal is reported.
  if (command.pictures.empty() && command.inputs.files_from.empty()) {
    refusal = "no PICTURE given";
  } else if (!names) {
    refusal = "--name " + name_template + ": " + names.failure();
  } else if (!kind && layout.cells) {
    refusal = "-f window is for --mode own and fit";
  } else {
    // Gets the layout and the settings; a returned text is the refusal.
    refusal = ApplyLayoutOptions(layout, command.settings);
  }
  if (refusal) return {std::nullopt, BadUsage(*refusal)};
  // Unchecked dereference, sound only because MemorySizeValidator accepted this text.
  command.memory = memory.empty() ? DefaultMemory() : *ParseMemorySize(memory);
  // With -f window there is no kind and the encoding says bitmap; cells never use it, since window
  // with cells was refused above.
  encoding.kind = kind.value_or(Kind::kBitmap);
  command.settings.names = *names;
  command.settings.mode = chosen_mode == Mode::kScaledToFit
                              ? DisplayMode::kScaledToFit
                              : DisplayMode::kOwnSize;
  // count() is nonzero when either --orient or --no-orient was given; otherwise mode cells turns
  // the picture and own and fit do not.
  command.settings.orient = orient_option->count() > 0 ? orient : layout.cells;
  command.settings.format = TileFilesOf(kind, encoding);
  // Both texts passed HexColourValidator or are the valid defaults, so the optional is set.
  command.settings.frame = *ParseHexColour(frame);
  command.settings.background = *ParseHexColour(background);
  // Cells read their encoding and colours from settings.cells, so they get their own copies of the
  // values chosen for tiles.
  command.settings.cells.encoding = encoding;
  command.settings.cells.frame = command.settings.frame;
  command.settings.cells.background = command.settings.background;
  return {std::move(command), 0};
}

}  // namespace pelorine
