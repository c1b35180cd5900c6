#pragma once
// Start-up (reading settings and manifests, decoding the pack's recordings, building the first
// screens) leaves freed heap pages behind that a program running in the background all day never
// reuses; this hands them back to the system.

namespace tocko {

void giveBackStartupMemory();

}  // namespace tocko
