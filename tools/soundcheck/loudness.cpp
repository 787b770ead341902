/*
 * Turns interleaved stereo samples into loudness, peak and spectrum figures. Both loudness
 * functions take the same path: each channel runs through its own pair of K-weighting filters and
 * weightedPower sums the squares per short run of frames. One then averages gated 400 ms blocks,
 * the other slides a stretch along the sound. Averages stay linear until toLufs converts them.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double PI = 3.14159265358979323846;

// Second-order filter with coefficients already divided by a0. z1 and z2 carry over from sample to
// sample, so an instance serves one channel; step must update z1 while z2 still holds the previous
// value.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double step(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the K-weighting: a shelf that lifts the treble by 4 dB and a high pass at
// 38 Hz, their coefficients derived for any sample rate.
std::vector<Biquad> kWeighting(int rate) {
  double k = std::tan(PI * 1681.974450955533 / rate);
  double q = 0.7071752369554196;
  double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(PI * 38.13547087602444 / rate);
  q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  return {shelf, highPass};
}

// Mean square of the K-weighted signal, summed over the channels, per run of `hop` frames.
std::vector<double> weightedPower(const Stereo& audio, int rate, size_t hop) {
  std::vector<Biquad> left = kWeighting(rate), right = kWeighting(rate);
  size_t frames = audio.size() / 2;
  // Rounded up so that a short last run gets an entry too: 10 frames with a hop of 4 give 3.
  std::vector<double> power((frames + hop - 1) / hop, 0.0);
  for (size_t i = 0; i < frames; ++i) {
    double l = left[1].step(left[0].step(audio[2 * i]));
    double r = right[1].step(right[0].step(audio[2 * i + 1]));
    power[i / hop] += l * l + r * r;
  }
  return power;
}

double toLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

}  // namespace

double integratedLoudness(const Stereo& audio, int rate) {
  const size_t hop = static_cast<size_t>(rate / 10);  // 100 ms: blocks of 400 ms overlap by 75 %
  std::vector<double> power = weightedPower(audio, rate, hop);
  std::vector<double> blocks;
  for (size_t i = 0; i + 4 <= power.size(); ++i)
    blocks.push_back((power[i] + power[i + 1] + power[i + 2] + power[i + 3]) / (4.0 * hop));
  // The gate is compared in LUFS but the mean is taken over linear power. With no block above the
  // gate it returns 0, which is read as silence below.
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double b : blocks)
      if (toLufs(b) > gate) sum += b, ++count;
    return count ? sum / count : 0.0;
  };
  double absolute = gatedMean(-70);
  if (absolute <= 0) return -70;
  // Half the blocks at -20 LUFS and half at -40 average about -23, so this gate sits near -33 and
  // the result is -20.
  return toLufs(gatedMean(toLufs(absolute) - 10));
}

double loudestStretch(const Stereo& audio, int rate, double seconds) {
  const size_t hop = static_cast<size_t>(rate / 200);  // 5 ms steps
  std::vector<double> power = weightedPower(audio, rate, hop);
  // 0.4 s is 80 steps. The cap averages a shorter sound over its own length, and the minimum of 1
  // keeps the divisor above zero for empty audio.
  size_t span = std::max<size_t>(1, std::min(power.size(), static_cast<size_t>(seconds * 200)));
  double sum = 0, best = 0;
  for (size_t i = 0; i < power.size(); ++i) {
    sum += power[i];
    if (i >= span) sum -= power[i - span];
    best = std::max(best, sum);
  }
  return toLufs(best / (span * hop));
}

double peakDb(const Stereo& audio) {
  float peak = 0;
  for (float s : audio) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? 20 * std::log10(peak) : -200;
}

Stereo foldedToMono(const Stereo& audio) {
  Stereo mono(audio.size());
  for (size_t i = 0; i + 1 < audio.size(); i += 2) mono[i] = mono[i + 1] = 0.5f * (audio[i] + audio[i + 1]);
  return mono;
}

std::vector<double> bandEnergies(const Stereo& audio, int rate, const std::vector<double>& edges) {
  // Padded with zeros to a power of two, which the radix-2 transform needs.
  size_t n = 1;
  while (n < audio.size() / 2) n <<= 1;
  std::vector<double> energy(edges.size() - 1, 0.0);
  for (int channel = 0; channel < 2; ++channel) {
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < audio.size() / 2; ++i) x[i] = audio[2 * i + channel];
    for (size_t i = 1, j = 0; i < n; ++i) {  // iterative radix-2 transform
      size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
      std::complex<double> w(std::cos(-2 * PI / len), std::sin(-2 * PI / len));
      for (size_t i = 0; i < n; i += len) {
        std::complex<double> u(1, 0);
        for (size_t k = 0; k < len / 2; ++k, u *= w) {
          std::complex<double> a = x[i + k], b = x[i + k + len / 2] * u;
          x[i + k] = a + b;
          x[i + k + len / 2] = a - b;
        }
      }
    }
    // For real input the upper half mirrors the lower, so it is skipped, as is the constant part
    // at k = 0. Nothing is divided by n, so the results suit shares and ratios, not absolute
    // levels.
    for (size_t k = 1; k < n / 2; ++k) {
      double f = k * double(rate) / n;
      for (size_t b = 0; b + 1 < edges.size(); ++b)
        if (f >= edges[b] && f < edges[b + 1]) energy[b] += std::norm(x[k]);
    }
  }
  return energy;
}
