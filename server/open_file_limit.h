#pragma once
// Every connection holds an open file; the usual soft limit of 1024 would cap the web services far
// below what the machine can serve.

namespace kavra::server {

// Raises the process's soft limit of open files to its hard limit. Returns the soft limit now in
// force (unchanged when it cannot be raised).
unsigned long RaiseOpenFileLimit();

}  // namespace kavra::server
