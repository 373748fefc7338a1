// Draws the program's artwork and writes it as the icon file, the logo JPEG
// and the desktop icons (PNGs at each size and a scalable SVG):
//   make_assets OUTPUT_FOLDER
// The artwork: a picture cut into tiles by light gutters, as the program does.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_encoder.h"
#include "codecs/png/png_encoder.h"
#include "image/decoded_picture.h"
#include "image/rgb_image.h"
#include "io/write_whole_file.h"

namespace {

// Channels are 8-bit; alpha 0 marks a pixel outside the icon's rounded square, and only the icon
// drawing makes it anything but 255.
struct Colour {
  uint8_t red, green, blue, alpha;
};

// The sun of the scene: its centre and how fast it fades, in units of the
// picture's side.
constexpr double kSunU = 0.68, kSunV = 0.35, kSunFade = 18;

// Falls off with squared distance: at a distance of 0.25 the strength is exp(-0.0625 * 18), about
// 0.32, and at 0.5 about 0.011.
double SunStrength(double distance_squared) {
  return std::exp(-distance_squared * kSunFade);
}

// Clamps to 0..255 and then truncates, so 254.9 becomes 254.
uint8_t ClampChannel(double c) {
  return static_cast<uint8_t>(std::clamp(c, 0.0, 255.0));
}

// The sky alone, without the sun: it changes only from top to bottom.
Colour Sky(double v) {
  // Scene's formula with the sun's strength at zero, so the SVG gradient matches the raster sky.
  return {ClampChannel(40 + 200 * (1 - v) * 0.8),
          ClampChannel(70 + 110 * (1 - v) * 0.5), ClampChannel(150 + 90 * v),
          255};
}

// A warm sunset over blue: the "picture" that the tiles are cut from.
Colour Scene(double u, double v) {
  // Squared distance from the sun's centre in picture units, so the glow is round only when u and
  // v share one scale.
  const double sun =
      SunStrength((u - kSunU) * (u - kSunU) + (v - kSunV) * (v - kSunV));
  const double red = 40 + 200 * (1 - v) * 0.8 + 120 * sun;
  const double green = 70 + 110 * (1 - v) * 0.5 + 100 * sun;
  const double blue = 150 + 90 * v - 60 * sun;
  return {ClampChannel(red), ClampChannel(green), ClampChannel(blue), 255};
}

// The icon's rounded square and its gutters, in units of its side.
constexpr double kCornerRadius = 0.16, kInset = 0.04;
constexpr Colour kGutter = {245, 245, 240, 255};

// Tiles with gutters, inside a rounded square for the icon.
Colour IconPixel(int x, int y, int size) {
  // Samples at pixel centres, so u and v stay strictly inside 0..1 at any size.
  const double u = (x + 0.5) / size, v = (y + 0.5) / size;
  // How far u lies beyond the corner circle's centre on either side, zero between; dy does the
  // same for v.
  const double dx = std::max(
      {kInset + kCornerRadius - u, 0.0, u - (1 - kInset - kCornerRadius)});
  const double dy = std::max(
      {kInset + kCornerRadius - v, 0.0, v - (1 - kInset - kCornerRadius)});
  // Cuts both the corners and the inset margin: at size 16, pixel (0,0) has u = v = 0.03125, dx =
  // dy = 0.16875, and 0.057 exceeds 0.0256, so it is transparent.
  if (dx * dx + dy * dy > kCornerRadius * kCornerRadius) return {0, 0, 0, 0};
  // At least one pixel wide, otherwise a sixteenth of the side: size 32 gives 2/32, so columns 15
  // and 16 (u 0.484 and 0.516) fall inside the gutter.
  const double gutter = std::max(1.0, size / 16.0) / size;
  if (std::fabs(u - 0.5) < gutter / 2 || std::fabs(v - 0.5) < gutter / 2) {
    return kGutter;
  }
  return Scene(u, v);
}

constexpr int kLogoWidth = 160, kLogoHeight = 66;

// Eight tiles in two rows, like the program's tile canvases.
Colour LogoPixel(int x, int y) {
  // Four columns of 40 pixels and two rows of 33; the last three pixels of each, right and bottom
  // edges included, are the light gutter.
  const int pitch_x = kLogoWidth / 4, pitch_y = kLogoHeight / 2;
  if (x % pitch_x >= pitch_x - 3 || y % pitch_y >= pitch_y - 3) {
    return {236, 236, 236, 255};
  }
  return Scene((x + 0.5) / kLogoWidth, (y + 0.5) / kLogoHeight);
}

// Row-major, size x size pixels; IconImage and WritePng both index it as y * size + x.
std::vector<Colour> Draw(int size) {
  std::vector<Colour> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pixels.push_back(IconPixel(x, y, size));
  return pixels;
}

// Little-endian, as the ICO and DIB layouts require: 0x1234 is written as 0x34, 0x12.
void Put16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Only the counts 1, 4 and 8 give a palette; any other count falls to the 256-entry branch.
std::vector<Colour> Palette(int bits) {
  std::vector<Colour> palette;
  if (bits == 1) return {{0, 0, 0, 255}, {255, 255, 255, 255}};
  // Bit 3 picks full or half intensity, bits 2, 1 and 0 switch red, green and blue; entry 8 is
  // then replaced with a light grey.
  if (bits == 4) {
    for (int i = 0; i < 16; ++i) {
      const uint8_t high = (i & 8) ? 255 : 128;
      palette.push_back({static_cast<uint8_t>((i & 4) ? high : 0),
                         static_cast<uint8_t>((i & 2) ? high : 0),
                         static_cast<uint8_t>((i & 1) ? high : 0), 255});
    }
    palette[8] = {192, 192, 192, 255};
    return palette;
  }
  // A 6 x 6 x 6 cube in steps of 51 fills 216 entries; the remaining 40 are greys from 0 to 234 in
  // steps of 6.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back({static_cast<uint8_t>(r * 51),
                           static_cast<uint8_t>(g * 51),
                           static_cast<uint8_t>(b * 51), 255});
  while (palette.size() < 256) {
    const uint8_t grey = static_cast<uint8_t>((palette.size() - 216) * 6);
    palette.push_back({grey, grey, grey, 255});
  }
  return palette;
}

// Squared RGB distance with alpha ignored; on a tie the lower index wins, as only a strictly
// smaller distance replaces it.
int Nearest(const std::vector<Colour>& palette, Colour colour) {
  int best = 0, best_distance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].red - colour.red;
    const int dg = palette[i].green - colour.green;
    const int db = palette[i].blue - colour.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance)
      best = static_cast<int>(i), best_distance = distance;
  }
  return best;
}

// One icon image: a DIB of height 2 x size (colour rows, then the AND mask).
std::vector<uint8_t> IconImage(int size, int bits) {
  const std::vector<Colour> pixels = Draw(size);
  const std::vector<Colour> palette =
      bits <= 8 ? Palette(bits) : std::vector<Colour>();
  std::vector<uint8_t> out;
  // The 40-byte info header; the height is doubled because the colour rows are followed by the AND
  // mask of the same height.
  Put32(out, 40);
  Put32(out, size);
  Put32(out, 2 * size);
  Put16(out, 1);
  Put16(out, bits);
  // Compression, image size, resolutions and colour counts, all left zero.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (const Colour& c : palette) {
    // Palette entries are stored blue, green, red, then a reserved zero byte.
    out.insert(out.end(), {c.blue, c.green, c.red, 0});
  }
  // Rows are padded to four bytes: size 48 at 4 bits needs 192 bits, rounded up to 24 bytes.
  const int stride = (size * bits + 31) / 32 * 4;
  // DIB rows run bottom-up, so the last picture row is written first.
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < size; ++x) {
      const Colour c = pixels[y * size + x];
      if (bits == 32) {
        row[4 * x] = c.blue, row[4 * x + 1] = c.green, row[4 * x + 2] = c.red;
        row[4 * x + 3] = c.alpha;
        continue;
      }
      // Transparent pixels take index 0 and are hidden by their mask bit instead.
      const int index = c.alpha == 0 ? 0 : Nearest(palette, c);
      const int per_byte = 8 / bits;
      // Pixels fill each byte from its high bits: at 4 bits, x = 0 lands in the high nibble and x
      // = 1 in the low one.
      const int shift = (per_byte - 1 - x % per_byte) * bits;
      row[x / per_byte] |= static_cast<uint8_t>(index << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  // One bit per pixel, also padded to four bytes: size 48 gives 8 bytes per row.
  const int mask_stride = (size + 31) / 32 * 4;
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mask_stride, 0);
    for (int x = 0; x < size; ++x) {
      // A set bit leaves the screen showing through; the leftmost pixel is the byte's top bit.
      if (pixels[y * size + x].alpha == 0) row[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Artwork is drawn again whenever it is lost, so no flush to disk.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return static_cast<bool>(
      pelorine::WriteWholeFile(path, bytes, pelorine::FlushToDisk::kNo));
}

bool WriteIcon(const std::string& path) {
  // Each size and bit count becomes one image inside the same file.
  const struct {
    int size, bits;
  } entries[] = {{16, 8}, {16, 32}, {32, 1},  {32, 8},  {32, 32},
                 {48, 4}, {48, 8},  {48, 32}, {128, 32}};
  std::vector<std::vector<uint8_t>> images;
  for (const auto& entry : entries)
    images.push_back(IconImage(entry.size, entry.bits));
  std::vector<uint8_t> out;
  // Header: reserved zero, type 1 for icon, then the image count.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, std::size(entries));
  // Images start after the 6-byte header and one 16-byte entry each: 6 + 16 * 9 = 150.
  uint32_t offset = 6 + 16 * std::size(entries);
  for (size_t i = 0; i < std::size(entries); ++i) {
    const int bits = entries[i].bits;
    out.push_back(static_cast<uint8_t>(entries[i].size));
    out.push_back(static_cast<uint8_t>(entries[i].size));
    // Colour count is 1 << bits below 8 bits (2 for 1 bit, 16 for 4), and 0 for 8 and 32 bits.
    out.push_back(bits < 8 ? static_cast<uint8_t>(1 << bits) : 0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, images[i].size());
    Put32(out, offset);
    // Each image begins where the previous one ended, in the same order as the directory entries.
    offset += images[i].size();
  }
  for (const auto& image : images)
    out.insert(out.end(), image.begin(), image.end());
  return WriteFile(path, out);
}

bool WriteLogo(const std::string& path) {
  pelorine::RgbImage logo =
      pelorine::MakeFilledImage(kLogoWidth, kLogoHeight, {});
  for (int y = 0; y < kLogoHeight; ++y) {
    for (int x = 0; x < kLogoWidth; ++x) {
      const Colour c = LogoPixel(x, y);
      logo.set(x, y, {c.red, c.green, c.blue});
    }
  }
  const std::vector<uint8_t> file = pelorine::EncodeJpegFile(logo, 90);
  // An empty encoding counts as failure, so no empty file is written.
  return !file.empty() && WriteFile(path, file);
}

bool WritePng(const std::string& path, int size) {
  const std::vector<Colour> pixels = Draw(size);
  // Colour and alpha are kept separately, the alpha as one byte per pixel in row-major order.
  pelorine::DecodedPicture icon{pelorine::MakeFilledImage(size, size, {}),
                                std::vector<uint8_t>(pixels.size())};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Colour c = pixels[static_cast<size_t>(y) * size + x];
      icon.image.set(x, y, {c.red, c.green, c.blue});
      icon.alpha[static_cast<size_t>(y) * size + x] = c.alpha;
    }
  }
  const std::vector<uint8_t> file = pelorine::EncodePngFileWithAlpha(icon);
  return !file.empty() && WriteFile(path, file);
}

std::string SvgColour(Colour c) {
  // Eight bytes hold '#', six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// The icon's design as a scalable picture: the sky as a vertical gradient,
// the sun as a fading warm glow laid over it, and the gutters, all clipped to
// the rounded square.
std::string IconSvg() {
  constexpr int kSide = 256;
  constexpr int kSteps = 8;
  std::ostringstream svg;
  // The viewBox spans one unit, so every coordinate below is in the same units of the side as the
  // raster code, drawn at 256 pixels.
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSide
      << "\" height=\"" << kSide << "\" viewBox=\"0 0 1 1\">\n<defs>\n"
      << "<clipPath id=\"square\"><rect x=\"" << kInset << "\" y=\"" << kInset
      << "\" width=\"" << 1 - 2 * kInset << "\" height=\"" << 1 - 2 * kInset
      << "\" rx=\"" << kCornerRadius << "\"/></clipPath>\n"
      << "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n";
  // Nine stops, from v = 0 to v = 1 in eighths, sampled from the same sky formula.
  for (int step = 0; step <= kSteps; ++step) {
    const double v = static_cast<double>(step) / kSteps;
    svg << "<stop offset=\"" << v << "\" stop-color=\"" << SvgColour(Sky(v))
        << "\"/>\n";
  }
  // The glow takes the scene's colour at the sun's centre and fades as the
  // sun does; the sky shows through where it has faded.
  constexpr double kGlowRadius = 0.5;
  svg << "</linearGradient>\n<radialGradient id=\"sun\" cx=\"" << kSunU
      << "\" cy=\"" << kSunV << "\" r=\"" << kGlowRadius << "\">\n";
  const std::string glow = SvgColour(Scene(kSunU, kSunV));
  // Each stop's opacity is the sun's strength at offset * 0.5 from the centre, so the glow fades
  // as in Scene.
  for (int step = 0; step <= kSteps; ++step) {
    const double offset = static_cast<double>(step) / kSteps;
    const double distance = offset * kGlowRadius;
    svg << "<stop offset=\"" << offset << "\" stop-color=\"" << glow
        << "\" stop-opacity=\"" << SunStrength(distance * distance) << "\"/>\n";
  }
  // A sixteenth of the side, as the raster gutter is from size 16 upward.
  const double gutter = 1.0 / 16;
  svg << "</radialGradient>\n</defs>\n<g clip-path=\"url(#square)\">\n"
      << "<rect width=\"1\" height=\"1\" fill=\"url(#sky)\"/>\n"
      << "<rect width=\"1\" height=\"1\" fill=\"url(#sun)\"/>\n"
      << "<rect x=\"" << 0.5 - gutter / 2 << "\" width=\"" << gutter
      << "\" height=\"1\" fill=\"" << SvgColour(kGutter) << "\"/>\n"
      << "<rect y=\"" << 0.5 - gutter / 2 << "\" width=\"1\" height=\""
      << gutter << "\" fill=\"" << SvgColour(kGutter) << "\"/>\n</g>\n</svg>\n";
  return svg.str();
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 on wrong usage and with 1 when any write fails.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_assets OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Short-circuits, so after the first failure no further file is written.
  bool ok =
      WriteIcon(folder + "/pelorine.ico") && WriteLogo(folder + "/logo.jpg");
  for (int size : {16, 32, 48, 128, 256}) {
    ok = ok &&
         WritePng(folder + "/icons/" + std::to_string(size) + ".png", size);
  }
  const std::string svg = IconSvg();
  ok = ok && WriteFile(folder + "/icons/scalable.svg",
                       std::vector<uint8_t>(svg.begin(), svg.end()));
  if (!ok)
    std::fprintf(stderr, "make_assets: could not write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
