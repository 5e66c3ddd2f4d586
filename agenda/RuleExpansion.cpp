/*
 * Expands recurrence rules into lists of dates, several jobs at once. In expandAll() the calling
 * thread and its helpers draw job numbers from one shared counter, so each job is filled by a
 * single thread and its list needs no lock. expand() caps the list, while forEachDate() owns the
 * libical iterator.
 */
#include "RuleExpansion.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace RuleExpansion {

void forEachDate(const Job& job, const std::function<bool(const icaltimetype&)>& take) {
    icalrecur_iterator* it = icalrecur_iterator_new(job.rule, job.start);
    // A rule that libical gives no iterator for ends up with no dates.
    if (!it)
        return;
    if (!icaltime_is_null_time(job.from))
        icalrecur_iterator_set_start(it, job.from);
    for (icaltimetype next = icalrecur_iterator_next(it);
         !icaltime_is_null_time(next) && icaltime_compare(next, job.last) <= 0 && take(next);
         next = icalrecur_iterator_next(it)) {
    }
    icalrecur_iterator_free(it);
}

namespace {

void expand(Job& job, size_t limit) {
    job.dates.clear();
    job.truncated = false;
    forEachDate(job, [&](const icaltimetype& date) {
        // Tested before adding, so with a limit of 3 a rule of exactly three dates is not marked
        // truncated.
        if (job.dates.size() >= limit) {
            job.truncated = true;
            return false;
        }
        job.dates.push_back(date);
        return true;
    });
}

} // namespace

bool expandAll(std::vector<Job>& jobs, size_t limit,
               const std::function<bool(size_t done, size_t total)>& progress) {
    std::atomic<size_t> nextJob{0};
    std::atomic<size_t> finished{0};
    std::atomic<bool> stop{false};
    auto work = [&](bool reporting) {
        size_t mine = 0;
        for (size_t i = nextJob++; i < jobs.size() && !stop; i = nextJob++) {
            expand(jobs[i], limit);
            ++finished;
            // `mine` counts this thread's jobs only, while `finished` covers the jobs of all
            // threads.
            if (reporting && progress && ++mine % 32 == 0 && !progress(finished, jobs.size()))
                stop = true;
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // One helper per 16 jobs: 40 jobs on 8 cores get min(7, 2) = 2, and fewer than 16 jobs get
    // none.
    const size_t helpers = std::min<size_t>(cores - 1, jobs.size() / 16);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work, false);
    work(true);
    // The threads use this function's locals by reference, so they have to end before it returns.
    for (std::thread& t : threads)
        t.join();
    return !stop;
}

} // namespace RuleExpansion
