#pragma once

namespace orbelin {

// Makes "Tahoma" and "Courier New" resolve to metric-compatible faces where
// the originals are missing. Call once after the application object exists.
void InstallFontFallbacks();

}  // namespace orbelin
