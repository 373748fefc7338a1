// The budget that keeps a batch's running jobs within --memory, watched
// from inside the jobs rather than timed.
#include "memory_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace pelorine {
namespace {

// Abstract units shared by every test below; the first test's needs run from 10 to 90, so each one
// fits alone, but several together can exceed it.
constexpr uint64_t kTotal = 100;

// Waits until `count` jobs wait for memory.
void AwaitWaiting(const MemoryBudget& budget, size_t count) {
  while (budget.waiting() != count) std::this_thread::yield();
}

// Eight threads take and give back reservations 200 times each and record the largest total held
// at once. If the budget ever let reservations overlap past its total, that record would exceed
// kTotal.
TEST(MemoryBudgetTest, JobsTogetherNeverHoldMoreThanTheBudget) {
  MemoryBudget budget(kTotal);
  std::atomic<uint64_t> held{0};
  std::atomic<uint64_t> most_held{0};
  std::vector<std::thread> jobs;
  for (uint64_t job = 0; job < 8; ++job) {
    jobs.emplace_back([&, job] {
      for (uint64_t round = 0; round < 200; ++round) {
        // Spreads needs over 10 to 90 without randomness; for example, job 3 in round 2 needs 10 +
        // (111 + 22) % 81 = 10 + 52 = 62.
        const uint64_t need = 10 + (job * 37 + round * 11) % 81;
        const MemoryReservation reservation(budget, need);
        // Every need is at most 90, below the whole budget, so a reservation may wait but must
        // never come back unheld.
        ASSERT_TRUE(reservation.held());
        // The atomic += gives the new sum, which is the total held by all jobs at this moment,
        // this reservation included.
        const uint64_t now = held += need;
        uint64_t most = most_held;
        // Raises most_held to `now` unless another thread already recorded more; on failure
        // compare_exchange_weak reloads `most`, so the loop retries with the fresh value.
        while (now > most && !most_held.compare_exchange_weak(most, now)) {
        }
        // Holds the reservation a little longer so other jobs' reservations overlap with it.
        std::this_thread::yield();
        held -= need;
      }
    });
  }
  for (std::thread& job : jobs) job.join();
  EXPECT_LE(most_held, kTotal);
  // Guards against a run in which no job ever recorded anything.
  EXPECT_GT(most_held, 0u);
}

TEST(MemoryBudgetTest, AJobWaitsUntilAnotherGivesBackWhatItNeeds) {
  MemoryBudget budget(kTotal);
  std::atomic<bool> second_started{false};
  // The first job holds 80 of 100, leaving 20, so the second job's 50 cannot be granted yet.
  std::optional<MemoryReservation> first(std::in_place, budget, 80);
  std::thread second([&] {
    const MemoryReservation reservation(budget, 50);
    second_started = reservation.held();
  });
  // Waits on the budget's own count of waiting jobs rather than on a delay, so the check below
  // cannot run before the second job blocks.
  AwaitWaiting(budget, 1);
  EXPECT_FALSE(second_started);
  // What is left still serves a job that fits into it.
  EXPECT_TRUE(MemoryReservation(budget, 20).held());
  // Giving back the 80 leaves the whole 100 free, which lets the blocked reservation of 50 go
  // through.
  first.reset();
  second.join();
  EXPECT_TRUE(second_started);
  EXPECT_EQ(budget.waiting(), 0u);
}

TEST(MemoryBudgetTest, AJobThatNeedsMoreThanTheWholeBudgetFailsAtOnce) {
  MemoryBudget budget(kTotal);
  const MemoryReservation held(budget, kTotal);
  // 101 can never fit, even with nothing held, so the reservation must fail without queueing. Had
  // it waited, this test would hang, because `held` keeps the whole budget until the end.
  EXPECT_FALSE(MemoryReservation(budget, kTotal + 1).held());
  EXPECT_EQ(budget.waiting(), 0u);
}

}  // namespace
}  // namespace pelorine
