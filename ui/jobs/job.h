// What a job is, without the machinery that runs it: headers that only name jobs include this, so
// that the thread pool and QtConcurrent stay in the files that start them (background_job.h).
#pragma once

#include <functional>
#include <stop_token>

namespace kavra {

// A job runs on a worker thread and owns everything it uses (copies of addresses and names, its
// own transport); it should end soon once `stop` is requested.
template <typename Result>
using Job = std::function<Result(std::stop_token stop)>;

// A player who waits for a job sees the wait pointer while it runs; background work shows none.
enum class Waiting { Background, Player };

}  // namespace kavra
