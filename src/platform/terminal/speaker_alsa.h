// The PC speaker on Linux: a square wave through ALSA, or silence when no audio device opens.
// Either way a wait lasts as long as it says.
#pragma once
#include <cstdint>
#include <memory>

class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Starts a tone of hz hertz; 0 is silence.
  void Tone(unsigned hz);
  unsigned hz() const { return hz_; }
  // Waits ms milliseconds: plays them while a tone sounds (blocking writes keep the timing),
  // sleeps otherwise.
  void Wait(unsigned ms);

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  bool tried_ = false;  // an open was attempted (it is not retried after failing)
  unsigned hz_ = 0;
  // Opens the default audio device on first use; false when there is none.
  bool Open();
  // Writes ms milliseconds of the wave (silence for hz 0); false when the device failed.
  bool Play(unsigned ms, unsigned hz);
};

// Sleeps ms milliseconds on the monotonic clock.
void SleepMs(unsigned ms);
