/*
 * Turns WAV bytes into float samples and back. decodeWav first walks the chunks, noting the format
 * and where the samples lie, then checks the format as a whole, and only then allocates and
 * converts the samples. readWavFile loads a file and hands its bytes to decodeWav; writeWavFile
 * puts the output of encodeWav16 on disk. Decoding accepts several integer and float widths, while
 * encoding writes 16-bit integers. No state is kept between calls.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace pp::audio {

namespace {

// Built from single bytes, so the result depends neither on the host's byte order nor on p being
// aligned.
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool isId(const std::uint8_t* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

std::string idText(const std::uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
  return s;
}

// The tail shared by every "extensible" format GUID; its first two bytes hold the format tag.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
constexpr std::uint32_t kMaxWavRate = 768000;

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  std::uint32_t rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Converts one sample to a float in [-1, 1]. It relies on decodeWav having checked the width: here
// a float that is not 32 bits is read as 64, and an integer that is not 8, 16 or 24 bits as 32.
float decodeSample(const std::uint8_t* p, const Format& f) {
  if (f.tag == kTagFloat) {
    float v = 0;
    if (f.bits == 32) {
      std::uint32_t u = le32(p);
      std::memcpy(&v, &u, 4);
    } else {
      std::uint64_t u = le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
      double d = 0;
      std::memcpy(&d, &u, 8);
      v = static_cast<float>(d);
    }
    if (!std::isfinite(v)) return 0.0f;
    return std::clamp(v, -1.0f, 1.0f);
  }
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(le16(p)) / 32768.0f;
    case 24: {
      std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Extends the sign from bit 23: 0xFFFFFF is 16777215, and less 16777216 that gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v / 8388608.0);
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(le32(p)) / 2147483648.0);
  }
}

}  // namespace

Loaded<PcmBuffer> decodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
  auto fail = [&](const std::string& what) {
    return Loaded<PcmBuffer>::failure(std::string(name) + ": " + what);
  };
  const std::size_t size = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (size < 12) return fail("too short for a WAV file (" + std::to_string(size) + " bytes)");
  if (isId(b, "RIFX")) return fail("big-endian (RIFX) WAV files are not supported");
  if (!isId(b, "RIFF")) return fail("not a WAV file (it does not start with RIFF)");
  if (!isId(b + 8, "WAVE")) return fail("a RIFF file, but not WAVE audio");
  // The size field leaves out the first 8 bytes. The sum is 64 bits wide because a field near
  // 0xFFFFFFFF would wrap to a small number in 32.
  const std::uint64_t riffEnd = static_cast<std::uint64_t>(le32(b + 4)) + 8;
  if (riffEnd < 12) return fail("the RIFF size is too small");
  if (riffEnd > size)
    return fail("truncated: the header promises " + std::to_string(riffEnd) +
                " bytes but the file has " + std::to_string(size));
  const std::size_t end = static_cast<std::size_t>(riffEnd);

  bool haveFormat = false;
  Format fmt;
  const std::uint8_t* data = nullptr;
  std::size_t dataBytes = 0;
  std::size_t pos = 12;
  while (pos < end) {
    if (end - pos < 8) return fail("byte " + std::to_string(pos) + ": a chunk header is cut short");
    const std::uint8_t* chunk = b + pos;
    const std::size_t chunkSize = le32(chunk + 4);
    // Comparing chunkSize with what is left, rather than adding it to pos, keeps the check free of
    // overflow. The test above makes sure that this subtraction does not go below zero.
    const std::size_t room = end - pos - 8;
    if (chunkSize > room)
      return fail("byte " + std::to_string(pos) + ": chunk '" + idText(chunk) + "' says " +
                  std::to_string(chunkSize) + " bytes but only " + std::to_string(room) +
                  " remain");
    const std::uint8_t* body = chunk + 8;
    if (isId(chunk, "fmt ")) {
      if (haveFormat) return fail("byte " + std::to_string(pos) + ": a second 'fmt ' chunk");
      if (chunkSize < 16)
        return fail("the 'fmt ' chunk is too short (" + std::to_string(chunkSize) + " bytes)");
      fmt.tag = le16(body);
      fmt.channels = le16(body + 2);
      fmt.rate = le32(body + 4);
      fmt.blockAlign = le16(body + 12);
      fmt.bits = le16(body + 14);
      if (fmt.tag == kTagExtensible) {
        if (chunkSize < 40)
          return fail("the extensible 'fmt ' chunk is too short (" + std::to_string(chunkSize) +
                      " bytes)");
        if (std::memcmp(body + 26, kGuidTail, sizeof kGuidTail) != 0)
          return fail("unknown extensible sample format");
        // The extensible header keeps the real tag in the first two bytes of its GUID, so the
        // checks after the loop see plain PCM or float.
        fmt.tag = le16(body + 24);
      }
      haveFormat = true;
    } else if (isId(chunk, "data")) {
      if (data) return fail("byte " + std::to_string(pos) + ": a second 'data' chunk");
      // Only a pointer into the caller's bytes is kept. Decoding waits until the loop ends, so
      // 'data' may come before 'fmt '. An empty chunk still sets the pointer and yields a clip
      // with no samples.
      data = body;
      dataBytes = chunkSize;
    }
    // Chunks are padded to an even size; a pad byte missing at the very end is forgiven.
    pos += 8 + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat) return fail("no 'fmt ' chunk");
  if (!data) return fail("no 'data' chunk");

  if (fmt.tag == kTagPcm) {
    if (fmt.bits != 8 && fmt.bits != 16 && fmt.bits != 24 && fmt.bits != 32)
      return fail(std::to_string(fmt.bits) +
                  "-bit integer samples are not supported (8, 16, 24, 32)");
  } else if (fmt.tag == kTagFloat) {
    if (fmt.bits != 32 && fmt.bits != 64)
      return fail(std::to_string(fmt.bits) + "-bit float samples are not supported (32, 64)");
  } else {
    return fail("sample format " + std::to_string(fmt.tag) +
                " is not supported (only integer PCM and float)");
  }
  if (fmt.channels != 1 && fmt.channels != 2)
    return fail(std::to_string(fmt.channels) + " channels; only mono and stereo are supported");
  if (fmt.rate == 0 || fmt.rate > kMaxWavRate)
    return fail("sample rate " + std::to_string(fmt.rate) + " is out of range");
  // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes. The checks above keep this above zero, which the
  // remainder below needs.
  const int frameBytes = fmt.channels * fmt.bits / 8;
  if (fmt.blockAlign != frameBytes)
    return fail("block align " + std::to_string(fmt.blockAlign) + " does not fit " +
                std::to_string(fmt.channels) + " channel(s) of " + std::to_string(fmt.bits) +
                " bits");
  if (dataBytes % static_cast<std::size_t>(frameBytes) != 0)
    return fail("the data (" + std::to_string(dataBytes) +
                " bytes) is not a whole number of frames of " + std::to_string(frameBytes) +
                " bytes");

  PcmBuffer pcm;
  pcm.sampleRate = static_cast<int>(fmt.rate);
  pcm.channels = fmt.channels;
  const std::size_t sampleBytes = static_cast<std::size_t>(fmt.bits / 8);
  const std::size_t count = dataBytes / sampleBytes;
  pcm.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    pcm.samples[i] = decodeSample(data + i * sampleBytes, fmt);
  return Loaded<PcmBuffer>::success(std::move(pcm));
}

Loaded<PcmBuffer> readWavFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Loaded<PcmBuffer>::failure(name + ": cannot open the file");
  if (size > kMaxWavFileBytes)
    return Loaded<PcmBuffer>::failure(name + ": too large (" + std::to_string(size) + " bytes)");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Loaded<PcmBuffer>::failure(name + ": cannot open the file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that became shorter after its size was taken, as well as a read error.
  if (static_cast<std::uintmax_t>(in.gcount()) != size)
    return Loaded<PcmBuffer>::failure(name + ": cannot read the file");
  return decodeWav(bytes, name);
}

// Builds a 44-byte header and then the samples in one buffer; p walks through it, so the order of
// the put calls is the file layout. The size fields hold 32 bits and the clip must fit them, which
// writeWavFile checks before calling.
std::vector<std::uint8_t> encodeWav16(const PcmBuffer& pcm) {
  const int channels = std::max(pcm.channels, 1);
  const std::size_t frames = pcm.channels > 0 ? pcm.frameCount() : 0;
  const std::size_t samples = frames * static_cast<std::size_t>(channels);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples * 2);
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
  std::uint8_t* p = out.data();
  auto put = [&](const char* id) {
    std::memcpy(p, id, 4);
    p += 4;
  };
  auto put16 = [&](std::uint32_t v) {
    *p++ = static_cast<std::uint8_t>(v);
    *p++ = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const auto rate = static_cast<std::uint32_t>(std::max(pcm.sampleRate, 0));
  put("RIFF");
  // Counts everything after this field: 100 stereo frames make 400 data bytes, so 436 here and 444
  // in the whole file.
  put32(36 + dataBytes);
  put("WAVE");
  put("fmt ");
  put32(16);
  put16(kTagPcm);
  put16(static_cast<std::uint32_t>(channels));
  put32(rate);
  put32(rate * static_cast<std::uint32_t>(channels) * 2);
  put16(static_cast<std::uint32_t>(channels * 2));
  put16(16);
  put("data");
  put32(dataBytes);
  for (std::size_t i = 0; i < samples; ++i) {
    float s = pcm.samples[i];
    if (!std::isfinite(s)) s = 0.0f;
    // Scaling by 32767 keeps +1 within 16 bits and turns -1 into -32767. decodeWav divides by
    // 32768, so a round trip returns full scale as about 0.99997.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

Status writeWavFile(const std::filesystem::path& path, const PcmBuffer& pcm) {
  const std::string name = path.string();
  if (pcm.samples.size() * 2 > 0xFFFFFFF0u - 44) return Status{name + ": too long for a WAV file"};
  const std::vector<std::uint8_t> bytes = encodeWav16(pcm);
  // Written beside the target and renamed over it, so a reader never sees half a file.
  std::filesystem::path temp = path;
  // Appends to the whole name, so a.wav becomes a.wav.part in the same folder and the rename stays
  // within one file system.
  temp += ".part";
  {
    // The inner scope closes the stream before the rename, which on Windows can fail while the
    // file is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Status{name + ": cannot create the file"};
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushed here so that a failed write of buffered bytes shows in the test below.
    out.flush();
    if (!out) {
      std::error_code ignore;
      std::filesystem::remove(temp, ignore);
      return Status{name + ": cannot write the file"};
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Status{name + ": cannot replace the file"};
  }
  return Status{};
}

}  // namespace pp::audio
