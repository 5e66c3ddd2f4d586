#pragma once

#include <libical/ical.h>

#include <functional>
#include <vector>

// The dates of many recurrence rules, found with libical's recurrence
// iterator on all of the machine's cores.
//
// Each rule is independent, and the iterator (calendar arithmetic for every
// date) is most of an import's work, so the rules of a whole file are
// expanded side by side. Times stay zone-less wall times: converting them,
// filtering and writing are left to the caller, in the file's order.
namespace RuleExpansion {

// One RRULE of one event.
struct Job {
    icalrecurrencetype rule; // read only while expanding
    icaltimetype start;      // the event's DTSTART, zone-less
    icaltimetype from;       // the first time wanted (a null time: from the start)
    icaltimetype last;       // the last time wanted
    std::vector<icaltimetype> dates;
    bool truncated = false; // stopped at the date limit before `last`
};

// Calls `take` with each date of `job`'s rule, in order, from `from` up to
// `last`, until it returns false. `job.dates` is left alone.
void forEachDate(const Job& job, const std::function<bool(const icaltimetype&)>& take);

// Expands every job, at most `limit` dates each. `progress(done, total)` is
// called on the calling thread now and then; when it returns false the
// remaining jobs are left empty and false is returned.
bool expandAll(std::vector<Job>& jobs, size_t limit,
               const std::function<bool(size_t done, size_t total)>& progress = {});

} // namespace RuleExpansion
