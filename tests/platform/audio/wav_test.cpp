/*
 * Builds WAV files byte by byte in memory and checks what decodeWav makes of them, alongside round
 * trips through encodeWav16 and the file functions. The put helpers append little-endian fields to
 * a byte vector, chunk wraps a body with its id and size, and riff joins chunks into a whole file.
 * Because these bytes do not come from the encoder, a mistake shared by encoder and decoder cannot
 * hide in the format tests. The last tests shorten or damage such files and expect an error that
 * begins with the given name.
 */
#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace pp::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(id[i]));
}
void chunk(Bytes& b, const char* id, const Bytes& body) {
  putId(b, id);
  put32(b, static_cast<std::uint32_t>(body.size()));
  for (std::uint8_t x : body) b.push_back(x);
  // The pad byte keeps the next chunk on an even offset and is not counted in the size written
  // above: a body of 3 bytes has size 3 but takes 4.
  if (body.size() & 1) b.push_back(0);
}

// Puts the fields at fixed offsets that the damage tests patch: tag 0, channels 2, rate 4, byte
// rate 8, block align 12, bits 14. Two channels of 16 bits give a block align of 2 * 16 / 8 = 4.
Bytes fmtBody(std::uint16_t tag, int channels, std::uint32_t rate, int bits) {
  Bytes f;
  put16(f, tag);
  put16(f, static_cast<std::uint32_t>(channels));
  put32(f, rate);
  put32(f, rate * static_cast<std::uint32_t>(channels * bits / 8));
  put16(f, static_cast<std::uint32_t>(channels * bits / 8));
  put16(f, static_cast<std::uint32_t>(bits));
  return f;
}

// A WAV file from its chunks; the RIFF size is filled in from them.
Bytes riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
  Bytes body;
  putId(body, "WAVE");
  for (const auto& [id, data] : chunks) chunk(body, id, data);
  Bytes out;
  putId(out, "RIFF");
  // The size counts from WAVE onward, so it is 8 less than the whole file.
  put32(out, static_cast<std::uint32_t>(body.size()));
  for (std::uint8_t x : body) out.push_back(x);
  return out;
}

Bytes floatBytes(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    put32(b, u);
  }
  return b;
}

PcmBuffer testTone(int channels, int rate) {
  PcmBuffer pcm;
  pcm.channels = channels;
  pcm.sampleRate = rate;
  // The channel number shifts the phase, so swapped channels would show up as wrong samples. With
  // the three edge frames below, the tone has 503 frames.
  for (int i = 0; i < 500; ++i)
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(static_cast<float>(0.8 * std::sin(0.05 * i + c)));
  // The extremes survive too.
  for (float edge : {1.0f, -1.0f, 0.0f})
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(edge);
  return pcm;
}

TEST(Wav, SixteenBitRoundTripKeepsRateChannelsAndSamples) {
  for (auto [channels, rate] : {std::pair{1, 44100}, std::pair{2, 22050}}) {
    PcmBuffer in = testTone(channels, rate);
    Bytes bytes = encodeWav16(in);
    // The header takes 12 bytes for RIFF and WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // id and size, 44 in all.
    EXPECT_EQ(bytes.size(), 44 + in.samples.size() * 2);
    auto out = decodeWav(bytes, "tone.wav");
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(out.value->channels, channels);
    EXPECT_EQ(out.value->sampleRate, rate);
    ASSERT_EQ(out.value->samples.size(), in.samples.size());
    // One 16-bit step is about 0.00003, so the tolerance leaves room for rounding but not for a
    // wrong sample.
    for (std::size_t i = 0; i < in.samples.size(); ++i)
      ASSERT_NEAR(out.value->samples[i], in.samples[i], 1e-4) << i;
  }
}

TEST(Wav, WrittenFileReadsBackAndOverloudSamplesAreClamped) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "wav_test";
  std::filesystem::create_directories(dir);
  const auto path = dir / "clip.wav";
  PcmBuffer in = testTone(2, 44100);
  // These are the two channels of the first frame; sample 10 keeps its value, to show that
  // clamping leaves it alone.
  in.samples[0] = 3.0f;
  in.samples[1] = -7.0f;
  ASSERT_TRUE(writeWavFile(path, in).ok());
  auto out = readWavFile(path);
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(out.value->frameCount(), in.frameCount());
  EXPECT_NEAR(out.value->samples[0], 1.0f, 1e-4);
  EXPECT_NEAR(out.value->samples[1], -1.0f, 1e-4);
  EXPECT_NEAR(out.value->samples[10], in.samples[10], 1e-4);
  EXPECT_FALSE(std::filesystem::exists(dir / "clip.wav.part"));

  auto missing = readWavFile(dir / "none.wav");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("none.wav"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Wav, DecodesEverySupportedSampleFormat) {
  struct Case {
    const char* what;
    Bytes file;
    int channels;
    std::vector<float> want;
  };
  // The extension adds 2 + 4 + 16 = 22 bytes after its own size field, which makes the body 40
  // bytes long.
  Bytes ext = fmtBody(0xFFFE, 1, 8000, 16);
  put16(ext, 22);   // extension size
  put16(ext, 16);   // valid bits
  put32(ext, 0x4);  // channel mask
  put16(ext, 1);    // sub-format: PCM ...
  for (std::uint8_t x :
       {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
    ext.push_back(x);  // ... and the GUID tail every format shares
  // Integer samples are divided by half their range. Eight-bit ones are unsigned around 0x80, so
  // 0xFF gives (255 - 128) / 128; 16-bit 0x4000 gives 16384 / 32768 = 0.5, and 24-bit 0xC00000 is
  // negative and gives -0.5.
  const Case cases[] = {
      {"8-bit mono",
       riff({{"fmt ", fmtBody(1, 1, 8000, 8)}, {"data", {0x80, 0xFF, 0x00}}}),
       1,
       {0.0f, 127 / 128.0f, -1.0f}},
      {"16-bit stereo",
       riff({{"fmt ", fmtBody(1, 2, 8000, 16)}, {"data", {0x00, 0x40, 0x00, 0xC0}}}),
       2,
       {0.5f, -0.5f}},
      {"24-bit mono",
       riff({{"fmt ", fmtBody(1, 1, 8000, 24)}, {"data", {0x00, 0x00, 0xC0}}}),
       1,
       {-0.5f}},
      {"float mono, NaN and overload cleaned",
       riff({{"fmt ", fmtBody(3, 1, 8000, 32)}, {"data", floatBytes({0.25f, NAN, 2.0f})}}),
       1,
       {0.25f, 0.0f, 1.0f}},
      {"extensible 16-bit", riff({{"fmt ", ext}, {"data", {0x00, 0x20}}}), 1, {0.25f}},
      // Unknown chunks are skipped, odd ones with their pad byte.
      {"with LIST and odd chunks",
       riff({{"LIST", {1, 2, 3, 4}},
             {"fmt ", fmtBody(1, 1, 8000, 8)},
             {"junk", {9}},
             {"data", {0xC0}}}),
       1,
       {0.5f}},
  };
  for (const auto& c : cases) {
    auto r = decodeWav(c.file, "x.wav");
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
    EXPECT_EQ(r.value->channels, c.channels) << c.what;
    EXPECT_EQ(r.value->sampleRate, 8000) << c.what;
    ASSERT_EQ(r.value->samples.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < c.want.size(); ++i)
      EXPECT_NEAR(r.value->samples[i], c.want[i], 1e-6) << c.what << " sample " << i;
  }
}

TEST(Wav, EveryTruncationOfAFileIsRejectedWithAnError) {
  Bytes good =
      riff({{"LIST", {1, 2, 3}}, {"fmt ", fmtBody(1, 2, 22050, 16)}, {"data", Bytes(64, 0x11)}});
  // The whole file of 120 bytes must decode first, otherwise the failures below would prove
  // nothing about the cuts.
  ASSERT_TRUE(decodeWav(good, "cut.wav").ok());
  for (std::size_t n = 0; n < good.size(); ++n) {
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    auto r = decodeWav(cut, "cut.wav");
    ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes";
    EXPECT_EQ(r.error.rfind("cut.wav: ", 0), 0u) << r.error;
  }
}

TEST(Wav, DamagedHeadersAreRejectedWithAReason) {
  const Bytes pcm16 = fmtBody(1, 1, 8000, 16);
  auto withFmt = [](Bytes fmt) { return riff({{"fmt ", fmt}, {"data", {0, 0}}}); };
  auto patched = [](Bytes f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
    return f;
  };
  // The file ends in four size bytes and two data bytes, so size() - 6 is the lowest size byte.
  // The chunk then claims 65535 bytes where 2 are left.
  Bytes hugeData = riff({{"fmt ", pcm16}, {"data", {0, 0}}});
  hugeData[hugeData.size() - 6] = 0xFF;  // data size low bytes -> far past the end
  hugeData[hugeData.size() - 5] = 0xFF;
  Bytes hugeRiff = withFmt(pcm16);
  // Raises the RIFF size from 38 to 240 in a file of 46 bytes.
  hugeRiff[4] = 0xF0;
  Bytes rifx = withFmt(pcm16);
  rifx[3] = 'X';
  Bytes notWave = withFmt(pcm16);
  notWave[8] = 'A';
  struct Case {
    const char* what;
    Bytes file;
    const char* fragment;
  };
  // The patch offsets are those of fmtBody. The rate needs two patches because it spans four
  // bytes, and the half frame has 3 data bytes where a 16-bit mono frame takes 2.
  const Case cases[] = {
      {"chunk past the end", hugeData, "remain"},
      {"RIFF size past the end", hugeRiff, "truncated"},
      {"big-endian", rifx, "RIFX"},
      {"not WAVE", notWave, "not WAVE"},
      {"not RIFF", Bytes(20, 'z'), "does not start with RIFF"},
      {"no channels", withFmt(patched(pcm16, 2, 0)), "channels"},
      {"six channels", withFmt(patched(pcm16, 2, 6)), "channels"},
      {"12-bit", withFmt(patched(pcm16, 14, 12)), "12-bit"},
      {"64-bit integer", withFmt(patched(pcm16, 14, 64)), "64-bit"},
      {"ADPCM", withFmt(patched(pcm16, 0, 2)), "format 2"},
      {"wrong block align", withFmt(patched(pcm16, 12, 3)), "block align"},
      {"zero rate", withFmt(patched(patched(pcm16, 4, 0), 6, 0)), "sample rate"},
      {"short fmt", withFmt(Bytes(pcm16.begin(), pcm16.begin() + 14)), "too short"},
      {"no data", riff({{"fmt ", pcm16}}), "no 'data'"},
      {"no fmt", riff({{"data", {0, 0}}}), "no 'fmt '"},
      {"half a frame", riff({{"fmt ", pcm16}, {"data", {0, 0, 0}}}), "whole number of frames"},
      {"two data chunks", riff({{"fmt ", pcm16}, {"data", {0, 0}}, {"data", {0, 0}}}),
       "second 'data'"},
  };
  for (const auto& c : cases) {
    auto r = decodeWav(c.file, "bad.wav");
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error.rfind("bad.wav: ", 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.what << ": " << r.error;
  }
}

}  // namespace
}  // namespace pp::audio
