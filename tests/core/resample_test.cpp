/*
 * Checks Resample and RowResampler. Area-average output must match an independent exact box filter
 * on random images, keep flat colours flat, round block means half up and copy an unchanged axis
 * exactly. Nearest must pick the source pixel under each destination centre. Equal sizes must
 * copy, and impossible sizes must give an empty image. A shrunk source fed row by row with its
 * ShrunkSource description must stretch to exactly the pixels of the full picture it stands for.
 */
#include "render/resample.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace pelorine {
namespace {

// Each channel byte is the low 8 bits of one mt19937 draw, so the same seed always gives the same
// image.
RgbImage MakeNoise(int width, int height, unsigned seed) {
  RgbImage image = MakeFilledImage(width, height, Rgb{});
  std::mt19937 random(seed);
  for (uint8_t& value : image.pixels) value = static_cast<uint8_t>(random());
  return image;
}

// Every destination pixel worked out on its own, in two dimensions at once,
// from the exact overlap of its area with each source pixel (in units of
// 1/width and 1/height of a source pixel), rounded half up.
RgbImage BoxFilter(const RgbImage& source, int width, int height) {
  RgbImage result = MakeFilledImage(width, height, Rgb{});
  // This is the length shared by two half-open ranges, or 0 when they do not meet.
  auto overlap = [](int64_t begin_a, int64_t end_a, int64_t begin_b,
                    int64_t end_b) {
    return std::max<int64_t>(
        0, std::min(end_a, end_b) - std::max(begin_a, begin_b));
  };
  // Destination pixel x spans [x * source.width, (x + 1) * source.width), and source pixel sx
  // spans [sx * width, (sx + 1) * width). The weights of one destination pixel therefore add up to
  // source.width * source.height. For 7 to 3, destination x = 0 spans [0, 7) and meets source
  // pixels spanning [0, 3), [3, 6) and [6, 9) with weights 3, 3 and 1.
  const int64_t area = int64_t{source.width} * source.height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int64_t sums[3] = {0, 0, 0};
      for (int sy = 0; sy < source.height; ++sy) {
        const int64_t rows =
            overlap(int64_t{y} * source.height, int64_t{y + 1} * source.height,
                    int64_t{sy} * height, int64_t{sy + 1} * height);
        if (rows == 0) continue;
        for (int sx = 0; sx < source.width; ++sx) {
          const int64_t weight =
              rows * overlap(int64_t{x} * source.width,
                             int64_t{x + 1} * source.width, int64_t{sx} * width,
                             int64_t{sx + 1} * width);
          const Rgb pixel = source.at(sx, sy);
          sums[0] += weight * pixel.red;
          sums[1] += weight * pixel.green;
          sums[2] += weight * pixel.blue;
        }
      }
      auto mean = [&](int64_t sum) {
        // Adding half the total weight before dividing rounds half up: a mean of 0.5 gives 1 and
        // 127.5 gives 128.
        return static_cast<uint8_t>((sum + area / 2) / area);
      };
      result.set(x, y, {mean(sums[0]), mean(sums[1]), mean(sums[2])});
    }
  }
  return result;
}

struct SizeCase {
  int source_width;
  int source_height;
  int width;
  int height;
};

// Shrinking, enlarging, mixed, unchanged axes, awkward ratios, and columns
// tall enough that the whole rows under one destination row exceed what one
// pass of 16-bit totals holds (256 rows) and leave an odd row over.
constexpr SizeCase kSizes[] = {
    {7, 5, 3, 2},   {10, 10, 3, 7},   {16, 9, 5, 4},  {5, 3, 12, 8},
    {3, 7, 11, 2},  {9, 4, 2, 13},    {6, 4, 6, 2},   {6, 4, 3, 4},
    {1, 1, 3, 2},   {13, 11, 1, 1},   {2, 600, 1, 1}, {3, 801, 2, 3},
    {600, 2, 7, 1}, {31, 17, 30, 16}, {4, 4, 3, 3},
};

TEST(ResampleAreaAverageTest, MatchesTheExactBoxFilter) {
  unsigned seed = 1;
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(testing::Message()
                 << c.source_width << " x " << c.source_height << " -> "
                 << c.width << " x " << c.height);
    // Each size gets its own seed, so no two cases share the same noise.
    const RgbImage source = MakeNoise(c.source_width, c.source_height, seed++);
    const RgbImage result =
        Resample(source, c.width, c.height, Resampling::kAreaAverage);
    ASSERT_EQ(result.width, c.width);
    ASSERT_EQ(result.height, c.height);
    EXPECT_EQ(result, BoxFilter(source, c.width, c.height));
  }
}

// Any weighted mean of one value is that value, so any rounding slip in the resampler shows up as
// a changed pixel.
TEST(ResampleAreaAverageTest, FlatColourStaysExactlyFlat) {
  const Rgb colour{201, 7, 128};
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(testing::Message()
                 << c.source_width << " x " << c.source_height << " -> "
                 << c.width << " x " << c.height);
    EXPECT_EQ(Resample(MakeFilledImage(c.source_width, c.source_height, colour),
                       c.width, c.height, Resampling::kAreaAverage),
              MakeFilledImage(c.width, c.height, colour));
  }
}

// The expected reds are 0.25 to 0, 0.5 to 1 (half up), 254.75 to 255 and 127.5 to 128. Green and
// blue are constant and must stay 10 and 20.
TEST(ResampleAreaAverageTest, HalvingGivesBlockMeansRoundedHalfUp) {
  // Each 2 x 2 block of the red channel has its own mean: 0.25, 0.5, 254.75
  // and 127.5.
  const uint8_t reds[4][4] = {
      {0, 1, 1, 1},
      {0, 0, 0, 0},
      {255, 254, 128, 127},
      {255, 255, 128, 127},
  };
  RgbImage source = MakeFilledImage(4, 4, Rgb{});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) source.set(x, y, {reds[y][x], 10, 20});
  }
  const RgbImage result = Resample(source, 2, 2, Resampling::kAreaAverage);
  ASSERT_EQ(result.width, 2);
  ASSERT_EQ(result.height, 2);
  EXPECT_EQ(result.at(0, 0), (Rgb{0, 10, 20}));
  EXPECT_EQ(result.at(1, 0), (Rgb{1, 10, 20}));
  EXPECT_EQ(result.at(0, 1), (Rgb{255, 10, 20}));
  EXPECT_EQ(result.at(1, 1), (Rgb{128, 10, 20}));
}

// In the columns image, column i has one colour on every row; the rows image is the same picture
// transposed.
TEST(ResampleAreaAverageTest, AnUnchangedAxisIsCopiedExactly) {
  // Stripes across the unchanged axis must come through untouched, however
  // the other axis is stretched.
  RgbImage columns = MakeFilledImage(5, 6, Rgb{});
  RgbImage rows = MakeFilledImage(6, 5, Rgb{});
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 6; ++j) {
      const Rgb colour{static_cast<uint8_t>(50 * i + 3),
                       static_cast<uint8_t>(255 - 40 * i), 77};
      columns.set(i, j, colour);
      rows.set(j, i, colour);
    }
  }
  for (int other : {1, 4, 13}) {
    SCOPED_TRACE(other);
    const RgbImage narrow =
        Resample(columns, 5, other, Resampling::kAreaAverage);
    const RgbImage low = Resample(rows, other, 5, Resampling::kAreaAverage);
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < other; ++j) {
        // Every pixel of a column must equal that column's colour exactly, with no blending
        // between neighbours.
        EXPECT_EQ(narrow.at(i, j), columns.at(i, 0));
        EXPECT_EQ(low.at(j, i), rows.at(0, i));
      }
    }
  }
}

// A source whose pixel (x, y) is coloured {x, y, 0}, so every destination
// pixel names the source pixel it came from.
RgbImage MakeCoordinates(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, Rgb{});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0});
    }
  }
  return image;
}

// The expected indexes are the floor of (i + 0.5) * source_size / size. For 10 to 4 the centres
// are 1.25, 3.75, 6.25 and 8.75, giving 1, 3, 6 and 8. For 2 to 5 the centre 1.0 falls on a
// boundary and takes pixel 1.
TEST(ResampleNearestTest, PicksTheSourcePixelUnderEachCentre) {
  struct NearestCase {
    int source_size;
    int size;
    std::vector<int> picked;
  };
  const NearestCase cases[] = {
      {4, 2, {1, 3}},        {2, 5, {0, 0, 1, 1, 1}},
      {5, 3, {0, 2, 4}},     {3, 4, {0, 1, 1, 2}},
      {7, 1, {3}},           {1, 3, {0, 0, 0}},
      {10, 4, {1, 3, 6, 8}},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source_size << " -> " << c.size);
    // Along x with rows unchanged, along y with columns unchanged.
    const RgbImage wide = Resample(MakeCoordinates(c.source_size, 2), c.size, 2,
                                   Resampling::kNearest);
    const RgbImage tall = Resample(MakeCoordinates(2, c.source_size), 2, c.size,
                                   Resampling::kNearest);
    ASSERT_EQ(wide.width, c.size);
    ASSERT_EQ(tall.height, c.size);
    for (int i = 0; i < c.size; ++i) {
      const uint8_t picked = static_cast<uint8_t>(c.picked[i]);
      EXPECT_EQ(wide.at(i, 1), (Rgb{picked, 1, 0})) << "column " << i;
      EXPECT_EQ(tall.at(1, i), (Rgb{1, picked, 0})) << "row " << i;
    }
  }
}

TEST(ResampleTest, SameSizeIsAnExactCopy) {
  const RgbImage source = MakeNoise(9, 7, 42);
  for (Resampling resampling :
       {Resampling::kAreaAverage, Resampling::kNearest}) {
    EXPECT_EQ(Resample(source, 9, 7, resampling), source);
  }
}

// Zero or negative sizes, an empty source and an INT_MAX square must all give an empty image of
// width 0 in both modes.
TEST(ResampleTest, GivesNothingForImpossibleSizes) {
  const RgbImage source = MakeNoise(4, 3, 7);
  const RgbImage nothing;
  const struct {
    const RgbImage* source;
    int width;
    int height;
  } cases[] = {
      {&source, 0, 3},
      {&source, 4, 0},
      {&source, -1, 3},
      {&nothing, 2, 2},
      // Far more bytes than any allocation can have.
      {&source, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    for (Resampling resampling :
         {Resampling::kAreaAverage, Resampling::kNearest}) {
      const RgbImage result =
          Resample(*c.source, c.width, c.height, resampling);
      EXPECT_TRUE(result.empty());
      EXPECT_EQ(result.width, 0);
    }
  }
}

// RowResampler is used in a fixed order: Start, then TakeRow for each source row from the top,
// then Finish for the result.
RgbImage StretchRows(const RgbImage& source, int width, int height,
                     Resampling resampling, const ShrunkSource& shrunk) {
  RowResampler resampler;
  EXPECT_TRUE(resampler.Start(source.width, source.height, width, height,
                              resampling, shrunk));
  for (int y = 0; y < source.height; ++y) resampler.TakeRow(source.row(y));
  return resampler.Finish();
}

// A picture made of flat block x block squares (cut at the right and bottom)
// and its shrunk copy of one pixel a square are the same picture, so they
// must stretch to exactly the same pixels.
TEST(ResampleTest, AShrunkSourceStretchesLikeThePictureItStandsFor) {
  const struct {
    int full_width;
    int full_height;
    int block;
    int width;
    int height;
  } kCases[] = {
      {16, 16, 8, 5, 3}, {17, 9, 8, 4, 2},  {35, 21, 4, 9, 8},
      {35, 21, 4, 1, 1}, {9, 7, 2, 5, 4},   {301, 99, 2, 149, 47},
      {12, 13, 4, 3, 4}, {64, 40, 8, 8, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.full_width << " x " << c.full_height
                                    << " in blocks of " << c.block);
    // This is ceiling division: 17 columns in blocks of 8 give 3 shrunk columns, and the last one
    // stands for just 1 full column.
    const int shrunk_width = (c.full_width + c.block - 1) / c.block;
    const int shrunk_height = (c.full_height + c.block - 1) / c.block;
    const RgbImage shrunk = MakeNoise(shrunk_width, shrunk_height, 5);
    RgbImage full = MakeFilledImage(c.full_width, c.full_height, {});
    for (int y = 0; y < c.full_height; ++y) {
      for (int x = 0; x < c.full_width; ++x) {
        // Each shrunk pixel is copied into every full pixel of its block, cut short at the right
        // and bottom edges.
        full.set(x, y, shrunk.at(x / c.block, y / c.block));
      }
    }
    for (Resampling resampling :
         {Resampling::kAreaAverage, Resampling::kNearest}) {
      // The ShrunkSource here is block size, full width and full height.
      EXPECT_EQ(StretchRows(shrunk, c.width, c.height, resampling,
                            {c.block, c.full_width, c.full_height}),
                Resample(full, c.width, c.height, resampling));
    }
  }
}

TEST(ResampleTest, RefusesAShrunkSourceThatDoesNotCoverItsFullSize) {
  RowResampler resampler;
  // With a block of 4, a width of 9 needs ceil(9 / 4) = 3 columns and a height of 5 needs 2 rows,
  // which matches the 3 x 2 source.
  EXPECT_TRUE(resampler.Start(3, 2, 2, 2, Resampling::kAreaAverage, {4, 9, 5}));
  // ceil(13 / 4) = 4 columns, one more than the source has.
  EXPECT_FALSE(
      resampler.Start(3, 2, 2, 2, Resampling::kAreaAverage, {4, 13, 5}))
      << "a fourth column would be needed";
  // ceil(8 / 4) = 2, so the third source column would cover nothing.
  EXPECT_FALSE(resampler.Start(3, 2, 2, 2, Resampling::kAreaAverage, {4, 8, 5}))
      << "the third column would stand for nothing";
  // A block size of 0 is refused.
  EXPECT_FALSE(
      resampler.Start(3, 2, 2, 2, Resampling::kAreaAverage, {0, 9, 5}));
}

}  // namespace
}  // namespace pelorine
