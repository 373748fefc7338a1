#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "codecs/jpeg/jpeg_encoder.h"
#include "codecs/picture_formats.h"
#include "codecs/png/png_encoder.h"
#include "error_line.h"
#include "hex_colour.h"
#include "printable_text.h"

namespace pelorine {
namespace {

constexpr char kFrameColour[] = "#000000";
constexpr char kBackgroundColour[] = "#efefef";

// Choices in the order the help lists them, the default first.
template <typename Value>
using Choices = std::vector<std::pair<std::string, Value>>;

const Choices<DisplayMode> kModes = {
    {"own", DisplayMode::kOwnSize},
    {"fit", DisplayMode::kScaledToFit},
};

const Choices<TileFileFormat (*)(int quality)> kFormats = {
    {"bmp", [](int) { return BitmapTileFiles(); }},
    {"png",
     [](int) {
       return TileFileFormat{EncodePngFile, ".png"};
     }},
    {"jpeg",
     [](int quality) {
       return TileFileFormat{[quality](const RgbImage& tile) {
                               return EncodeJpegFile(tile, quality);
                             },
                             ".jpg"};
     }},
};

// The value of a choice the parser has already checked.
template <typename Value>
const Value& Chosen(const Choices<Value>& choices, const std::string& name) {
  return std::find_if(choices.begin(), choices.end(),
                      [&](const auto& choice) { return choice.first == name; })
      ->second;
}

TileFileFormat FormatNamed(const std::string& name, int quality) {
  TileFileFormat format = Chosen(kFormats, name)(quality);
  // Tiles are small: flushing each one to disk would cost more than making
  // it, and a batch that is cut short is simply run again.
  format.flush = FlushToDisk::kNo;
  return format;
}

template <typename Value>
std::vector<std::string> NamesOf(const Choices<Value>& choices) {
  std::vector<std::string> names;
  for (const auto& [name, value] : choices) names.push_back(name);
  return names;
}

CLI::Validator HexColourValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return ParseHexColour(text) ? "" : "not a colour #RRGGBB: " + text;
      },
      "#RRGGBB");
}

CLI::Validator NonEmptyValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return text.empty() ? "an empty value names nothing" : "";
      },
      "");
}

CLI::Validator JobsValidator(unsigned most) {
  return CLI::Validator(
      [most](std::string& text) -> std::string {
        unsigned value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error == std::errc::invalid_argument ||
            stop != end) {
          return "not a number: " + text;
        }
        if (error != std::errc() || value < 1 || value > most) {
          return "not in range 1 to " + std::to_string(most) + ": " + text;
        }
        return "";
      },
      "1-" + std::to_string(most));
}

// "--output=" followed by nothing would take the next argument as its value;
// an empty value is never meant.
std::optional<std::string> EmptyValueAfterEquals(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument.size() > 3 && argument.substr(0, 2) == "--" &&
        argument.back() == '=') {
      return std::string(argument);
    }
  }
  return std::nullopt;
}

int BadUsage(const std::string& reason) {
  std::fprintf(
      stderr, "%s\nTry '%s --help' for more information.\n",
      EscapeControlCharacters(std::string(kProgramName) + ": " + reason)
          .c_str(),
      kProgramName);
  return kBadUsage;
}

unsigned DefaultJobs() {
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  SplitCommand command;
  std::string mode = "own";
  std::string format = "bmp";
  int quality = 90;
  std::string frame = kFrameColour;
  std::string background = kBackgroundColour;
  command.output = ".";
  command.jobs = DefaultJobs();

  CLI::App app(
      "Cuts each picture into the eight framed 100 x 100 tiles that the "
      "Pelorine window cuts and saves, and writes them as 1.jpg to 8.jpg.",
      kProgramName);
  app.set_version_flag("-V,--version",
                       std::string(kProgramName) + " " + PELORINE_VERSION);
  app.add_option("PICTURE", command.pictures,
                 "Picture files: " + PictureFormatList())
      ->required();
  app.add_option("-m,--mode", mode,
                 "own: the picture at its own size from the top-left "
                 "corner; fit: centred, shrunk to fit")
      ->check(CLI::IsMember(NamesOf(kModes)))
      ->capture_default_str();
  app.add_option("-o,--output", command.output,
                 "Folder for the tiles; with several pictures, DIR/NAME/ for "
                 "each, NAME being its file name without the extension")
      ->type_name("DIR")
      ->check(NonEmptyValidator())
      ->capture_default_str();
  app.add_flag("--subfolders", command.subfolders,
               "DIR/NAME/ even for a single picture");
  app.add_option("-f,--format", format,
                 "bmp: 24-bit bitmaps named 1.jpg to 8.jpg, as the window "
                 "saves them; png: 1.png to 8.png; jpeg: JPEG files 1.jpg "
                 "to 8.jpg")
      ->check(CLI::IsMember(NamesOf(kFormats)))
      ->capture_default_str();
  app.add_option("--quality", quality, "JPEG quality")
      ->check(CLI::Range(1, 100))
      ->capture_default_str();
  app.add_option("--frame-colour", frame,
                 "Colour of the tiles' one-pixel frame")
      ->check(HexColourValidator())
      ->capture_default_str();
  app.add_option("--background-colour", background,
                 "Colour around and behind the picture")
      ->check(HexColourValidator())
      ->capture_default_str();
  app.add_option("-j,--jobs", command.jobs,
                 "Pictures split at a time; one per processor core by "
                 "default")
      ->check(JobsValidator(1024));
  app.add_flag("-q,--quiet", command.quiet,
               "Print nothing but errors (no progress line)");
  app.footer(
      "Exit status: 0 when every picture was split and written, 1 when any "
      "failed, 2 for bad usage. See pelorine-split(1).");

  // Unknown options are collected, to be named as such.
  app.allow_extras();

  if (const auto option = EmptyValueAfterEquals(argc, argv)) {
    return {std::nullopt, BadUsage(*option + ": an empty value names nothing")};
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return {std::nullopt, app.exit(error)};
    return {std::nullopt, BadUsage(error.what())};
  }
  // CLI11 keeps the "--" that ends the options among the extras.
  for (const std::string& extra : app.remaining()) {
    if (extra != "--") {
      return {std::nullopt, BadUsage("unknown option " + extra)};
    }
  }
  command.settings.mode = Chosen(kModes, mode);
  command.settings.format = FormatNamed(format, quality);
  command.settings.frame = *ParseHexColour(frame);
  command.settings.background = *ParseHexColour(background);
  return {std::move(command), 0};
}

}  // namespace pelorine
