#pragma once
// The built-in pictures and sounds, compiled into the executable and read as ":/<name>".

namespace kavra {

// Makes the built-in resources readable. Call once before the first ":/" read (it is cheap and
// safe to call again); a static library's resources are otherwise dropped by the linker.
void InitResources();

}  // namespace kavra
