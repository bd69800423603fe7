// Proves that the sanitizer build keeps assert() on: indexing OneBased outside 1..N must stop the
// program through its assertion. Exits 0 only when the assertion fired.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/one_based.h"

namespace {
void AssertionFired(int) {
    static const char message[] = "assertion fired\n";
    (void)!write(STDOUT_FILENO, message, sizeof message - 1);
    _exit(0);
}
}  // namespace

int main(int argc, char**) {
    std::signal(SIGABRT, AssertionFired);
    kavra::OneBased<int, 4> seats;
    // The index comes from argc so that the compiler cannot see it is out of range.
    const int outside = argc - 1;  // 0 when started without arguments
    std::printf("%d\n", seats[outside]);
    std::puts("no assertion: OneBased accepted index 0");
    return 1;
}
