// Loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks, the -70 LUFS and -10 LU gates),
// and the few other figures the sound check reads off rendered audio.
#pragma once

#include <vector>

// Interleaved stereo samples, full scale 1.0.
using Stereo = std::vector<float>;

// Integrated loudness in LUFS; -70 or lower for silence.
double integratedLoudness(const Stereo& audio, int rate);
// The loudest stretch of the given length (the whole sound if it is shorter), in LUFS.
double loudestStretch(const Stereo& audio, int rate, double seconds);
// Highest sample magnitude in dBFS.
double peakDb(const Stereo& audio);
// Both channels replaced by their mean, as a mono speaker plays them.
Stereo foldedToMono(const Stereo& audio);
// Energy of the sound in each of the given bands (Hz edges, n+1 of them), summed over both channels.
std::vector<double> bandEnergies(const Stereo& audio, int rate, const std::vector<double>& edges);
