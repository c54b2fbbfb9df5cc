#include "platform/terminal/speaker_alsa.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace {

constexpr unsigned SampleRate = 44100;
constexpr unsigned LatencyUs = 50000;  // the device's buffer: how far sound may run ahead
constexpr std::int16_t Amplitude = 6000;

// ALSA reports its errors on standard error, which would land on the editor's screen.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

struct Speaker::Device {
  snd_pcm_t* pcm = nullptr;
  double phase = 0;        // position within the wave's period, 0 to 1
  double pendingFrames = 0;  // fractions of a frame carried from one wait to the next
  ~Device() {
    if (pcm) snd_pcm_close(pcm);
  }
};

void SleepMs(unsigned ms) {
  timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
  }
}

Speaker::Speaker() = default;
Speaker::~Speaker() = default;

bool Speaker::Open() {
  if (device_) return true;
  if (tried_) return false;
  tried_ = true;
  snd_lib_error_set_handler(QuietAlsaErrors);
  auto d = std::make_unique<Device>();
  if (snd_pcm_open(&d->pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    d->pcm = nullptr;
    return false;
  }
  if (snd_pcm_nonblock(d->pcm, 0) < 0 ||
      snd_pcm_set_params(d->pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1, LatencyUs) < 0)
    return false;
  device_ = std::move(d);
  return true;
}

void Speaker::Tone(unsigned hz) { hz_ = hz; }

// Writes ms milliseconds of the square wave (silence for hz 0); false when the device failed.
bool Speaker::Play(unsigned ms, unsigned hz) {
  Device& d = *device_;
  d.pendingFrames += static_cast<double>(SampleRate) * ms / 1000.0;
  auto frames = static_cast<snd_pcm_uframes_t>(d.pendingFrames);
  d.pendingFrames -= static_cast<double>(frames);
  double step = hz > 0 && hz < SampleRate / 2 ? static_cast<double>(hz) / SampleRate : 0;
  std::vector<std::int16_t> chunk(1024);
  while (frames > 0) {
    snd_pcm_uframes_t n = std::min<snd_pcm_uframes_t>(frames, chunk.size());
    for (snd_pcm_uframes_t i = 0; i < n; ++i) {
      chunk[i] = step == 0 ? 0 : d.phase < 0.5 ? Amplitude : static_cast<std::int16_t>(-Amplitude);
      d.phase += step;
      if (d.phase >= 1) d.phase -= 1;
    }
    snd_pcm_sframes_t written = snd_pcm_writei(d.pcm, chunk.data(), n);
    if (written < 0) {
      if (snd_pcm_recover(d.pcm, static_cast<int>(written), 1) < 0) return false;
      continue;
    }
    frames -= static_cast<snd_pcm_uframes_t>(written);
  }
  return true;
}

void Speaker::Wait(unsigned ms) {
  // While the device runs, rests are played as silence so that the notes keep their timing.
  bool running = device_ && snd_pcm_state(device_->pcm) == SND_PCM_STATE_RUNNING;
  if ((hz_ > 0 && Open()) || running) {
    if (Play(ms, hz_)) return;
    device_.reset();  // the device went away: silence from now on
  }
  SleepMs(ms);
}
