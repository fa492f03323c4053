/*
 * Checks that an RGB image written as JPEG reads back with the same size and pixels close to the
 * originals, and that a missing file, bytes that are not a valid JPEG and an empty image make
 * ReadJpeg, DecodeJpeg and WriteJpeg return false with an error message instead of crashing.
 */
#include "platform/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file_util.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

TEST(JpegImage, WritesAndReadsBackAGradient) {
  test::TempDir dir;
  RgbImage image{64, 32, {}};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Pixels are appended three bytes at a time, row by row. x * 4 stays within 0–252 and y * 8
      // within 0–248, so no channel wraps.
      image.pixels.push_back(static_cast<std::uint8_t>(x * 4));
      image.pixels.push_back(static_cast<std::uint8_t>(y * 8));
      image.pixels.push_back(128);
    }
  std::string error;
  ASSERT_TRUE(WriteJpeg(dir.file("a.jpg"), image, 90, error)) << error;
  RgbImage back;
  ASSERT_TRUE(ReadJpeg(dir.file("a.jpg"), back, error)) << error;
  ASSERT_EQ(back.width, 64);
  ASSERT_EQ(back.height, 32);
  int worst = 0;
  // Pixels are compared index by index, which relies on the read-back image using the same row
  // order and channel order.
  for (std::size_t i = 0; i < back.pixels.size(); ++i)
    worst = std::max(worst, std::abs(int(back.pixels[i]) - int(image.pixels[i])));
  EXPECT_LE(worst, 12);  // quality 90 keeps a smooth gradient close
}

TEST(JpegImage, BrokenInputIsAnErrorNotACrash) {
  test::TempDir dir;
  RgbImage image;
  std::string error;
  EXPECT_FALSE(ReadJpeg(dir.file("missing.jpg"), image, error));
  EXPECT_FALSE(error.empty());
  for (const std::string& bytes :
       {std::string("not a jpeg"), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)}) {
    error.clear();
    EXPECT_FALSE(DecodeJpeg(bytes, image, error));
    EXPECT_FALSE(error.empty());
  }
  // A default RgbImage has no pixels, so there is nothing to encode and the write must fail.
  EXPECT_FALSE(WriteJpeg(dir.file("b.jpg"), RgbImage{}, 90, error));
}

}  // namespace
}  // namespace taiyi
